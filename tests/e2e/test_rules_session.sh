#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A short contest in tmux that the rules score: duplicates by band and part
# with the worked-before panel, portable and prefixed calls, multipliers per
# band with their notice, the statistics panel, member numbers filled in and
# learned, and a cancelled contact handing its multiplier on; the log and the
# member file are checked byte for byte after the quit.
source "$SOURCE_DIR/tests/e2e/lib.sh"

cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$E2E_WORK/"
# A contest prepared before: the form is not shown.
{
  printf '%s\r\n' LA1ABC 0042 KARI "GATA 1" HYTTA SOSB 888
  for i in $(seq 12); do printf 'MSG%s\r\n' "$i"; done
  printf '0\r\n'
} >"$E2E_WORK/RULES.PAR"
# Members: a comment, a lower-case line and a later line for the same call.
printf '%s\r\n' "; club members" "dl1abc        0123" "OK1XX         0001" "DL1ABC        0456" \
  >"$E2E_WORK/CALL_ZKV.DAT"

# Screen columns are characters: the frame and the blocks are several bytes each.
export LC_ALL=C.UTF-8
# Colour of a cell as "fg bg" (ANSI numbers: 9 light red, 15 white, 2 green, 4 blue).
colour_at() {  # row col
  e2e_cell "$1" "$2" | sed -E 's/^fg=([-0-9]+) bg=([-0-9]+).*/\1 \2/'
}
wait_cells() {  # row from to text: until those columns of the row show the text
  local i
  for ((i = 0; i < 200; i++)); do
    [ "$(e2e_cells "$1" "$2" "$3")" == "$4" ] && return 0
    sleep 0.05
  done
  e2e_fail "columns $2-$3 of row $1 never showed '$4'"
}
log_it() {  # row serial: the serial received, Enter logs, the next line gets its number
  e2e_type "$2"
  e2e_keys Enter
  wait_cells $(($1 + 1)) 5 8 "$(printf '%4d' $(($1 - 8)))"
}
byte_at() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }
field_at() {  # file offset: the text of a length-prefixed field
  dd if="$1" bs=1 skip=$(($2 + 1)) count="$(byte_at "$1" "$2")" 2>/dev/null
}

e2e_start "$BUILD_DIR/zkv-logger" RULES
e2e_wait_for "...any key..."
e2e_keys Enter
e2e_wait_for "H E L P"
e2e_keys Escape
e2e_wait_for "PART  :  1"
e2e_keys Enter Enter Enter
e2e_wait_gone "GMT-DATE-PART"
e2e_row_has 24 " 15 "
e2e_row_has 16 "DBASE SIZE     3"

# Contact 1 on 20 m, part 1: no duplicate check and no notice for the first.
e2e_enter_call 10 dl1abc
log_it 10 1
e2e_row_has 10 "   1 "
e2e_row_has 10 "DL1ABC         20  599 599 001      1 DL    1"

# The same station again on 20 m in part 1: the earlier contact light red on
# the 20 m line of the panel, the call and blocks light red on the entry line,
# no member number looked up, 0 points.
e2e_enter_call 11 dl1abc
e2e_row_has 23 " 20     1  "
e2e_row_has 23 " DL1ABC 599 599001  1 DL    (1)"
e2e_expect_eq "$(colour_at 23 9)" "9 4" "colour of the earlier contact in the panel"
e2e_expect_eq "$(e2e_cells 11 15 26)" "DL1ABC █████" "duplicate mark"
e2e_expect_eq "$(colour_at 11 15)" "9 2" "colour of the duplicate mark"
e2e_expect_eq "$(colour_at 11 25)" "9 2" "colour of the last block"
e2e_expect_eq "$(e2e_cells 11 46 51)" "     0" "member number and points of the duplicate"
log_it 11 2
e2e_pass "a duplicate on 20 m in part 1"

# A portable suffix is the same station; a prefix with "/" before the call is not.
e2e_enter_call 12 dl1abc/p
e2e_expect_eq "$(e2e_cells 12 15 26)" "DL1ABC/P ███" "duplicate mark of the portable call"
e2e_expect_eq "$(e2e_cells 12 51 51)" "0" "points of the portable call"
log_it 12 3
e2e_enter_call 13 ok/dl1abc
e2e_expect_eq "$(e2e_cells 13 15 26)" "OK/DL1ABC   " "no mark for the prefixed call"
e2e_row 23 | grep -qF "DL1ABC" && e2e_fail "the prefixed call is shown as worked before"
e2e_wait_row 20 "   OK   new multipl. on 20 "
log_it 13 4
e2e_pass "portable suffix and prefix"

# A second DL station on 20 m brings no multiplier; a typed member number is learned.
e2e_enter_call 14 dk2xy
e2e_keys Space
e2e_type 77
e2e_keys Enter
wait_cells 15 5 8 "   6"
e2e_row 20 | grep -qF "new multipl." && e2e_fail "a second DL station on 20 m announced as a multiplier"
e2e_row_has 14 "DK2XY          20  599 599     77   1       1"

