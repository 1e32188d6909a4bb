#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The practice keying device never takes a file that is not its own: a name
# of the programs' files is refused, an existing file that is no practice
# file is left as it is, each told like a device that cannot be opened, and
# nothing is keyed; a practice file of an earlier run is replaced.
source "$SOURCE_DIR/tests/e2e/lib.sh"

cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$E2E_WORK/"
# A contest keying through COM1 (register 3FCh = 1020).
{
  printf '%s\r\n' Q9ZZ 42 Kari "Gata 1" Hytta "SOSB" 1020
  printf '%s\r\n' "CQ TEST Q9ZZ Q9ZZ" "" "TU Q9ZZ" "Q9ZZ" "" "QRZ? Q9ZZ" "RST?" "?" "SRI QSO B4 " "%1 %2 %342" "" ""
  printf '%s\r\n' 0
} >"$E2E_WORK/TEST.PAR"
printf 'DL1AB         12\r\nOK1CD         34\r\n' >"$E2E_WORK/CALL_ZKV.DAT"
printf 'a file of my own\n' >"$E2E_WORK/NOTES.TXT"
first_line="# zkv-logger practice keying: seconds since the port opened, then DOWN or UP"

quit_logger() {
  e2e_keys M-x
  e2e_wait_for "Are you sure"
  e2e_keys y
  e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of the quit"
}
# Starts keying COM1 into the practice setting, tries to send the CQ message
# and expects the problem told on row 25.
refused() {  # setting told
  local want i
  e2e_start env ZK_COM1="$1" ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST ZYKB
  e2e_logger_to_entry
  want=$(printf ' %-60.60s' "Keying off: $2")
  for ((i = 0; i < 100; i++)); do
    [ "$(e2e_row 25 | cut -c1-61)" == "$want" ] && break
    sleep 0.05
  done
  e2e_expect_eq "$(e2e_row 25 | cut -c1-61)" "$want" "$1: the problem on row 25"
  e2e_keys F1
  sleep 0.5
  quit_logger
}

refused practice:CALL_ZKV.DAT "CALL_ZKV.DAT: one of the programs' files"
e2e_expect_eq "$(cat "$E2E_WORK/CALL_ZKV.DAT")" "$(printf 'DL1AB         12\r\nOK1CD         34\r\n')" "the member list"
refused practice:test.log "test.log: one of the programs' files"
e2e_expect_eq "$(stat -c %s "$E2E_WORK/TEST.LOG")" 0 "TEST.LOG"
e2e_pass "the programs' files are never practice files"

refused practice:NOTES.TXT "NOTES.TXT: not a practice file, left as it is"
e2e_expect_eq "$(cat "$E2E_WORK/NOTES.TXT")" "a file of my own" "NOTES.TXT"
ln -s NOTES.TXT "$E2E_WORK/LINK.TXT"
refused practice:LINK.TXT "LINK.TXT: a link, not followed"
e2e_expect_eq "$(cat "$E2E_WORK/NOTES.TXT")" "a file of my own" "NOTES.TXT behind a link"
e2e_pass "a file that is no practice file is left as it is"

# A practice file of an earlier run is replaced, and keying is written to it.
printf '%s\n0.000000 UP\n1.000000 DOWN\n1.100000 UP\n' "$first_line" >"$E2E_WORK/PRACTICE.TXT"
e2e_start env ZK_COM1=practice ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST ZYKB
e2e_logger_to_entry
e2e_keys F1
for ((i = 0; i < 200; i++)); do
  grep -q ' DOWN$' "$E2E_WORK/PRACTICE.TXT" && [ "$(grep -c ' UP$' "$E2E_WORK/PRACTICE.TXT")" -ge 2 ] && break
  sleep 0.05
done
e2e_keys Escape
quit_logger
e2e_expect_eq "$(head -n1 "$E2E_WORK/PRACTICE.TXT")" "$first_line" "first line of the practice file"
sed -n 2p "$E2E_WORK/PRACTICE.TXT" | grep -qE '^0\.[0-9]{6} UP$' || e2e_fail "the new run's first key line: $(sed -n 2p "$E2E_WORK/PRACTICE.TXT")"
grep -qE '^1\.(000000 DOWN|100000 UP)$' "$E2E_WORK/PRACTICE.TXT" && e2e_fail "the earlier run's lines are still there"
tail -n1 "$E2E_WORK/PRACTICE.TXT" | grep -q ' UP$' || e2e_fail "the practice file does not end key-up"
e2e_pass "a practice file of an earlier run is replaced"
