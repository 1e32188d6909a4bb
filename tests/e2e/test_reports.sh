#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A short contest in tmux: contacts logged, every call-field command word tried,
# the reports and the notebook written and read back.
source "$SOURCE_DIR/tests/e2e/lib.sh"

# Three countries, so that the multiplier list has something to sort.
printf '%s\r\n' "# small country file" "1 DL    ,DA,DB,DC,DD,DE,DF,DG,DH,DJ,DK,DL,DM,DN,DO,DP,DQ,DR," \
  "3 OH    ,OF,OG,OH,OI,OJ," "1 9A    ,9A," >"$E2E_WORK/ZKVCTY.DAT"
# A contest prepared before: the form is not shown.
{
  printf '%s\r\n' YU7ZZ 0042 PETAR "NOVI SAD" "FRUSKA GORA" SOSB 888
  for i in $(seq 12); do printf 'MSG%s\r\n' "$i"; done
  printf '0\r\n'
} >"$E2E_WORK/TEST.PAR"

command_word() {
  e2e_type "$1"
  e2e_keys Enter
}
log_contact() {
  e2e_type "$1"
  e2e_keys Space
  e2e_type 7
  e2e_keys Enter
  e2e_wait_for "$1"
}
go_to_entry_line() {
  e2e_wait_for "...any key..."
  e2e_keys Enter
  e2e_wait_for "H E L P"
}

e2e_start "$BUILD_DIR/zkv-logger" TEST
go_to_entry_line
# The help at start-up scrolls and stops with its last line on the last row.
for i in $(seq 40); do e2e_keys Down; done
e2e_wait_for "+ (at line end)     -  write QSO + send F3"
e2e_row_has 2 "Alt-I               -  write mode"
e2e_row_has 22 "+ (at line end)"
e2e_keys Escape
e2e_wait_for "GMT-DATE-PART"
e2e_keys Enter Enter Enter
e2e_wait_gone "GMT-DATE-PART"
e2e_pass "help at start-up"

for call in OH2BH DL1ABC 9A1A DL2QQ; do log_contact "$call"; done
e2e_row_has 14 "   5 "

command_word MULT
e2e_wait_for "9A   DL   OH    (3)"
e2e_pass "MULT lists 9A, DL, OH"

command_word COMX
e2e_wait_for "No COMXon this machine..."
e2e_row_has 14 "   5         "
command_word MEM
e2e_wait_for "Memory available for 1996 QSO\`s"
e2e_pass "COMX refused and not logged, MEM"

command_word CQCQ
e2e_wait_for "ON 3 sec."
command_word CQCQ
e2e_wait_for "F1 LOOP   :  OFF"
command_word SOUND
e2e_wait_for "CW TONE   :  OFF"
command_word SOUND700
e2e_wait_for "CW TONE   :  700 Hz"
command_word ABBREV
e2e_wait_for "CW ABBREV.:  OFF"
command_word QRQ12
e2e_wait_for "ACCELER.  :   12 WPM"
e2e_pass "keyer words rewrite the header"

command_word DBASE
e2e_wait_for "DBASE SIZE   OFF"
command_word DBASE
e2e_wait_for "DBASE SIZE     0"
command_word TIME
e2e_wait_for "GMT-DATE-PART"
e2e_keys Escape
e2e_wait_gone "GMT-DATE-PART"
e2e_row_has 14 "   5         "
e2e_pass "DBASE in the statistics panel, TIME"

command_word "QSO/H"
e2e_wait_for "QSOs in HOUR"
e2e_keys x
e2e_wait_gone "QSOs in HOUR"
command_word HELP
e2e_wait_for "H E L P"
e2e_keys Escape
e2e_wait_gone "H E L P"
e2e_pass "QSO/H and HELP"

