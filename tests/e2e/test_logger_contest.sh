#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A new contest from the form to the first contacts and a confirmed quit,
# then reopened on the band and part of its last contact.
source "$SOURCE_DIR/tests/e2e/lib.sh"

cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$E2E_WORK/"

# Byte n (0-based) of a file as a decimal number.
byte_at() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }
# The text of a length-prefixed field at an offset of a record.
field_at() {
  local len
  len=$(byte_at "$1" "$2")
  dd if="$1" bs=1 skip=$(($2 + 1)) count="$len" 2>/dev/null
}

e2e_start "$BUILD_DIR/zkv-logger" test
e2e_wait_for "ZKVCTY.DAT -> 32 prefixes installed.           ...any key..."
e2e_keys x
e2e_wait_for "VESTERKAVLIA  ACTIVITY CONTEST  ver. 1.2"
e2e_row_has 18 "FILE NAME  :  TEST.LOG  &  TEST.PAR"
e2e_type 'la1abc!%'
e2e_keys Enter
e2e_type 42
e2e_keys Enter
e2e_type 'kari'
e2e_keys Tab
e2e_type 'Nordmann'
e2e_keys Enter
e2e_type 'Gata 1'
e2e_keys Enter
e2e_type 'Hytta'
e2e_keys Enter
e2e_wait_for " CATEGORY "
e2e_row_has 6 "1. SOSB"
e2e_keys 4 Enter
e2e_wait_for "SOMB QRP        "
# The port list shows this machine's ports; without any there is nothing to pick.
for ((i = 0; i < 40; i++)); do
  e2e_screen | grep -qF " CW PORT " && break
  e2e_screen | grep -qF "Ctrl/Enter to accept above" && break
  sleep 0.05
done
e2e_screen | grep -qF " CW PORT " && e2e_keys Enter
e2e_wait_for "          Ctrl/Enter to accept above..."
# Another key goes back to the call field with the values kept.
e2e_keys Enter
e2e_wait_for "LA1ABC"
e2e_row_has 9 "NORDMANN"
e2e_keys Enter Enter Enter Enter Enter
e2e_wait_for " CATEGORY "
e2e_keys 4 Enter
for ((i = 0; i < 40; i++)); do
  e2e_screen | grep -qF " CW PORT " && break
  e2e_screen | grep -qF "Ctrl/Enter to accept above" && break
  sleep 0.05
done
e2e_screen | grep -qF " CW PORT " && e2e_keys Enter
e2e_wait_for "Ctrl/Enter to accept above"
e2e_keys C-j
e2e_wait_gone "Ctrl/Enter to accept above"
e2e_pass "new-contest form"

[ -f "$E2E_WORK/TEST.PAR" ] || e2e_fail "no TEST.PAR after the form"
sed -n 1p "$E2E_WORK/TEST.PAR" | grep -q $'^LA1ABC\r$' || e2e_fail "own call line"
sed -n 10p "$E2E_WORK/TEST.PAR" | grep -q $'^TU LA1ABC\r$' || e2e_fail "message 3"
sed -n 17p "$E2E_WORK/TEST.PAR" | grep -q $'^%1 %2 %342\r$' || e2e_fail "message 10"
port=$(sed -n 7p "$E2E_WORK/TEST.PAR" | tr -d '\r')

# The help shown at start-up, then the time window.
for ((i = 0; i < 60; i++)); do
  e2e_screen | grep -qF "GMT-DATE-PART" && break
  e2e_keys Escape
  sleep 0.1
done
e2e_wait_for "GMT-DATE-PART"
e2e_row_has 8 "TIME  :  "
e2e_row_has 9 "DATE  :  $(date -u +%d%m%y)"
e2e_row_has 10 "PART  :  1"
e2e_keys Enter Enter Enter
e2e_wait_gone "GMT-DATE-PART"
e2e_row_has 4 "F I L E   :   TEST"
e2e_row_has 5 "C A L L   :   LA1ABC"
e2e_row_has 7 "PORT CW   :   DISABLED"
e2e_row_has 9 "NR══UTC════CALL════════BAND═RS══RR══NRR═MEMB═P═MULT═PA"
e2e_row_has 24 "Alt-H   HELP"
e2e_pass "entry screen"

