#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Corrections to logged contacts as a contester makes them: points by hand,
# the part, the time, a report typed over and left, a cancel, a band moved
# and a call of another country. Each is on disk at once (a kill -9 keeps it)
# and the multipliers and the score stay right, also after a restart.
source "$SOURCE_DIR/tests/e2e/lib.sh"

export LC_ALL=C.UTF-8
wait_cursor_row() {  # screen row (1-based)
  local i
  for ((i = 0; i < 200; i++)); do
    [ "$(e2e_cursor | cut -d, -f2)" == "$(($1 - 1))" ] && return 0
    sleep 0.05
  done
  e2e_fail "the cursor never reached row $1"
}
byte_at() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }
field_at() {  # file offset: the text of a length-prefixed field
  dd if="$1" bs=1 skip=$(($2 + 1)) count="$(byte_at "$1" "$2")" 2>/dev/null
}
# Field offsets in a record: number, time, band, call, report sent, points, part.
nr=0 time_on=12 band=17 call=21 rst_sent=36 mult=54 points=61 part=62
record_field() {  # log contact offset
  local at=$(($2 - 1))
  at=$((at * 63 + $3))
  if [ "$3" -ge $points ]; then byte_at "$1" "$at"; else field_at "$1" "$at"; fi
}
wait_file_field() {  # log contact offset value what: until the file holds it
  local i
  for ((i = 0; i < 200; i++)); do
    [ "$(record_field "$1" "$2" "$3")" == "$4" ] && return 0
    sleep 0.05
  done
  e2e_fail "$5: the log file holds '$(record_field "$1" "$2" "$3")', not '$4'"
}
kill_and_restart() {  # contest
  kill -9 "$(e2e_program_pid)"
  e2e_wait_exit >/dev/null
  e2e_start "$BUILD_DIR/zkv-logger" "$1"
  e2e_logger_to_entry
}
# DL1ABC brings DL on 20 m, OK1AA brings OK, DK2XY is DL again: 2 x 3 = 6.
three_contacts() {  # contest
  e2e_logger_contest "$1"
  e2e_start "$BUILD_DIR/zkv-logger" "$1"
  e2e_logger_to_entry
  e2e_log_contact DL1ABC 1 "$E2E_WORK/$1.LOG"
  e2e_log_contact OK1AA 2 "$E2E_WORK/$1.LOG"
  e2e_log_contact DK2XY 3 "$E2E_WORK/$1.LOG"
  e2e_wait_row 10 " 20    3   2     3 "
  e2e_row_has 19 " SCORE          6  "
}

# Contact 2: points, part and time by hand, each written while the entry
# line stays on it; contact 3: a report typed over, written when the entry
# line leaves it; contact 1: cancelled.
log="$E2E_WORK/EDIT.LOG"
three_contacts EDIT
e2e_keys Up Up
wait_cursor_row 11
e2e_keys C-p Up Up x
wait_file_field "$log" 2 $points 3 "points by hand"
e2e_keys M-2
wait_file_field "$log" 2 $part 2 "part 2"
e2e_keys M-f
e2e_wait_for " OK1AA "
e2e_type 0930
e2e_keys Enter Enter
wait_file_field "$log" 2 $time_on 0930 "time by hand"
e2e_keys Down
wait_cursor_row 12
e2e_keys Enter
e2e_type 579
e2e_keys Up
wait_file_field "$log" 3 $rst_sent 579 "report typed over"
# Browsing keeps the report field: Tab goes back to the call field.
e2e_keys Tab Up
wait_cursor_row 10
e2e_keys M-w
e2e_wait_row 10 "   ■■■■ "
wait_file_field "$log" 1 $nr $'\xfe\xfe\xfe\xfe' "cancel"
# The multiplier of the cancelled contact went to DK2XY, on disk too.
wait_file_field "$log" 3 $mult "DL   " "multiplier handed on"
kill_and_restart EDIT
e2e_row_has 10 "   ■■■■ "
e2e_row_has 11 "      2 0930 OK1AA          20  599 599 002      3 OK    2 "
e2e_row_has 12 "DK2XY          20  579 599 003      1 DL    1 "
# DL through DK2XY and OK: 2 x (3 + 1); the cancelled contact brings nothing.
e2e_row_has 14 " TOTAL     2     4 "
e2e_row_has 19 " SCORE          8  "
e2e_pass "points, part, time, a report and a cancel survive kill -9"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"

# Contact 1 moved to 40 m: 20 m keeps DL through DK2XY, 40 m gains it: 3 x 3 = 9.
log="$E2E_WORK/BAND.LOG"
three_contacts BAND
e2e_keys Up Up Up
wait_cursor_row 10
e2e_keys M-F2
e2e_wait_row 10 "40  599 599 001      1 DL    1 "
e2e_wait_row 9 " 40    1   1     1 "
e2e_row_has 10 " 20    2   2     2 "
e2e_row_has 14 " TOTAL     3     3 "
e2e_row_has 19 " SCORE          9  "
e2e_row_has 12 "DK2XY          20  599 599 003      1 DL    1 "
wait_file_field "$log" 1 $band "40 " "band moved"
wait_file_field "$log" 3 $mult "DL   " "multiplier kept on 20 m"
kill_and_restart BAND
e2e_row_has 9 " 40    1   1     1 "
e2e_row_has 10 " 20    2   2     2 "
e2e_row_has 19 " SCORE          9  "
e2e_pass "a band move keeps the country on the band it left, also after kill -9"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"

# Contact 1 becomes K1ZZ: K, OK and DL on 20 m with 3 + 1 + 1 points: 3 x 5 = 15.
log="$E2E_WORK/CALL.LOG"
three_contacts CALL
e2e_keys Up Up Up
wait_cursor_row 10
e2e_keys BSpace BSpace BSpace BSpace BSpace BSpace
e2e_type K1ZZ
e2e_keys Enter Enter Enter Enter
wait_cursor_row 11
e2e_wait_row 10 " 20    3   3     5 "
e2e_row_has 19 " SCORE         15  "
wait_file_field "$log" 1 $call K1ZZ "call of another country"
wait_file_field "$log" 3 $mult "DL   " "multiplier kept on 20 m"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"
e2e_start "$BUILD_DIR/zkv-logger" CALL
e2e_logger_to_entry
e2e_row_has 10 " 20    3   3     5 "
e2e_row_has 19 " SCORE         15  "
e2e_pass "a call of another country leaves the old country counted, also after a restart"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"