command_word ADIF
e2e_wait_for "CONVERSION READY -> TEST.ADI !"
command_word "LOG/RES"
e2e_wait_for "CONVERSION READY   -> TEST.RES !"
# The ADIF file read by a parser of its own: fields by their lengths.
adif=$(perl -e '
  local $/; $_ = <STDIN>;
  s/^.*?<eoh>//is or die "no header end\n";
  my %rec;
  while (/<([^:>]+)(?::(\d+)(?::[^>]*)?)?>/g) {
    my ($name, $len) = (lc $1, $2);
    if ($name eq "eor") { print join(" ", map { "$_=$rec{$_}" } sort keys %rec), "\n"; %rec = (); next }
    my $value = substr($_, pos($_), $len); pos($_) += $len; $rec{$name} = $value;
  }' <"$E2E_WORK/TEST.ADI")
e2e_expect_eq "$(wc -l <<<"$adif")" 4 "ADIF records"
date=$(date -u +%Y%m%d)
first=$(head -1 <<<"$adif")
[[ "$first" =~ ^band=20m\ call=OH2BH\ mode=CW\ qso_date=$date\ rst_rcvd=599\ rst_sent=599\ srx=7\ stx=1\ stx_string=0042\ time_on=[0-9]{4}$ ]] ||
  e2e_fail "first ADIF record: $first"
e2e_expect_eq "$(cut -d' ' -f2 <<<"$adif" | tr '\n' ' ')" "call=OH2BH call=DL1ABC call=9A1A call=DL2QQ " "ADIF calls"
res_line=$(sed -n 3p "$E2E_WORK/TEST.RES")
[[ "$res_line" =~ ^[0-9]{2}/[0-9]{2}/[0-9]{2}\ [0-9]{4}\ \ \ \ 3\ 20\ \ CW\ \ \ 9A1A\ {11}599$'\r'$ ]] ||
  e2e_fail "third result line: '$res_line'"
e2e_pass "ADIF and result file"

command_word PRINTLOG
e2e_wait_for "C O N T E S T   L O G   P R I N T"
e2e_type IC-706
e2e_keys Enter
e2e_type DIPOLE
e2e_keys Enter
for typed in 29 71 abc; do
  e2e_type "$typed"
  e2e_keys Enter
  sleep 0.2
  e2e_row_has 7 "C O N T E S T   L O G   P R I N T"
done
e2e_type 30
e2e_keys Enter
e2e_wait_for "CONTEST LOG   OK -> TEST.FIL !"
grep -q "PAGE  : 3 of 3" "$E2E_WORK/TEST.FIL" || e2e_fail "TEST.FIL has no page 3 of 3"
grep -q " TOTAL(20 m):  3" "$E2E_WORK/TEST.FIL" || e2e_fail "TEST.FIL has no 3 multipliers on 20 m"
grep -q "TX/RX    : IC-706" "$E2E_WORK/TEST.FIL" || e2e_fail "TEST.FIL lacks the rig"
e2e_pass "PRINTLOG asks again until 30..70 and writes TEST.FIL"

e2e_keys M-n
e2e_wait_for "NOTEBOOK HELP"
e2e_type oh2bh
e2e_keys Tab
e2e_type 0007
e2e_keys Tab
e2e_type "call later"
e2e_keys Enter Escape
e2e_wait_gone "NOTEBOOK HELP"
e2e_keys C-n
e2e_wait_for "NOTE-BOOK SAVED -> TEST.NOT"
e2e_expect_eq "$(stat -c %s "$E2E_WORK/TEST.NOT")" 40 "notebook file size"

command_word QUIT
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code after QUIT"
e2e_pass "notebook saved, QUIT"

# The next start reads the notebook back; Ctrl+Enter copies the note into the new contact.
e2e_start "$BUILD_DIR/zkv-logger" TEST
go_to_entry_line
e2e_keys Escape
e2e_wait_for "GMT-DATE-PART"
e2e_keys Enter Enter Enter
e2e_wait_gone "GMT-DATE-PART"
# The entry line shows logged contact 4 while the note is copied.
e2e_keys Up
sleep 0.2
e2e_keys M-n
e2e_wait_for "CALL LATER"
e2e_keys Up C-j
e2e_wait_gone "NOTEBOOK HELP"
e2e_row_has 13 "DL2QQ"
e2e_keys Down
e2e_wait_for "OH2BH          20"
e2e_row_has 14 "0007"
e2e_pass "notebook loaded at start-up, Ctrl+Enter fills the new contact"
e2e_keys BSpace BSpace BSpace BSpace BSpace
command_word QUIT
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code after the second QUIT"
