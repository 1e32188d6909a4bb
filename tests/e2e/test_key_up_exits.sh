#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The key line is left up however the logger ends while a message is being
# keyed with the practice device: a confirmed quit and a fatal error (a full
# disk at a logged contact, as root on a small file system); every signal is
# tried in test_key_up_signals.sh and test_key_up_stops.sh. A default setup
# with text for a number stops the start before any keying device is opened.
source "$SOURCE_DIR/tests/e2e/lib.sh"
source "$SOURCE_DIR/tests/e2e/keying_lib.sh"

start_keying() {  # folder: the logger at its entry line, F1 sent, the key down now
  practice="$1/PRACTICE.TXT"
  E2E_WORK="$1" e2e_start env ZK_COM1=practice ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST ZYKB
  e2e_logger_to_entry
  e2e_keys F1
  keying_wait_key_down
}
screen_restored() {  # what
  e2e_screen | grep -qF "═" && e2e_fail "$1: the logger's screen is left"
  return 0
}

keying_dash_contest "$E2E_WORK"
start_keying "$E2E_WORK"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of a quit while keying"
keying_key_up_by_ending "quit while keying"
e2e_pass "a quit in the middle of a dash puts the key up"

# Text where the speed belongs: the start ends before the port is opened.
rm -f "$practice"
printf '%s\r\n' fast 0 TRUE FALSE 500 " 1.0000000000E+00" 600 FALSE 60 >"$E2E_WORK/DEFAULT.SET"
e2e_start env ZK_COM1=practice ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST ZYKB
e2e_wait_for "...any key..."
e2e_keys Enter
code=$(e2e_wait_exit)
e2e_expect_eq "$code" 1 "exit code of a bad DEFAULT.SET"
e2e_wait_for "Runtime error 22 (Invalid argument): DEFAULT.SET line 1 is not a number"
screen_restored "bad DEFAULT.SET"
[ ! -e "$practice" ] || e2e_fail "the keying device was opened before the bad DEFAULT.SET ended the start"
e2e_pass "a bad DEFAULT.SET ends the start with the error line, no key touched"

if [ "$(id -u)" -ne 0 ] || ! command -v mount >/dev/null; then
  echo "SKIP full disk while keying: it needs root to mount a small file system"
  exit 0
fi
small=$(mktemp -d "${TMPDIR:-/tmp}/e2e-small.XXXXXX")
if ! mount -t tmpfs -o size=64k tmpfs "$small" 2>/dev/null; then
  rmdir "$small"
  echo "SKIP full disk while keying: no tmpfs could be mounted"
  exit 0
fi
trap 'e2e_cleanup; umount -l "$small" 2>/dev/null; rmdir "$small" 2>/dev/null || true' EXIT
# The practice file has its first page once the key went down: its further
# lines fit there. The empty log needs a new page for its first contact.
keying_dash_contest "$small"
start_keying "$small"
dd if=/dev/zero of="$small/FILL" bs=4096 2>/dev/null || true
e2e_type DL1AA
e2e_keys Space
e2e_type 1
e2e_keys Enter
e2e_expect_eq "$(e2e_wait_exit)" 1 "exit code of a full disk while keying"
e2e_wait_for "Runtime error 28 (No space left on device): cannot write TEST.LOG"
screen_restored "full disk while keying"
keying_key_up_by_ending "full disk while keying"
e2e_expect_eq "$(stat -c %s "$small/TEST.LOG")" 0 "TEST.LOG after the full disk"
e2e_pass "a full disk at a contact logged while keying ends with the key up"
