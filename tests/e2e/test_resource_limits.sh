#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The machine's limits at start-up: a file-size limit of 0, too few file
# descriptors and too little memory for a big super check partial list. Each
# ends the logger through its one fatal path: one run-time error line that
# names the real cause, the terminal given back, exit code 1 and the folder
# as it was (no lock file left behind). None ends it by a signal or an abort.
source "$SOURCE_DIR/tests/e2e/lib.sh"

folder_state() { (cd "$E2E_WORK" && ls -l --time-style=full-iso && md5sum -- *); }
ends_with() {  # exit code, error line, what
  e2e_expect_eq "$(e2e_wait_exit)" "$1" "exit code with $3"
  e2e_wait_for "$2"
  e2e_screen | grep -qF "═" && e2e_fail "$3: the logger's screen is left after the error"
  e2e_tty_cooked || e2e_fail "$3: the terminal is left raw"
  e2e_expect_eq "$(folder_state)" "$before" "the folder after the logger ended with $3"
}

e2e_logger_contest
before=$(folder_state)

# ---- no file may grow: the lock file is the first write, and it fails as a write
e2e_start prlimit --fsize=0 "$BUILD_DIR/zkv-logger" TEST
ends_with 1 "Runtime error 27 (File too large): cannot write ZKVLOCK.PID" "a file-size limit of 0"
e2e_pass "a file-size limit of 0: the first write fails and is reported, nothing is left"

# ---- four, five or six descriptors: the three standard ones and the locks leave
# too few for the folder's listing or the terminal; whichever fails says so
for n in 4 5 6; do
  e2e_start prlimit --nofile=$n "$BUILD_DIR/zkv-logger" TEST
  ends_with 1 "Runtime error 24 (Too many open files): " "$n file descriptors"
done
e2e_pass "too few file descriptors are named as such"

# ---- 40 MB of address space: enough to start, not for a 16 MB list of calls
awk 'BEGIN { for (i = 0; i < 1600000; i++) printf "K%dA%06d\n", i % 10, i }' >"$E2E_WORK/MASTER.SCP"
before=$(folder_state)
e2e_start prlimit --as=$((40 * 1024 * 1024)) "$BUILD_DIR/zkv-logger" TEST
e2e_wait_for "...any key..."
e2e_keys Enter
ends_with 1 "Runtime error 12 (Cannot allocate memory): out of memory" "too little memory"
e2e_pass "memory that runs out ends through the fatal path, not by an abort"
