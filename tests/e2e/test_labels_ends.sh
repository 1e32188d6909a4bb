#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The label printer's stops: no log file, and a printer that stays not ready;
# and printing through LPT1 into a file named in the environment.
source "$SOURCE_DIR/tests/e2e/lib.sh"

# No .LOG file: the message and the version line on a cleared screen, exit code 1.
cp "$SOURCE_DIR/tests/data/labels/OP.USR" "$E2E_WORK/"
e2e_start "$BUILD_DIR/zkv-labels"
e2e_wait_for "OPERATOR FILE"
e2e_keys Enter
code=$(e2e_wait_exit)
e2e_expect_eq "$code" 1 "exit code without a log"
e2e_expect_eq "$(e2e_row 1)" "No log file exists." "first line"
e2e_expect_eq "$(e2e_row 2)" "ZEKQLBL ver 1.0" "version line"
e2e_pass "no log file"

# LPT1 behind a file the user named: the control bytes go first, then the label.
cp "$SOURCE_DIR/tests/data/labels/TEST.LOG" "$E2E_WORK/"
e2e_start env ZK_PRINTER_LPT1="$E2E_TMP/lpt1.prn" "$BUILD_DIR/zkv-labels"
e2e_labels_to_list
e2e_keys F3
e2e_type a
e2e_keys Enter
e2e_wait_for "TARGET: PRINTER (LPT1)"
e2e_keys Up Up Enter
e2e_wait_for "Print this label ? (Y/N)"
e2e_keys Enter
e2e_wait_for "<--QSL"
printf '\033@\017To radio :      SP9XYZ\r\nConfirming 2-way CW contact\r\n24-06-98 at 1410Z on 15 m  RST 599\r\nRIG :  FT-990\r\nANT :  GP\r\nVy 73 & GL de Mika - YU1ZZ\r\n\r\n\r\n' >"$E2E_TMP/expected.prn"
cmp "$E2E_TMP/lpt1.prn" "$E2E_TMP/expected.prn" || e2e_fail "LPT1 output differs"
e2e_keys Escape
e2e_wait_for "Do you really want to quit ?"
e2e_keys Enter
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code after printing"
e2e_pass "printed through LPT1"

# A printer that never gets ready: three error boxes, then the stop.
mkfifo "$E2E_TMP/no_reader"
e2e_start env ZK_PRINTER_LPT1="$E2E_TMP/no_reader" "$BUILD_DIR/zkv-labels"
e2e_labels_to_list
e2e_keys F3
e2e_type a
e2e_keys Enter
e2e_wait_for "TARGET: PRINTER (LPT1)"
e2e_keys Enter
e2e_wait_for "Print this label ? (Y/N)"
e2e_type Y
e2e_wait_for " Printer error - Press  ESC."
# Each check shows the box until Esc; the keys wait for the next boxes.
e2e_keys Escape Escape Escape
e2e_expect_eq "$(e2e_wait_exit)" 1 "exit code after the printer error"
e2e_expect_eq "$(e2e_row 1)" "Program terminated - printer error !" "printer stop"
e2e_pass "printer error stop"