before=$(date -u +%s)
e2e_type 'dl-xyz1'
e2e_keys Space
e2e_type 7
e2e_keys Enter
e2e_wait_for "   1 "
e2e_row_has 11 "   2 "
after=$(date -u +%s)
log="$E2E_WORK/TEST.LOG"
e2e_expect_eq "$(stat -c %s "$log")" 63 "TEST.LOG size after one contact"
e2e_expect_eq "$(field_at "$log" 0)" "   1" "qso_nr"
e2e_expect_eq "$(field_at "$log" 17)" "20 " "band"
e2e_expect_eq "$(field_at "$log" 21)" "DL/XYZ1" "call"
e2e_expect_eq "$(field_at "$log" 36)" "599" "rst_sent"
e2e_expect_eq "$(field_at "$log" 40)" "599" "rst_rcvd"
e2e_expect_eq "$(field_at "$log" 44)" "007" "nr_rcvd"
e2e_expect_eq "$(byte_at "$log" 62)" 1 "part"
stamp=$(field_at "$log" 5)$(field_at "$log" 12)
ok=0
for t in $(seq "$before" 60 $((after + 60))); do
  [ "$stamp" == "$(date -u -d "@$t" +%d%m%y%H%M)" ] && ok=1
done
e2e_expect_eq "$ok" 1 "date and time $stamp in UTC"
e2e_pass "first contact logged"

# Nine more on 40 m in part 2: line 9 scrolls.
e2e_keys M-F2
e2e_keys M-2
for n in $(seq 2 10); do
  e2e_type "OK${n}AB"
  e2e_keys Space
  e2e_type "$n"
  e2e_keys Enter
  e2e_wait_for "  $((n + 1)) "
done
e2e_row_has 18 "  11 "
e2e_row_has 17 "  10 "
e2e_row_has 10 "   3 "
e2e_expect_eq "$(stat -c %s "$log")" 630 "TEST.LOG size after ten contacts"
e2e_pass "ten contacts, the log window scrolled"

e2e_keys M-x
e2e_wait_for "Are you sure ?  (Y/N)"
e2e_keys n
e2e_wait_gone "Are you sure"
e2e_keys M-x
e2e_wait_for "Are you sure ?  (Y/N)"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of a confirmed quit"
e2e_expect_eq "$(stat -c %s "$log")" 630 "TEST.LOG after quit"
e2e_pass "quit"

e2e_start "$BUILD_DIR/zkv-logger" TEST
e2e_wait_for "...any key..."
e2e_keys Enter
e2e_logger_past_help
e2e_wait_for "PART  :  2"
e2e_keys Enter Enter Enter
e2e_wait_gone "GMT-DATE-PART"
e2e_row_has 17 "  11                     40  599 599"
e2e_row_has 16 "  10 "
e2e_expect_eq "$(sed -n 7p "$E2E_WORK/TEST.PAR" | tr -d '\r')" "$port" "the port chosen in the form"

# Up to contact 10, its call corrected, Enter through to NRR and Enter there:
# record 10 is written again, every other byte of the file stays.
cp "$log" "$E2E_TMP/before.log"
e2e_keys Up
e2e_keys BSpace
e2e_type X
e2e_keys Enter Enter Enter Enter
e2e_wait_for "OK10AX"
for ((i = 0; i < 100; i++)); do
  cmp -s "$log" "$E2E_TMP/before.log" || break
  sleep 0.05
done
e2e_expect_eq "$(stat -c %s "$log")" 630 "TEST.LOG size after the edit"
e2e_expect_eq "$(cmp -l "$log" "$E2E_TMP/before.log" | awk '$1 <= 567 || $1 > 630' | wc -l)" 0 "bytes outside record 10"
e2e_expect_eq "$(field_at "$log" $((9 * 63 + 21)))" "OK10AX" "call of record 10"
e2e_expect_eq "$(field_at "$log" $((9 * 63 + 12)))" "$(field_at "$E2E_TMP/before.log" $((9 * 63 + 12)))" "time of record 10"
e2e_pass "an edited contact rewrites its own record only"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys Enter
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"
e2e_pass "reopened on 40 m, part 2"
