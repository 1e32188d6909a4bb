#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Links and the logger's saves: links planted under the temporary names of
# the quit's saves are never written through, and a log kept elsewhere
# through a link (on a USB stick) is saved there, the link staying a link.
source "$SOURCE_DIR/tests/e2e/lib.sh"

quit_logger() {
  e2e_keys M-x
  e2e_wait_for "Are you sure"
  e2e_keys y
  e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of the quit"
}
no_temporary_files() {  # folder...
  local folder
  for folder in "$@"; do
    ! ls -A "$folder" | grep -qF '$$$' || e2e_fail "a temporary file is left in $folder"
  done
}

# ---- links planted under the temporary names: to a file outside, and to a file not there yet
e2e_logger_contest
echo "not to be touched" >"$E2E_TMP/outside"
ln -s "$E2E_TMP/outside" "$E2E_WORK/TEST.PAR.\$\$\$"
ln -s "$E2E_TMP/planted" "$E2E_WORK/TEST.LOG.\$\$\$"
e2e_start "$BUILD_DIR/zkv-logger" TEST
e2e_logger_to_entry
e2e_log_contact DL1AA 1 "$E2E_WORK/TEST.LOG"
quit_logger
e2e_expect_eq "$(cat "$E2E_TMP/outside")" "not to be touched" "the file outside the folder"
[ ! -e "$E2E_TMP/planted" ] || e2e_fail "the save made a file outside the folder"
[ -f "$E2E_WORK/TEST.PAR" ] && [ ! -L "$E2E_WORK/TEST.PAR" ] || e2e_fail "TEST.PAR is not a plain file"
head -n1 "$E2E_WORK/TEST.PAR" | grep -q '^LA1ABC' || e2e_fail "TEST.PAR was not saved"
e2e_expect_eq "$(stat -c %s "$E2E_WORK/TEST.LOG")" 63 "TEST.LOG after one contact"
no_temporary_files "$E2E_WORK"
e2e_pass "links under the temporary names are removed, never written through"

# ---- the log on a stick, through a link: saved there, the link stays
stick="$E2E_TMP/stick"
mkdir -p "$stick"
mv "$E2E_WORK/TEST.LOG" "$stick/TEST.LOG"
ln -s "$stick/TEST.LOG" "$E2E_WORK/TEST.LOG"
e2e_start "$BUILD_DIR/zkv-logger" TEST
e2e_logger_to_entry
e2e_log_contact OK1BB 2 "$stick/TEST.LOG"
quit_logger
[ -L "$E2E_WORK/TEST.LOG" ] || e2e_fail "the link TEST.LOG was replaced by a file"
e2e_expect_eq "$(readlink "$E2E_WORK/TEST.LOG")" "$stick/TEST.LOG" "where the link leads"
e2e_expect_eq "$(stat -c %s "$stick/TEST.LOG")" 126 "the log on the stick after two contacts"
grep -qF OK1BB "$stick/TEST.LOG" || e2e_fail "the second contact is not in the log on the stick"
no_temporary_files "$E2E_WORK" "$stick"
e2e_pass "a log kept through a link is saved where the link leads"
