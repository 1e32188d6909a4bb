#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A contact written past the file-size limit, then the quit's saves on a full
# disk and in a folder turned read-only while the logger runs, on a small file
# system of its own (those need root to mount it). Whichever write fails, the
# logger ends with the run-time error line on a restored terminal, and no
# file that was there before is cut or lost: the files saved before the
# failing one are whole, the rest are as they were.
source "$SOURCE_DIR/tests/e2e/lib.sh"

# 63 bytes of contact n.
record() {
  printf '\x04%4s\x06221226\x041200\x0320 \x05DL1AA\0\0\0\0\0\0\0\0\0\x03599\x03599\x03001\0\0\0\0\0\0\x05DL   \0\x01\x01' "$1"
}

# ---- the file-size limit ends the file in the middle of the next record
e2e_logger_contest
for n in $(seq 65); do record "$n"; done >"$E2E_WORK/TEST.LOG"
cp "$E2E_WORK/TEST.LOG" "$E2E_TMP/65.log"
e2e_start prlimit --fsize=$((65 * 63 + 20)) "$BUILD_DIR/zkv-logger" TEST
e2e_logger_to_entry
e2e_type OK1ZZ
e2e_keys Space
e2e_type 5
e2e_keys Enter
e2e_expect_eq "$(e2e_wait_exit)" 1 "exit code past the file-size limit"
e2e_wait_for "Runtime error 27 (File too large): cannot write TEST.LOG"
e2e_screen | grep -qF "═" && e2e_fail "the logger's screen is left after the error"
cmp -s "$E2E_WORK/TEST.LOG" "$E2E_TMP/65.log" || e2e_fail "TEST.LOG is not the 65 contacts it held"
e2e_pass "a contact past the file-size limit is cut back and reported"

if [ "$(id -u)" -ne 0 ] || ! command -v mount >/dev/null; then
  echo "SKIP full disk and read-only folder at quit: they need root to mount a small file system"
  exit 0
fi
# Outside the scratch folder, so that its removal never meets the mount.
small=$(mktemp -d "${TMPDIR:-/tmp}/e2e-small.XXXXXX")
if ! mount -t tmpfs -o size=96k tmpfs "$small" 2>/dev/null; then
  rmdir "$small"
  echo "SKIP full disk and read-only folder at quit: no tmpfs could be mounted"
  exit 0
fi
# The panes still stand in the folder until their server is gone: unmount lazily.
trap 'e2e_cleanup; umount -l "$small" 2>/dev/null; rmdir "$small" 2>/dev/null || true' EXIT
page=4096
saved="$E2E_TMP/saved"

