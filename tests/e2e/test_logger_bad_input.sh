#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The logger given bad input: warnings that must be seen while they beep, a
# parameter file with text for a number, an empty and a binary country file,
# a long contest name, a log with a broken last record, and (as root, on a
# tiny file system of its own) a read-only folder and a full disk.
source "$SOURCE_DIR/tests/e2e/lib.sh"

# Waits until row 20 shows the worked-before panel's first band line.
wait_for_panel() {
  for ((i = 0; i < 60; i++)); do
    [[ "$(e2e_row 20)" == " 160"* ]] && return 0
    sleep 0.05
  done
  e2e_fail "no worked-before panel"
}
byte_at() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }
write_par() {  # folder, line 7, line 20
  {
    printf '%s\r\n' LA1ABC 42 KARI "GATA 1" HYTTA SOSB "$2"
    for i in $(seq 12); do printf 'MSG%s\r\n' "$i"; done
    printf '%s\r\n' "$3"
  } >"$1/TEST.PAR"
}
# From the help shown at start-up through the time window to the entry line.
past_help_and_time() {
  e2e_logger_past_help
  e2e_keys Enter Enter Enter
  e2e_wait_gone "GMT-DATE-PART"
}
to_entry_line() {
  e2e_wait_for "...any key..."
  e2e_keys Enter
  past_help_and_time
}
quit_logger() {
  e2e_keys M-x
  e2e_wait_for "Are you sure"
  e2e_keys y
  e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of a confirmed quit"
}
# 63 bytes of one contact, numbered n.
record() {
  printf '\x04%4s\x06221226\x041200\x0320 \x05DL1AA\0\0\0\0\0\0\0\0\0\x03599\x03599\x03001\0\0\0\0\0\0\x05DL   \0\x01\x01' "$1"
}

# ---- warnings drawn before a beep stand on the screen while it sounds
cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$E2E_WORK/"
write_par "$E2E_WORK" 890 0
e2e_start "$BUILD_DIR/zkv-logger" TEST
to_entry_line
e2e_type DL1AA
e2e_keys Space
e2e_type 1
e2e_keys Enter
e2e_wait_for "   2 "
# Contact 2: the worked-before panel follows the beeps and draws over both lines.
e2e_type QQQ
e2e_keys Enter
e2e_wait_for " call require a digit..." 3
e2e_wait_for "  QQQ - prefix unknown!" 3
wait_for_panel
e2e_keys Tab BSpace BSpace BSpace
e2e_type QQ9QQ
e2e_keys Enter
e2e_wait_for "  QQ9QQ - prefix unknown!" 3
[[ "$(e2e_row 20)" == "                      QQ9QQ - prefix unknown!"* ]] || e2e_fail "place of the prefix message"
wait_for_panel
e2e_pass "the digit warning and the unknown prefix are seen while they beep"
quit_logger

# ---- text where a number belongs in the parameter file
for lines in "abc 0" "890 12x"; do
  set -- $lines
  write_par "$E2E_WORK" "$1" "$2"
  cp "$E2E_WORK/TEST.PAR" "$E2E_TMP/par.before"
  cp "$E2E_WORK/TEST.LOG" "$E2E_TMP/log.before"
  e2e_start "$BUILD_DIR/zkv-logger" TEST
  e2e_wait_for "...any key..."
  e2e_keys Enter
  line=7
  [ "$1" = 890 ] && line=20
  e2e_wait_for "TEST.PAR line $line is not a number"
  code=$(e2e_wait_exit)
  e2e_expect_eq "$code" 1 "exit code of a bad parameter file"
  cmp -s "$E2E_WORK/TEST.PAR" "$E2E_TMP/par.before" || e2e_fail "TEST.PAR changed"
  cmp -s "$E2E_WORK/TEST.LOG" "$E2E_TMP/log.before" || e2e_fail "TEST.LOG changed"
done
e2e_pass "a parameter file with text for a number ends with a message, files untouched"

