#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Data files holding ESC, BEL, the 8-bit CSI byte and CR inside their texts:
# the logger and the label printer show them as glyphs, and the raw bytes the
# programs write to the terminal hold nothing but the renderer's own
# sequences. A file name made of such bytes is not offered in a listing.
source "$SOURCE_DIR/tests/e2e/lib.sh"
export LC_ALL=C.UTF-8

# An OSC title that BEL would end, the 8-bit CSI, a CR, then a screen clear.
bad=$'\x1b]0;\x07\x9b\r\x1b[2J'
# The same bytes as the glyphs the screen must show.
bad_glyphs='←]0;•¢♪←[2J'

# ShortText of capacity n: length byte, text, zero bytes up to n.
short() {
  printf "\\$(printf %03o "${#1}")%s" "$1"
  head -c $(($2 - ${#1})) /dev/zero
}
record() {  # number call member_nr: one 63-byte contact
  printf '\x04%4s\x06221226\x041200\x0320 ' "$1"
  short "$2" 14
  printf '\x03599\x03599\x03001\0'
  short "$3" 4
  short DL 6
  printf '\x01\x01'
}

# Reads the bytes written to a terminal and fails on anything but printable
# ASCII, CR, LF, BS, TAB, SO/SI, well-formed CSI sequences, charset and
# keypad selections, and UTF-8 characters that are no C1 controls.
check_stream() {
  perl -e '
    binmode STDIN;
    local $/;
    my $s = <STDIN>;
    pos($s) = 0;
    while (pos($s) < length $s) {
      next if $s =~ /\G[\x20-\x7e\r\n\x08\t\x0e\x0f]+/gc;
      next if $s =~ /\G\e\[[\x30-\x3f]*[\x20-\x2f]*[\x40-\x7e]/gc;
      next if $s =~ /\G\e(?:[()][0-9A-Za-z]|[=>78M])/gc;
      if ($s =~ /\G([\xc2-\xdf][\x80-\xbf]|[\xe0-\xef][\x80-\xbf]{2}|[\xf0-\xf4][\x80-\xbf]{3})/gc) {
        my $c = $1;
        utf8::decode($c);
        next if length($c) == 1 && ord($c) >= 0xa0;
        pos($s) -= length $1;
      }
      my $at = pos($s);
      printf "byte %d: %s\n", $at, unpack("H*", substr($s, $at, 12));
      exit 1;
    }'
}
# The checker itself must refuse each forbidden kind of byte.
while read -r kind hex; do
  if printf "$hex" | check_stream >/dev/null; then
    e2e_fail "the stream check lets $kind through"
  fi
done <<'EOF'
BEL ok\x07ok
8-bit-CSI ok\x9b2Jok
C1-as-UTF-8 ok\xc2\x9b2Jok
OSC ok\x1b]0;title\x1b\\ok
reset ok\x1bcok
DEL ok\x7fok
EOF
printf '\x1b[?1049h\x1b[10;5H\x1b[37;42mDL\xe2\x86\x90\xc2\xa2\x1b(B\x1b[m\r\n\x1b[2 q\x0f' | check_stream ||
  e2e_fail "the stream check refuses the renderer's own sequences"
e2e_pass "the stream check refuses control bytes and lets the renderer's sequences through"

# Starts the pane's byte capture and makes the program paint its whole
# screen into it, so that nothing shown before the capture began escapes it.
capture_from_here() {
  e2e_tmux pipe-pane -o -t "$E2E_TARGET" "cat >>'$1'"
  e2e_resize 80 24
  e2e_wait_for "Needed: 80x25"
  e2e_resize 80 25
  e2e_wait_gone "Needed: 80x25"
}

# After the program ended: waits until the capture has stopped growing.
capture_settled() {
  local last=-1 now same=0 i
  for ((i = 0; i < 100 && same < 4; i++)); do
    now=$(stat -c %s "$1")
    if [ "$now" == "$last" ]; then same=$((same + 1)); else same=0; fi
    last=$now
    sleep 0.05
  done
}

# ---- the logger: parameter file, log, notebook, member file, folder listing
cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$E2E_WORK/"
{
  printf '%s\r\n' "LA1$bad" 42 KARI "GATA 1" HYTTA SOSB 890 "CQ $bad"
  for i in $(seq 2 12); do printf 'MSG%s\r\n' "$i"; done
  printf '0\r\n'
} >"$E2E_WORK/TEST.PAR"
{ record 1 DL1AA ""; record 2 "DL${bad:0:9}" "${bad:0:4}"; } >"$E2E_WORK/TEST.LOG"
{ short "OK${bad:0:9}" 14; short "${bad:0:4}" 4; short "R$bad" 19; } >"$E2E_WORK/TEST.NOT"
printf '%s\r\n' "OK1AB         ${bad:4:4}" "SP9$bad" >"$E2E_WORK/CALL_ZKV.DAT"
cp "$E2E_WORK/TEST.PAR" "$E2E_WORK/X${bad:0:5}.PAR"
logger_bytes="$E2E_TMP/logger.bytes"

e2e_start env ZK_SIDETONE=none "$BUILD_DIR/zkv-logger"
e2e_wait_for "...any key..."
capture_from_here "$logger_bytes"
e2e_keys Enter
e2e_wait_for "Enter file name (max. 8 char) : "
e2e_row_has 4 "║  TEST  "
e2e_screen | grep -qF "X←" && e2e_fail "a contest named with control bytes is listed"
e2e_type TEST
e2e_keys Enter
e2e_logger_past_help
e2e_keys Enter Enter Enter
e2e_wait_gone "GMT-DATE-PART"
e2e_row_has 5 "C A L L   :   LA1$bad_glyphs"
e2e_row_has 11 "DL${bad_glyphs:0:9}    20  599 599 001 ${bad_glyphs:0:4}"
# Completions, the call editor over the logged contact, the member look-up.
e2e_type DL
e2e_wait_for " DL${bad_glyphs:0:9}"
e2e_keys BSpace BSpace Up
e2e_wait_for "      2 1200 DL${bad_glyphs:0:9}"
e2e_keys Down
e2e_type OK1AB
e2e_keys Space
e2e_wait_for "OK1AB          20  599 599     ${bad_glyphs:4:4}"
e2e_keys M-w
e2e_wait_gone "OK1AB          20"
# The notebook, the member search and the message editor.
e2e_keys M-n
e2e_wait_for " OK${bad_glyphs:0:9}    ${bad_glyphs:0:4}  R$bad_glyphs"
e2e_keys Escape
e2e_wait_gone "NOTEBOOK HELP"
e2e_keys M-d
e2e_wait_for " SEARCH DBASE "
e2e_type 9
e2e_keys Enter
e2e_wait_for "    1 SP9$bad_glyphs"
e2e_keys Enter
e2e_wait_gone "FOUND in DBASE"
e2e_keys S-F1
e2e_wait_for "CQ $bad_glyphs"
e2e_keys Escape
e2e_wait_gone "Current F1 text"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of the logger"
capture_settled "$logger_bytes"
where=$(check_stream <"$logger_bytes") || e2e_fail "the logger sent a control byte to the terminal at $where"
e2e_pass "the logger shows control bytes of its files as glyphs and sends none of them"

# ---- the label printer: operator file, log, a log file named with control bytes
rm -f "$E2E_WORK"/*
{ record 1 DL1AA ""; record 2 "DL${bad:0:9}" "${bad:0:4}"; } >"$E2E_WORK/TEST.LOG"
cp "$E2E_WORK/TEST.LOG" "$E2E_WORK/X${bad:0:5}.LOG"
printf '%s\r\n' "YU1$bad" "RIG$bad" "ANT$bad" "NAME$bad" >"$E2E_WORK/OP.USR"
labels_bytes="$E2E_TMP/labels.bytes"

e2e_start "$BUILD_DIR/zkv-labels"
e2e_wait_for "OPERATOR FILE"
capture_from_here "$labels_bytes"
e2e_keys Enter
e2e_wait_for "LOG FILE"
e2e_screen | grep -qF "X←" && e2e_fail "a log file named with control bytes is listed"
e2e_keys Enter
e2e_wait_for " TEST.LOG "
e2e_row_has 21 "CALL :  YU1$bad_glyphs"
e2e_row_has 3 "DL${bad_glyphs:0:9}"
e2e_keys Enter
e2e_wait_for "Print this label ? (Y/N)"
e2e_wait_for "To radio :      DL${bad_glyphs:0:9}"
e2e_type n
e2e_wait_gone "Print this label"
e2e_keys Escape
e2e_wait_for "Do you really want to quit ?  (Y/N)"
e2e_type y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of the label printer"
capture_settled "$labels_bytes"
where=$(check_stream <"$labels_bytes") || e2e_fail "the label printer sent a control byte to the terminal at $where"
e2e_pass "the label printer shows control bytes of its files as glyphs and sends none of them"

# ---- a run-time error report naming such bytes shows them escaped
rm -f "$E2E_WORK"/*
cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$E2E_WORK/"
error_bytes="$E2E_TMP/error.bytes"
# The program waits for the capture to begin: its report comes at once.
E2E_TERM="vt$bad" e2e_start sh -c 'while [ ! -e "$0" ]; do sleep 0.05; done; exec "$@"' \
  "$error_bytes" "$BUILD_DIR/zkv-logger" TEST
e2e_tmux pipe-pane -o -t "$E2E_TARGET" "cat >>'$error_bytes'"
code=$(e2e_wait_exit)
e2e_expect_eq "$code" 1 "exit code of an unknown terminal type"
# The report is longer than a row: look for it in the rows joined.
for ((i = 0; i < 100; i++)); do
  e2e_screen | tr -d '\n' | grep -qF 'terminal type vt\x1B]0;\x07\x9B\x0D\x1B[2J' && break
  sleep 0.05
done
[ "$i" -lt 100 ] || e2e_fail "the report does not show the escaped terminal type"
capture_settled "$error_bytes"
where=$(check_stream <"$error_bytes") || e2e_fail "the error report sent a control byte to the terminal at $where"
e2e_pass "the run-time error report shows control bytes escaped"
