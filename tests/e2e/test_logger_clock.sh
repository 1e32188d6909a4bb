#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The time typed into the GMT-DATE-PART window moves the logger's own clock,
# never the machine's: contacts follow it, and it survives a restart; a window
# confirmed unchanged after midnight leaves the new day standing.
source "$SOURCE_DIR/tests/e2e/lib.sh"

e2e_logger_contest

to_time_window() {
  e2e_wait_for "...any key..."
  e2e_keys Enter
  e2e_logger_past_help
}
field_at() {
  local len
  len=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
  dd if="$1" bs=1 skip=$(($2 + 1)) count="$len" 2>/dev/null
}

# Twelve hours away from the machine's UTC hour, so no minute change can hide it.
hour=$(( (10#$(date -u +%H) + 12) % 24 ))
set_to=$(printf '%02d%s' "$hour" "$(date -u +%M)")
e2e_start "$BUILD_DIR/zkv-logger" TEST
to_time_window
e2e_type "$set_to"
e2e_keys Enter Enter Enter
e2e_wait_gone "GMT-DATE-PART"
[ -f "$E2E_WORK/ZKVCLOCK.DAT" ] || e2e_fail "no ZKVCLOCK.DAT after the time was set"
e2e_type DL1AB
e2e_keys Space
e2e_type 1
e2e_keys Enter
e2e_wait_for "   2 "
logged=$(field_at "$E2E_WORK/TEST.LOG" 12)
e2e_expect_eq "${logged:0:2}" "$(printf '%02d' "$hour")" "hour of the contact"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"
e2e_pass "the contact has the logger's time"

e2e_start "$BUILD_DIR/zkv-logger" TEST
to_time_window
e2e_row 8 | grep -qF "TIME  :  $(printf '%02d' "$hour")" || e2e_fail "the offset did not survive the restart"
e2e_keys Escape
e2e_wait_gone "GMT-DATE-PART"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"
e2e_pass "the offset survives a restart"

# Opened at 23:59:50 on the logger's clock, confirmed with three Enters after
# midnight: the clock keeps the new day, and so does the next contact.
rm -f "$E2E_WORK/TEST.LOG"
start_ms=$(date -u +%s%3N)
target_ms=$(( $(date -u -d '2025-12-31 23:59:50' +%s) * 1000 ))
printf '%s\r\n' $((target_ms - start_ms)) >"$E2E_WORK/ZKVCLOCK.DAT"
cp "$E2E_WORK/ZKVCLOCK.DAT" "$E2E_TMP/clock_before"
e2e_start "$BUILD_DIR/zkv-logger" TEST
to_time_window
e2e_row 8 | grep -qF "TIME  :  2359" || e2e_fail "the window did not open before midnight"
e2e_row 9 | grep -qF "DATE  :  311225" || e2e_fail "the window shows another date"
# Midnight on the logger's clock is 10 s after start_ms; confirm 3 s later.
while [ "$(date -u +%s%3N)" -lt $((start_ms + 13000)) ]; do sleep 0.2; done
e2e_keys Enter Enter Enter
e2e_wait_gone "GMT-DATE-PART"
e2e_type DL1AB
e2e_keys Space
e2e_type 1
e2e_keys Enter
e2e_wait_for "   2 "
e2e_expect_eq "$(field_at "$E2E_WORK/TEST.LOG" 5)" "010126" "date of the contact after midnight"
cmp -s "$E2E_WORK/ZKVCLOCK.DAT" "$E2E_TMP/clock_before" || e2e_fail "the clock offset was changed"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"
e2e_pass "a window confirmed after midnight keeps the new day"
