#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Keying through a Winkeyer (the fake one on a pseudo-terminal): every kind of
# message goes to it as text at the logger's speed, a speed mark as its
# buffered speed change, Escape clears its buffer in the middle of a
# character, the F1 loop keeps its pause, and quitting closes host mode.
source "$SOURCE_DIR/tests/e2e/lib.sh"
source "$SOURCE_DIR/tests/e2e/keying_lib.sh"

# F4 has a speed mark in the middle, F11 is long dashes.
keying_com1_contest "CQ TEST Q9ZZ" "" "TU Q9ZZ" "TEST +Q9ZZ- TEST" "" "QRZ?" "RST?" "?" "SRI QSO B4" "%1 %2 %342" \
  "TTTTTTTTTT" "5NN 5NN 5NN 5NN"
# 40 WPM, acceleration 10.
printf '%s\r\n' 40 10 TRUE TRUE 500 " 1.0000000000E+00" 600 FALSE 60 >"$E2E_WORK/DEFAULT.SET"

keying_winkeyer_start
e2e_start env ZK_COM1="winkeyer:$E2E_WORK/WK" ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST ZYKB
e2e_logger_to_entry
e2e_row_has 7 "PORT CW   :   COM1 WK2"
grep -q '^# host open 23$' "$keyed" || e2e_fail "no host open: $(cat "$keyed")"
e2e_pass "COM1 opens the Winkeyer in host mode at start-up and the header names it"

start=$(($(keying_keyed_lines) + 1))
e2e_expect_eq "$(keying_keyed_for F1)" "CQ TEST Q9ZZ" "F1 as keyed"
# 40 WPM: dots of 30 ms, dashes of 90.
e2e_expect_eq "$(keying_downs "$keyed" "$start" | tr ' ' '\n' | sort -u | tr '\n' ' ')" "30 90 " "F1's elements"
grep -q '^# speed 40$' "$keyed" || e2e_fail "the speed was not set"
e2e_pass "F1 goes to the Winkeyer as text at the logger's speed"

e2e_type q1abc
e2e_expect_eq "$(keying_keyed_for F10)" "Q1ABC 5NN TT142" "F10 with its macros"
e2e_pass "a message's macros are expanded before it goes to the Winkeyer"

start=$(($(keying_keyed_lines) + 1))
e2e_expect_eq "$(keying_keyed_for F4)" "TEST Q9ZZ TEST" "F4 as keyed"
# TEST at 40 WPM, Q9ZZ at 40 + 10, TEST at 40 again.
test40="90 30 30 30 30 90"
q9zz50="72 72 24 72 72 72 72 72 24 72 72 24 24 72 72 24 24"
e2e_expect_eq "$(keying_downs "$keyed" "$start")" "$test40 $q9zz50 $test40" "F4's elements"
e2e_pass "a speed mark in the middle of a message is the Winkeyer's buffered speed change"

# Escape while a dash of 10 WPM (360 ms) is keyed. Each speed key empties
# the keyboard buffer: one key at a time.
for speed in 30 20 10; do
  e2e_keys C-NPage
  e2e_wait_for "CW SPEED  :  $speed WPM"
done
keying_keyed_ends "# speed 10" "the speed keys did not reach the Winkeyer"
e2e_keys F11
for ((i = 0; i < 200; i++)); do
  grep -E ' (DOWN|UP)$' "$keyed" | tail -n1 | grep -q ' DOWN$' && break
  sleep 0.01
done
sleep 0.1
e2e_keys Escape
for ((i = 0; i < 250; i++)); do
  tail -n2 "$keyed" | grep -q '^# clear$' && break
  sleep 0.02
done
tail -n2 "$keyed" | grep -q '^# clear$' || e2e_fail "Escape did not clear the buffer: $(tail -n3 "$keyed")"
sleep 0.2  # the key-up the clear writes
stopped=$(keying_keyed_lines)
down_ms=$(grep -E ' (DOWN|UP)$' "$keyed" | tail -n2 | awk '$2 == "DOWN" { d = $1 } $2 == "UP" { printf "%d", ($1 - d) * 1000 }')
[ -n "$down_ms" ] && ((down_ms < 300)) || e2e_fail "the dash was keyed to its end (${down_ms} ms)"
sleep 1
e2e_expect_eq "$(keying_keyed_lines)" "$stopped" "lines after Escape"
e2e_pass "Escape in the middle of a dash clears the Winkeyer's buffer at once (key down ${down_ms} ms)"
for speed in 20 30 40; do
  e2e_keys C-PPage
  e2e_wait_for "CW SPEED  :  $speed WPM"
done

# The loop with 1 s: from the end of one call to the start of the next,
# interval + 1 user ticks (19 / 18.21 s).
e2e_keys BSpace BSpace BSpace BSpace BSpace
e2e_type CQCQ1
e2e_keys Enter
e2e_wait_for "F1 LOOP   :  ON 1 sec."
start=$(($(keying_keyed_lines) + 1))
sleep 7
e2e_type CQCQ
e2e_keys Enter
e2e_wait_for "F1 LOOP   :  OFF"
keying_keyed_sent
looped=$(keying_keyed_from "$start")
case "$looped" in
  "CQ TEST Q9ZZ CQ TEST Q9ZZ"*) ;;
  *) e2e_fail "the loop sent '$looped'" ;;
esac
pause=$(keying_longest_pause "$keyed" "$start")
((pause >= 1000 && pause <= 1200)) || e2e_fail "pause between loop calls ${pause} ms"
e2e_pass "CQCQ repeats F1 through the Winkeyer with its pause (${pause} ms)"

e2e_keys M-k
e2e_wait_for "CW = KEYBOARD"
start=$(($(keying_keyed_lines) + 1))
e2e_type "test"
sleep 0.3
keying_keyed_sent
e2e_keys M-k
e2e_wait_gone "CW = KEYBOARD"
e2e_expect_eq "$(keying_keyed_from "$start")" "TEST" "keyboard sending"
e2e_pass "keyboard sending goes to the Winkeyer"

# Logged with '+': the thank-you; the same call again while F12 is sent: the
# rest of F12 is cleared and the duplicate answer goes out.
e2e_type Q2XYZ
e2e_keys Space
e2e_type 12
e2e_expect_eq "$(keying_keyed_for +)" "TU Q9ZZ" "the thank-you"
e2e_wait_for "Q2XYZ"
e2e_pass "logging with + sends the thank-you through the Winkeyer"
e2e_keys F12
sleep 0.4
start=$(($(keying_keyed_lines) + 1))
e2e_type Q2XYZ
e2e_keys Enter
sleep 0.3
keying_keyed_sent
answer=$(tail -n +"$start" "$keyed")
after_clear=$(($(grep -n '^# clear$' <<<"$answer" | tail -n1 | cut -d: -f1) + start))
e2e_expect_eq "$(keying_keyed_from "$after_clear")" "EEE SRI QSO B4" "the duplicate answer"
e2e_pass "a duplicate while F12 is sent clears it and sends the duplicate answer"

e2e_keys Escape
e2e_logger_quit
keying_keyed_ends "# host close" "quit left host mode open"
e2e_pass "quit closes host mode"
