#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A hundred contacts typed ahead in one burst of more than 500 keys (calls in
# mixed case with hyphens, the short way over Space and the long way over
# every field, member numbers, warnings that beep): every contact reaches the
# log file as typed, in order, and the member numbers reach the member file
# at quit.
source "$SOURCE_DIR/tests/e2e/lib.sh"

e2e_logger_contest
log="$E2E_WORK/TEST.LOG"
count=100

# The log file as one line per contact: number|call|reports|serial|member number.
log_lines() {
  perl -e '
    binmode STDIN;
    local $/ = \63;
    while (my $r = <STDIN>) {
      my @f = map { my ($at, $cap) = @$_; my $n = ord substr($r, $at, 1); substr($r, $at + 1, $n > $cap ? $cap : $n) }
        ([0, 4], [21, 14], [36, 3], [40, 3], [44, 4], [49, 4]);
      print join("|", $f[0], $f[1], "$f[2] $f[3]", $f[4], $f[5]), "\n";
    }' <"$log"
}
prefixes=(DL OK UA K JA W N DK)
letters=ABCDEFGHIJKLMNOPQRSTUVWXYZ

# The keys of every contact and, per contact, the call, serial and member
# number the log must hold.
burst=""
calls=() serials=() received=() members=()
for ((n = 1; n <= count; n++)); do
  call="${prefixes[n % 8]}$((n % 9 + 1))${letters:n % 26:1}${letters:n / 26:1}X"
  rr=599 member=""
  # Some contacts are warned about with a beep while the keys behind them wait:
  # a call without a digit, an unknown prefix, a duplicate of the first contact.
  case $n in
    25) call=QQQ ;;
    50) call=QQ9QQ ;;
    75) call=${calls[0]} ;;
  esac
  case $((n % 4)) in
    0) keys="$call $n"$'\r' ;;                                            # Space to the serial, Enter logs
    1) keys="${call,,} $n $((n + 1000))"$'\r' member=$((n + 1000)) ;;      # lower case, on to the member number
    2) keys="${call:0:2}-${call:2}"$'\r\r\r'"$n"$'\r' call="${call:0:2}/${call:2}" ;;  # through every field
    3) keys="$call"$'\t'"579"$'\r'"$n"$'\r' rr=579 ;;                     # Tab to the report received
  esac
  burst+=$keys
  calls+=("$call") serials+=("$(printf %03d "$n")") received+=("$rr") members+=("$member")
done
[ ${#burst} -gt 500 ] || e2e_fail "the burst holds only ${#burst} keys"

e2e_start env ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST
e2e_logger_to_entry

e2e_type "$burst"
for ((i = 0; i < 600; i++)); do
  [ "$(stat -c %s "$log" 2>/dev/null || echo 0)" -ge $((count * 63)) ] && break
  sleep 0.05
done
e2e_wait_for " $((count + 1)) " 5
e2e_expect_eq "$(stat -c %s "$log")" $((count * 63)) "TEST.LOG size after the burst"

expected=$(for ((n = 1; n <= count; n++)); do
  printf '%4d|%s|599 %s|%s|%s\n' "$n" "${calls[n - 1]}" "${received[n - 1]}" "${serials[n - 1]}" "${members[n - 1]}"
done)
check_log() {  # what
  local got
  got=$(log_lines)
  [ "$got" == "$expected" ] || { diff <(echo "$expected") <(echo "$got") >&2; e2e_fail "$1: the log differs from what was typed"; }
}
check_log "after the burst"
e2e_pass "$count contacts typed in one burst of ${#burst} keys are logged as typed"

# The last eight contacts stand in the log window, the entry line below them.
export LC_ALL=C.UTF-8
for ((n = count - 7; n <= count; n++)); do
  line=$(e2e_row $((n - count + 17)))
  e2e_expect_eq "${line:4:4} ${line:14:14}" "$(printf '%4d %-14s' "$n" "${calls[n - 1]}")" "log window line of contact $n"
done
line=$(e2e_row 18)
e2e_expect_eq "${line:4:4}" " $((count + 1))" "entry line"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of a confirmed quit"
check_log "after quit"
expected_members=""
for ((n = 1; n <= count; n++)); do
  [ -n "${members[n - 1]}" ] && expected_members+=$(printf '%-14s%s\r\n' "${calls[n - 1]}" "${members[n - 1]}")$'\n'
done
e2e_expect_eq "$(cat "$E2E_WORK/CALL_ZKV.DAT")" "${expected_members%$'\n'}" "member numbers learned"
e2e_pass "the log and the member file after quit"
