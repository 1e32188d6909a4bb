#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The duplicate rule as an operator meets it: a portable suffix makes a
# duplicate whatever the call's length (K1A/MM of K1A as OK1ABC/MM of
# OK1ABC); a cancelled contact makes nothing a duplicate, and the rate chart
# leaves it out.
source "$SOURCE_DIR/tests/e2e/lib.sh"
export LC_ALL=C.UTF-8

e2e_logger_contest
log_it() {  # row serial
  local before i
  before=$(stat -c %s "$E2E_WORK/TEST.LOG" 2>/dev/null || echo 0)
  e2e_type "$2"
  e2e_keys Enter
  for ((i = 0; i < 200; i++)); do
    [ "$(stat -c %s "$E2E_WORK/TEST.LOG")" -gt "$before" ] && return 0
    sleep 0.05
  done
  e2e_fail "the contact on row $1 was not logged"
}
points_of() { od -An -tu1 -j $((($1 - 1) * 63 + 61)) -N1 "$E2E_WORK/TEST.LOG" | tr -d ' '; }

e2e_start "$BUILD_DIR/zkv-logger" TEST
e2e_logger_to_entry

# Each portable suffix behind a three-letter call, as behind a six-letter one.
e2e_enter_call 10 k1a
log_it 10 1
e2e_enter_call 11 ok1abc
log_it 11 2
row=12
for call in K1A/MM OK1ABC/MM K1A/AM K1A/A K1A/B K1A/QRP; do
  e2e_enter_call $row "$call"
  mark=$(e2e_cells $row 15 26)
  [[ "$mark" == "$call "* && "$mark" == *█ ]] || e2e_fail "no duplicate mark for $call: '$mark'"
  log_it $row $row
  e2e_expect_eq "$(points_of $((row - 9)))" 0 "points of $call"
  row=$((row + 1))
done
e2e_pass "K1A/MM, /AM, /A, /B and /QRP are duplicates of K1A as OK1ABC/MM is of OK1ABC"

# Cancel contact 2 (OK1ABC): on the entry line of contact 2, Alt-W.
e2e_keys C-Home
e2e_wait_cursor 17,9  # behind the call of contact 1, K1A
e2e_keys Down
e2e_wait_for "OK1ABC"
sleep 0.2
e2e_keys M-w
e2e_wait_row 11 "   ■■■■ "
# Cancelled, then OK1ABC/MM (contact 4) is the only OK1ABC on 20 m; it is the
# new contact's earlier one and makes it a duplicate. Cancel it too.
for ((i = 0; i < 2; i++)); do e2e_keys Down; done
sleep 0.2
e2e_keys M-w
e2e_wait_row 13 "   ■■■■ "
e2e_keys C-End
sleep 0.3
e2e_enter_call 18 ok1abc
e2e_expect_eq "$(e2e_cells 18 15 26)" "OK1ABC      " "mark of OK1ABC after both earlier ones were cancelled"
e2e_row 22 | grep -qF "OK1ABC" && e2e_fail "a cancelled contact shown as worked before on 20 m"
log_it 18 9
e2e_expect_eq "$(points_of 9)" 1 "points of OK1ABC after the cancels"
e2e_pass "a cancelled contact makes nothing a duplicate"

# The rate chart: 9 logged, 2 cancelled: 7 counted, over whatever hours they took.
e2e_type qso/h
e2e_keys Enter
e2e_wait_for "QSOs in HOUR"
total=0
for ((h = 0; h < 24; h++)); do
  for ((r = 2; r <= 23; r++)); do
    n=$(e2e_cells $r $((3 * h + 4)) $((3 * h + 5)) | tr -d ' ')
    if [[ "$n" =~ ^[0-9]+$ ]]; then
      total=$((total + n))
      break
    fi
  done
done
e2e_expect_eq "$total" 7 "contacts the rate chart counts"
e2e_keys Escape
e2e_wait_gone "QSOs in HOUR"
e2e_pass "the rate chart leaves the cancelled contacts out"

e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"