# Contest part 2: the same station on 20 m is no duplicate; its member number comes
# from the last matching line of the member file.
e2e_keys M-2
wait_cells 15 59 59 2
e2e_enter_call 15 dl1abc
e2e_row_has 23 " 20     3  "
e2e_expect_eq "$(colour_at 23 9)" "15 4" "colour of a contact worked in the other part"
e2e_expect_eq "$(e2e_cells 15 15 26)" "DL1ABC      " "no mark in part 2"
e2e_expect_eq "$(e2e_cells 15 46 51)" "0456 1" "member number and points in part 2"
log_it 15 5

# 40 m: the first DL station there is a multiplier, with the notice; the
# panel's 20 m line shows the last earlier contact on 20 m.
e2e_keys M-F2
wait_cells 16 30 32 "40 "
e2e_enter_call 16 dl1abc
e2e_wait_row 20 "   DL   new multipl. on 40 "
# Contact 6 is now the last one on 20 m; its line is shorter than that of
# contact 3 it replaces, and nothing of the longer line stays behind.
[[ "$(e2e_cells 23 6 61)" =~ ^\ +6\ \ .*\ DL1ABC\ 599\ 599005\ 0456\ 1\ \ \(2\)\ +$ ]] ||
  e2e_fail "the 20 m line of the panel: '$(e2e_cells 23 6 61)'"
e2e_expect_eq "$(e2e_cells 16 15 26)" "DL1ABC      " "no mark on 40 m"
log_it 16 6
e2e_row_has 16 "DL1ABC         40  599 599 006 0456 1 DL    2"
e2e_pass "part 2 and 40 m are no duplicates; DL new on 40 m"

# The statistics panel: per band contacts, multipliers and points, totals, score.
e2e_row_has 9 " 40    1   1     1 "
e2e_row_has 10 " 20    6   2     4 "
e2e_row_has 14 " TOTAL     3     5 "
e2e_row_has 16 " DBASE SIZE     4  "
e2e_row_has 17 " #QSO/hour      7  "
e2e_row_has 19 " SCORE         15  "
e2e_expect_eq "$(colour_at 9 63)" "15 3" "the current band's line highlighted"
e2e_expect_eq "$(colour_at 10 63)" "15 6" "another band's line"
e2e_pass "statistics panel"

# Cancelling the first DL contact on 20 m: the duplicate after it takes the
# multiplier over, the multipliers of 20 m stay, the cancelled contact counts
# no more, the points follow.
e2e_keys C-Home
e2e_wait_cursor 20,9  # behind the call of contact 1
e2e_keys M-w
e2e_wait_row 10 "   ■■■■ "
e2e_row_has 10 " 20    5   2     3 "
e2e_row_has 14 " TOTAL     3     4 "
e2e_row_has 19 " SCORE         12  "
e2e_keys C-End
e2e_keys M-x
e2e_wait_for "Are you sure ?  (Y/N)"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"

log="$E2E_WORK/RULES.LOG"
e2e_expect_eq "$(stat -c %s "$log")" $((7 * 63)) "size of the log"
e2e_expect_eq "$(od -An -tx1 -N5 "$log" | tr -d ' ')" "04fefefefe" "the cancelled record's number"
e2e_expect_eq "$(byte_at "$log" 61)" 0 "points of the cancelled contact"
e2e_expect_eq "$(byte_at "$log" 54)" 0 "multiplier of the cancelled contact"
e2e_expect_eq "$(field_at "$log" $((63 + 54)))" "DL   " "the multiplier handed to contact 2"
e2e_expect_eq "$(byte_at "$log" $((63 + 61)))" 0 "points of the duplicate"
e2e_expect_eq "$(field_at "$log" $((2 * 63 + 21)))" "DL1ABC/P" "call of contact 3"
e2e_expect_eq "$(byte_at "$log" $((2 * 63 + 61)))" 0 "points of the portable duplicate"
e2e_expect_eq "$(field_at "$log" $((4 * 63 + 54)))" "" "no multiplier for the second DL on 20 m"
e2e_expect_eq "$(field_at "$log" $((5 * 63 + 54)))" "" "no multiplier for DL on 20 m in part 2"
e2e_expect_eq "$(field_at "$log" $((6 * 63 + 54)))" "DL   " "multiplier of the first DL on 40 m"
e2e_expect_eq "$(byte_at "$log" $((6 * 63 + 62)))" 2 "part of the last contact"
e2e_pass "the log after the quit"

expected=$(printf '%s\r\n' "DL1ABC        0123" "OK1XX         0001" "DL1ABC        0456" "DK2XY         77" | od -An -tx1)
e2e_expect_eq "$(od -An -tx1 "$E2E_WORK/CALL_ZKV.DAT")" "$expected" "member file after the quit"
e2e_pass "the member file gains the learned line and loses its comment"
