#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every way the logger ends: without the country file, with a name that is no
# file of this folder, left at the name prompt, killed after three contacts,
# and ended by a signal.
source "$SOURCE_DIR/tests/e2e/lib.sh"

# A prepared contest, so that no form is shown.
prepare_contest() {
  e2e_logger_contest
}
to_entry_line() { e2e_logger_to_entry; }

e2e_start "$BUILD_DIR/zkv-logger" TEST
e2e_wait_for "File ZKVCTY.DAT missing program aborted..."
e2e_expect_eq "$(e2e_wait_exit)" 1 "exit code without ZKVCTY.DAT"
e2e_expect_eq "$(ls -A "$E2E_WORK")" "" "files written without ZKVCTY.DAT"
e2e_pass "no country file"

cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$E2E_WORK/"
for name in ../TEST sub/TEST . ..; do
  e2e_start "$BUILD_DIR/zkv-logger" "$name"
  e2e_wait_for "Contest name refused, it must name files of the current folder: $name"
  code=$(e2e_wait_exit)
  e2e_expect_eq "$code" 2 "exit code of the refused name $name"
done
e2e_expect_eq "$(ls -A "$E2E_WORK")" "ZKVCTY.DAT" "files written for refused names"
e2e_pass "names outside the folder are refused"

# Esc or Ctrl-C at the name prompt, also after typing, ends the logger with nothing written.
for keys in Escape "A B Escape" C-c "A C-c"; do
  e2e_start "$BUILD_DIR/zkv-logger"
  e2e_wait_for "...any key..."
  e2e_keys Enter
  e2e_wait_for "Enter file name (max. 8 char) : "
  # shellcheck disable=SC2086
  e2e_keys $keys
  e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code after $keys at the name prompt"
  e2e_screen | grep -qF "Enter file name" && e2e_fail "screen not restored after $keys"
  e2e_expect_eq "$(ls -A "$E2E_WORK")" "ZKVCTY.DAT" "files written after $keys at the name prompt"
done
e2e_pass "Esc and Ctrl-C at the name prompt end the logger"

prepare_contest
e2e_start "$BUILD_DIR/zkv-logger" TEST
to_entry_line
e2e_log_contact DL1AA 1
e2e_log_contact OK1BB 2
e2e_log_contact K1CC 3
kill -9 "$(e2e_program_pid)"
e2e_wait_exit >/dev/null
e2e_expect_eq "$(stat -c %s "$E2E_WORK/TEST.LOG")" 189 "TEST.LOG after kill -9"
e2e_start "$BUILD_DIR/zkv-logger" TEST
to_entry_line
e2e_row_has 10 "   1 "
e2e_row_has 10 "DL1AA"
e2e_row_has 11 "OK1BB"
e2e_row_has 12 "K1CC "
e2e_row_has 13 "   4 "
e2e_pass "three contacts survive kill -9"

for signal in TERM INT HUP; do
  e2e_log_contact "W${signal}X" 9
  kill -"$signal" "$(e2e_program_pid)"
  e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code after SIG$signal"
  # The terminal is given back: the shell's screen, not the logger's.
  e2e_screen | grep -qF "ZEKAVONIKA" && e2e_fail "screen not restored after SIG$signal"
  grep -qF "W${signal}X" "$E2E_WORK/TEST.LOG" || e2e_fail "contact lost after SIG$signal"
  [ ! -e "$E2E_WORK/TEST.LOG.\$\$\$" ] || e2e_fail "temporary file left after SIG$signal"
  e2e_start "$BUILD_DIR/zkv-logger" TEST
  to_entry_line
done
e2e_expect_eq "$(stat -c %s "$E2E_WORK/TEST.LOG")" $((6 * 63)) "TEST.LOG after the signals"
e2e_pass "SIGTERM, SIGINT and SIGHUP end as a confirmed quit"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"
