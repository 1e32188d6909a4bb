#!/usr/bin/env bash
# The time typed into the GMT-DATE-PART window moves the logger's own clock,
# never the machine's: contacts follow it, and it survives a restart.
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
