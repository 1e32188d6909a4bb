#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Files that are no plain files, or far too big, under the names the logger
# reads: a FIFO, a link to /dev/zero and a 2 GB sparse member list each end the
# run at once with the run-time error report naming the file, exit code 1, and
# leave every file as it was. A terminal that cannot place the cursor is
# refused like an unknown one.
source "$SOURCE_DIR/tests/e2e/lib.sh"

members="$E2E_WORK/CALL_ZKV.DAT"
# The screen with wrapped lines joined: a report is longer than a row.
wait_report() {  # text
  local i
  for ((i = 0; i < 100; i++)); do
    e2e_tmux capture-pane -p -J -t "$E2E_TARGET" | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  e2e_fail "no report '$1' within 5 s"
}
folder_state() { (cd "$E2E_WORK" && ls -l --time-style=full-iso && find . -maxdepth 1 -type f -size -1M -exec md5sum {} +); }
# Runs the logger on the prepared contest under a memory limit (a reader that
# ran away must not take the machine's memory) until it ends with the report.
expect_refused() {  # what report
  local before
  before=$(folder_state)
  e2e_start prlimit --as=$((1024 * 1024 * 1024)) "$BUILD_DIR/zkv-logger" TEST
  e2e_wait_for "...any key..." 5
  e2e_keys Enter
  wait_report "$2"
  e2e_expect_eq "$(e2e_wait_exit)" 1 "exit code for $1"
  e2e_expect_eq "$(folder_state)" "$before" "the folder after $1"
  e2e_pass "$1: refused at once, named, nothing written"
}

e2e_logger_contest
: >"$E2E_WORK/TEST.LOG"

mkfifo "$members"
expect_refused "a FIFO as the member list" "Runtime error 22 (Invalid argument): not a regular file: CALL_ZKV.DAT"
rm "$members"

ln -s /dev/zero "$members"
expect_refused "a link to /dev/zero as the member list" "Runtime error 22 (Invalid argument): not a regular file: CALL_ZKV.DAT"
rm "$members"

truncate -s 2G "$members"
expect_refused "a 2 GB sparse member list" \
  "Runtime error 27 (File too large): cannot read CALL_ZKV.DAT: more than the 1048576 bytes it may hold"
rm "$members"

# The notebook, read before the member list.
mkfifo "$E2E_WORK/TEST.NOT"
expect_refused "a FIFO as the notebook" "Runtime error 22 (Invalid argument): not a regular file: TEST.NOT"
rm "$E2E_WORK/TEST.NOT"

# ---- TERM=dumb: one line, as for an unknown terminal type, and nothing else happens
before=$(folder_state)
for program in "zkv-logger TEST" zkv-labels; do  # the program and its arguments, split
  E2E_TERM=dumb e2e_start $BUILD_DIR/$program
  wait_report "Runtime error 25 (Inappropriate ioctl for device): terminal type dumb cannot place the cursor"
  e2e_expect_eq "$(e2e_wait_exit)" 1 "exit code of $program with TERM=dumb"
done
e2e_expect_eq "$(folder_state)" "$before" "the folder after TERM=dumb"
e2e_pass "a terminal that cannot place the cursor is refused with one line"
