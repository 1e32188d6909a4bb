#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The label printer in tmux at 80x25 with a small log and operator file:
# operator list, log list, contact list, print prompt, the .QSL file, the
# print mark, the search, and the exit.
source "$SOURCE_DIR/tests/e2e/lib.sh"
export LC_ALL=C.UTF-8

# Characters FROM to TO (1-based, inclusive) of screen row ROW.
cols() {
  local line
  line=$(e2e_row "$1")
  echo "${line:$(($2 - 1)):$(($3 - $2 + 1))}"
}
cp "$SOURCE_DIR/tests/data/labels/TEST.LOG" "$SOURCE_DIR/tests/data/labels/OP.USR" "$E2E_WORK/"

e2e_start "$BUILD_DIR/zkv-labels"
e2e_wait_for "OPERATOR FILE"
e2e_expect_eq "$(cols 3 54 78)" "║     A.  OP            ║" "operator list row A"
e2e_expect_eq "$(cols 4 54 78)" "║     B.  NEW FILE...   ║" "operator list new-file row"
e2e_keys Enter
e2e_wait_for "LOG FILE"
e2e_expect_eq "$(cols 3 54 78)" "║     A.  TEST          ║" "log list"
e2e_keys Enter
e2e_wait_for " TEST.LOG "
e2e_wait_gone "LOG FILE"

# The last nine contacts, the cursor on the call of the last one.
e2e_expect_eq "$(cols 2 1 79)" "║      4   24-06-98  1404  HA5KDQ           599  574  15                      ║" "first list row"
e2e_expect_eq "$(cols 10 1 79)" "║     12   24-06-98  1412  G3ABC            599  572  160                     ║" "last list row"
e2e_expect_eq "$(e2e_cursor)" "27,9,1" "cursor on the last contact"
e2e_expect_eq "$(cols 22 1 26)" "║ TARGET: TEST.QSL       ║" "target"
e2e_expect_eq "$(cols 23 1 26)" "║ LABEL : 1 \" x 3.5 \"    ║" "label size"
e2e_expect_eq "$(cols 21 28 58)" "║  CALL :  YU1ZZ              ║" "operator box"
[ -f "$E2E_WORK/TEST.QSL" ] && [ ! -s "$E2E_WORK/TEST.QSL" ] || e2e_fail "TEST.QSL should exist and be empty"

# An arrow key at the prompt prints nothing and is not passed on.
e2e_keys Enter
e2e_wait_for "Print this label ? (Y/N)"
e2e_wait_for "V I E W   1 X 3.5"
e2e_expect_eq "$(cols 7 17 41)" "   To radio :      G3ABC " "preview call line"
e2e_keys Up
e2e_wait_gone "Print this label"
e2e_expect_eq "$(e2e_cursor)" "27,9,1" "arrow at the prompt left the cursor"
[ ! -s "$E2E_WORK/TEST.QSL" ] || e2e_fail "an arrow key printed a label"

# Y prints into the label file: control bytes, CR LF, then the label's lines.
e2e_keys Enter
e2e_wait_for "Print this label ? (Y/N)"
e2e_type y
e2e_wait_for "<--QSL"
e2e_expect_eq "$(cols 10 63 72)" "   <--QSL " "print mark"
printf '\033@\017\r\nTo radio :      G3ABC\r\nConfirming 2-way CW contact\r\n24-06-98 at 1412Z on 160m  RST 599\r\nRIG :  FT-990\r\nANT :  GP\r\nVy 73 & GL de Mika - YU1ZZ\r\n\r\n\r\n' >"$E2E_TMP/expected.qsl"
cmp "$E2E_WORK/TEST.QSL" "$E2E_TMP/expected.qsl" || e2e_fail "TEST.QSL differs from the expected label"
e2e_pass "label printed into TEST.QSL"

# F4 searches backwards and marks the match behind the call.
e2e_keys F4
e2e_wait_for "═ SEARCH ═"
e2e_type ha5
e2e_keys Enter
e2e_wait_gone "═ SEARCH ═"
e2e_expect_eq "$(e2e_cursor)" "27,1,1" "search stops on HA5KDQ"
e2e_expect_eq "$(cols 2 27 35)" " HA5KDQ◄ " "triangle behind the match"
# F5 finds nothing further back and ends on contact 1 unmarked.
e2e_keys F5
e2e_wait_for "   1   24-06-98  1401  YU1AA"
e2e_expect_eq "$(e2e_cursor)" "27,1,1" "repeated search ends on contact 1"
e2e_screen | grep -q "◄" && e2e_fail "no triangle expected after a search without match"

e2e_keys Escape
e2e_wait_for "Do you really want to quit ?  (Y/N)"
e2e_type y
code=$(e2e_wait_exit)
e2e_expect_eq "$code" 0 "exit code"
e2e_wait_for "ZEK-QLBL ver 1.0"
e2e_pass "labels printed, searched and ended"

# A cancelled contact (its number ■■■■) gets a short notice on Enter and no
# label: nothing is added to TEST.QSL and its row gets no mark.
cp "$SOURCE_DIR/tests/data/labels/TEST.LOG" "$E2E_WORK/"
printf '\xFE\xFE\xFE\xFE' | dd of="$E2E_WORK/TEST.LOG" bs=1 seek=$((11 * 63 + 1)) conv=notrunc 2>/dev/null
before=$(md5sum <"$E2E_WORK/TEST.QSL")
e2e_start "$BUILD_DIR/zkv-labels"
e2e_labels_to_list
e2e_expect_eq "$(cols 10 1 32)" "║   ■■■■   24-06-98  1412  G3ABC" "the cancelled contact's row"
e2e_keys Enter
e2e_wait_for "Cancelled QSO - no label !"
e2e_screen | grep -qF "Print this label" && e2e_fail "the print prompt shows for a cancelled contact"
e2e_keys Space
e2e_wait_gone "Cancelled QSO - no label !"
e2e_expect_eq "$(md5sum <"$E2E_WORK/TEST.QSL")" "$before" "TEST.QSL after Enter on the cancelled contact"
e2e_screen | grep -qF "<--QSL" && e2e_fail "the cancelled contact got the print mark"
e2e_keys Escape
e2e_wait_for "Do you really want to quit ?  (Y/N)"
e2e_type y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"
e2e_pass "a cancelled contact's row gives a notice and no label"