# ---- an empty and a binary country file: no prefixes, contacts still logged
rm -f "$E2E_WORK"/*
write_par "$E2E_WORK" 890 0
for kind in empty binary; do
  : >"$E2E_WORK/ZKVCTY.DAT"
  if [ "$kind" = binary ]; then
    for i in $(seq 40); do printf "$(printf '\\%03o' $(seq 0 255))" >>"$E2E_WORK/ZKVCTY.DAT"; done
  fi
  e2e_start "$BUILD_DIR/zkv-logger" TEST
  e2e_wait_for "ZKVCTY.DAT -> 0 prefixes installed."
  to_entry_line
  e2e_type DL1AB
  e2e_keys Space
  e2e_type 5
  e2e_keys Enter
  e2e_wait_for "  DL1AB - prefix unknown!" 3
  quit_logger
done
log="$E2E_WORK/TEST.LOG"
e2e_expect_eq "$(stat -c %s "$log")" 126 "TEST.LOG after two contacts"
e2e_expect_eq "$(byte_at "$log" 61)" 0 "points of a contact of no country"
e2e_expect_eq "$(byte_at "$log" 54)" 0 "mult length of a contact of no country"
e2e_pass "an empty or binary country file loads no prefixes; contacts are logged with 0 points"

# ---- a contest name longer than 8 characters is refused, never cut to the
# name of last year's contest, and nothing is touched
cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$E2E_WORK/"
mv "$E2E_WORK/TEST.PAR" "$E2E_WORK/ZEKACW20.PAR"
mv "$E2E_WORK/TEST.LOG" "$E2E_WORK/ZEKACW20.LOG"
before=$(cd "$E2E_WORK" && ls -l --time-style=full-iso && md5sum -- *)
e2e_start "$BUILD_DIR/zkv-logger" ZEKACW2025
e2e_wait_for "Contest name refused, it is longer than 8 characters: ZEKACW2025"
e2e_expect_eq "$(e2e_wait_exit)" 2 "exit code of a name too long"
e2e_expect_eq "$(cd "$E2E_WORK" && ls -l --time-style=full-iso && md5sum -- *)" "$before" "the folder after a name too long"
mv "$E2E_WORK/ZEKACW20.PAR" "$E2E_WORK/TEST.PAR"
mv "$E2E_WORK/ZEKACW20.LOG" "$E2E_WORK/TEST.LOG"

# At the prompt the field holds 8 characters: the name typed is the name used.
e2e_start "$BUILD_DIR/zkv-logger"
e2e_wait_for "...any key..."
e2e_keys Enter
e2e_wait_for "Enter file name (max. 8 char) :"
e2e_type abcdefghijklmnopqrst
e2e_keys Enter
e2e_wait_for "FILE NAME  :  abcdefgh.LOG  &  abcdefgh.PAR"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of Esc in the form"
[ ! -e "$E2E_WORK/abcdefgh.PAR" ] || e2e_fail "Esc in the form wrote a parameter file"
e2e_pass "a name longer than 8 characters is refused on the command line with exit code 2, nothing touched"

# ---- a log whose last record is cut short: every byte is kept
{ record 1; record 2; record 3 | head -c 40; } >"$log"
cp "$log" "$E2E_TMP/cut.log"
e2e_start "$BUILD_DIR/zkv-logger" TEST
e2e_wait_for "...any key..."
e2e_keys Enter
e2e_wait_for "TEST.LOG: 40 odd bytes at the end, all kept in TEST.BAK."
e2e_keys Escape
past_help_and_time
e2e_row_has 12 "   3 "
quit_logger
cmp -s "$E2E_WORK/TEST.BAK" "$E2E_TMP/cut.log" || e2e_fail "TEST.BAK is not the cut log"
e2e_expect_eq "$(stat -c %s "$log")" 126 "TEST.LOG after quit: the two whole contacts"
e2e_pass "a cut last record is kept aside, the whole ones stay in the log"

# ---- read-only folder and full disk, on a tiny file system of our own
if [ "$(id -u)" -ne 0 ] || ! command -v mount >/dev/null; then
  echo "SKIP read-only folder and full disk: they need root to mount a small file system"
  exit 0
fi
# Outside the scratch folder, so that its removal never meets the mount.
small=$(mktemp -d "${TMPDIR:-/tmp}/e2e-small.XXXXXX")
if ! mount -t tmpfs -o size=512k tmpfs "$small" 2>/dev/null; then
  rmdir "$small"
  echo "SKIP read-only folder and full disk: no tmpfs could be mounted"
  exit 0
fi
# The panes still stand in the folder until their server is gone: unmount lazily.
trap 'e2e_cleanup; umount -l "$small" 2>/dev/null; rmdir "$small" 2>/dev/null || true' EXIT
run_in_small() { E2E_WORK="$small" e2e_start "$@"; }
cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$small/"
write_par "$small" 890 0
# 65 contacts end one byte before a page: the next record needs a new one.
for n in $(seq 65); do record "$n"; done >"$small/TEST.LOG"
cp "$small/TEST.LOG" "$E2E_TMP/65.log"

mount -o remount,ro "$small"
run_in_small "$BUILD_DIR/zkv-logger" TEST
e2e_wait_for "Runtime error 30 (Read-only file system): cannot open ZKVLOCK.PID"
e2e_expect_eq "$(e2e_wait_exit)" 1 "exit code in a read-only folder"
cmp -s "$small/TEST.LOG" "$E2E_TMP/65.log" || e2e_fail "TEST.LOG changed in a read-only folder"
e2e_pass "a read-only folder is reported at the start"

mount -o remount,rw "$small"
run_in_small "$BUILD_DIR/zkv-logger" TEST
to_entry_line
dd if=/dev/zero of="$small/FILL" bs=4k 2>/dev/null || true
e2e_type OK1FULL
e2e_keys Space
e2e_type 66
e2e_keys Enter
e2e_wait_for "No space left on device"
code=$(e2e_wait_exit)
e2e_expect_eq "$code" 1 "exit code of a full disk"
e2e_expect_eq "$(head -c 4095 "$small/TEST.LOG" | cmp -s - "$E2E_TMP/65.log" && echo same)" same \
  "the 65 contacts on a full disk"
e2e_pass "a full disk stops the logger with a message and keeps every logged contact"