# The contest as it stands before each run: 70 contacts (2 pages), a member
# list of 500 members and a comment (3 pages), the parameter file, a default
# setup and a notebook (1 page each).
prepare() {
  rm -rf "${small:?}"/* "$saved"
  cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$small/"
  {
    printf '%s\r\n' LA1ABC 42 KARI "GATA 1" HYTTA SOSB 890
    for i in $(seq 12); do printf 'MSG%s\r\n' "$i"; done
    printf '0\r\n'
  } >"$small/TEST.PAR"
  for n in $(seq 70); do record "$n"; done >"$small/TEST.LOG"
  {
    printf ';club members\r\n'
    for i in $(seq 500); do printf '%-14s%s\r\n' "DL${i}ZZ" "$i"; done
  } >"$small/CALL_ZKV.DAT"
  printf '%s\r\n' 22 0 TRUE TRUE 500 " 1.0000000000E+00" 600 FALSE 60 >"$small/DEFAULT.SET"
  printf '\x0bnote 1 abc%29s' "" >"$small/TEST.NOT"
  mkdir "$saved"
  cp "$small"/* "$saved/"
}
# To the entry line, then contact 71 with a member number the list does not know.
log_learned_contact() {
  E2E_WORK="$small" e2e_start "$BUILD_DIR/zkv-logger" TEST
  e2e_wait_for "...any key..."
  e2e_keys Enter
  for ((i = 0; i < 60; i++)); do
    e2e_screen | grep -qF "GMT-DATE-PART" && break
    e2e_keys Escape
    sleep 0.05
  done
  e2e_wait_for "GMT-DATE-PART"
  e2e_keys Enter Enter Enter
  e2e_wait_gone "GMT-DATE-PART"
  e2e_wait_for "║     71     "
  e2e_type OK1NEW
  e2e_keys Space
  e2e_type 5
  e2e_keys Space
  e2e_type 77
  e2e_keys Enter
  e2e_wait_for "║     72     "
  # The log as the quit must keep it: the 70 and the new one.
  cp "$small/TEST.LOG" "$saved/TEST.LOG.at_quit"
  [ "$(stat -c %s "$small/TEST.LOG")" = $((71 * 63)) ] || e2e_fail "contact 71 not in the log"
}
# Fills the file system, then gives back the given number of pages.
fill_leaving() {  # pages
  dd if=/dev/zero of="$small/FILL" bs=$page 2>/dev/null || true
  [ "$(df --output=avail -B1 "$small" | tail -1 | tr -d ' ')" = 0 ] || e2e_fail "the file system is not full"
  truncate -s "-$(($1 * page))" "$small/FILL"
}
# Quits; the program must end with the given exit code and error line on
# the shell's screen, with nothing of its own screen left there.
quit_failing() {  # code line
  e2e_keys M-x
  e2e_wait_for "Are you sure"
  e2e_keys y
  e2e_expect_eq "$(e2e_wait_exit)" "$1" "exit code"
  e2e_screen | grep -qF -- "$2" || e2e_fail "no run-time error line '$2'"
  e2e_screen | grep -qF "═" && e2e_fail "the logger's screen is left after the error"
  ls "$small" | grep -qF '$$$' && e2e_fail "a temporary file is left"
  rm -f "$small/FILL"
}
same() {  # file [saved copy]: byte for byte as before
  cmp -s "$small/$1" "$saved/${2:-$1}" || e2e_fail "$1 is not as it was"
}
# The parameter file written anew at quit: the same station data and
# messages; the port (line 7, checked against the ports of this machine) and
# the operating time (line 20) are numbers.
par_rewritten() {
  diff <(sed '7d;20d' "$small/TEST.PAR") <(sed '7d;20d' "$saved/TEST.PAR") >/dev/null || e2e_fail "TEST.PAR text lines changed"
  [ "$(wc -l <"$small/TEST.PAR")" = 20 ] || e2e_fail "TEST.PAR is not 20 lines"
  sed -n '7p;20p' "$small/TEST.PAR" | grep -qvE $'^[0-9]+\r$' && e2e_fail "TEST.PAR line 7 or 20 is no number"
  return 0
}
untouched_files() {  # files never written by the quit
  same ZKVCTY.DAT
  same DEFAULT.SET
  same TEST.NOT
}

# ---- full disk at the parameter file: nothing is saved, nothing is lost
prepare
log_learned_contact
fill_leaving 0
quit_failing 1 "Runtime error 28 (No space left on device): cannot write TEST.PAR"
same TEST.PAR
same TEST.LOG TEST.LOG.at_quit
same CALL_ZKV.DAT
untouched_files
e2e_pass "full disk at the parameter file: the old files stay, the logged contact too"

# ---- full disk at the whole log (2 pages, 1 free): the log keeps every contact
prepare
log_learned_contact
fill_leaving 1
quit_failing 1 "Runtime error 28 (No space left on device): cannot write TEST.LOG"
par_rewritten
same TEST.LOG TEST.LOG.at_quit
same CALL_ZKV.DAT
untouched_files
e2e_pass "full disk at the whole log: the log as it was, the parameter file whole"

# ---- full disk at the member list (3 pages, 2 free): the old list stays
prepare
log_learned_contact
fill_leaving 2
quit_failing 1 "Runtime error 28 (No space left on device): cannot write CALL_ZKV.DAT"
par_rewritten
same TEST.LOG TEST.LOG.at_quit
same CALL_ZKV.DAT
untouched_files
e2e_pass "full disk at the member list: the old list with its comment stays, log and parameters saved"

# ---- with room the same quit saves all: the learned member replaces the comment
prepare
log_learned_contact
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of a quit with room"
same TEST.LOG TEST.LOG.at_quit
e2e_expect_eq "$(tail -n 1 "$small/CALL_ZKV.DAT")" "$(printf 'OK1NEW        77\r')" "last line of the saved member list"
e2e_expect_eq "$(wc -l <"$small/CALL_ZKV.DAT")" 501 "lines of the saved member list"
e2e_pass "with room the quit saves the parameter file, the log and the learned member"

# ---- the folder turned read-only during the contest
prepare
log_learned_contact
mount -o remount,ro "$small"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 1 "exit code in a read-only folder"
e2e_screen | grep -qF "Runtime error 30 (Read-only file system): cannot create TEST.PAR" ||
  e2e_fail "no run-time error line for the read-only folder"
e2e_screen | grep -qF "═" && e2e_fail "the logger's screen is left after the error"
same TEST.PAR
same TEST.LOG TEST.LOG.at_quit
same CALL_ZKV.DAT
untouched_files
mount -o remount,rw "$small"
e2e_pass "a folder turned read-only: the quit fails with the error line, every file as it was"
