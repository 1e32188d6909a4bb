#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Winkeyer (the fake one) that is nearly full, broken in on with the paddle,
# silent, unplugged and plugged back, changed away from, and ended by signals:
# the logger waits for room, stops as on Escape, tells one notice and keys
# off, opens it again when the port is chosen, and closes host mode whenever
# it leaves it.
source "$SOURCE_DIR/tests/e2e/lib.sh"
source "$SOURCE_DIR/tests/e2e/keying_lib.sh"

keying_com1_contest "CQ TEST Q9ZZ" "" "TU" "" "" "" "" "" "" "" "" "5NN 5NN 5NN 5NN 5NN 5NN"
printf '%s\r\n' 40 0 TRUE TRUE 500 " 1.0000000000E+00" 600 FALSE 60 >"$E2E_WORK/DEFAULT.SET"
port="$E2E_WORK/WK"

start_logger() {  # [argument...]
  e2e_start env ZK_COM1="winkeyer:$port" ZK_COM2=practice ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST "$@"
  e2e_logger_to_entry
}
wait_key_down() {
  local i
  for ((i = 0; i < 300; i++)); do
    grep -E ' (DOWN|UP)$' "$keyed" | tail -n1 | grep -q ' DOWN$' && return 0
    sleep 0.01
  done
  e2e_fail "the Winkeyer never keyed"
}
port_command() {  # COMn, header text
  e2e_type "$1"
  e2e_keys Enter
  e2e_wait_row 7 "PORT CW   :   $2"
}
# The notice as row 25 shows it, cut to the row (the test's path is long).
notice_row() { printf ' %-60.60s' "Keying off: $port: $1"; }

# A WK3 with room for 9 bytes: the logger stops while it says it is nearly full.
keying_winkeyer_start --version 31 --buffer 9
start_logger ZYKB
e2e_row_has 7 "PORT CW   :   COM1 WK3"
e2e_expect_eq "$(keying_keyed_for F12)" "5NN 5NN 5NN 5NN 5NN 5NN" "F12 through a small buffer"
grep -q '^# nearly full$' "$keyed" || e2e_fail "the buffer never got nearly full"
grep -q '^# overflow$' "$keyed" && e2e_fail "the logger sent into a full buffer"
e2e_pass "the logger stops feeding while the Winkeyer says its buffer is nearly full"

# The paddle touched in the middle of F1: nothing of the rest is keyed
# after it, and the next message goes out whole.
e2e_keys F1
wait_key_down
sleep 0.5
kill -USR1 "$winkeyer_pid"
sleep 1.5
keying_keyed_sent
after=$(sed -n '/^# break-in$/,$p' "$keyed")
[ -n "$after" ] || e2e_fail "no break-in"
e2e_expect_eq "$(grep -c ' DOWN$' <<<"$after")" 0 "key-downs after the break-in"
e2e_expect_eq "$(keying_keyed_for F1)" "CQ TEST Q9ZZ" "F1 after the break-in"
e2e_pass "paddle break-in stops the message as Escape does; the next one goes out whole"

# Silent in the middle of F1: one notice within two seconds, keying off; back
# again, the port command opens it again.
e2e_keys F1
wait_key_down
kill -USR2 "$winkeyer_pid"
e2e_wait_for "Keying off: " 3
e2e_expect_eq "$(e2e_row 25 | cut -c1-61)" "$(notice_row "the Winkeyer stopped answering")" "the notice on row 25"
e2e_expect_eq "$(e2e_screen | grep -c "Keying off: ")" 1 "notices shown"
# Chosen again while still silent: the opening waits a second and fails.
port_command COM1 "COM1    "
e2e_wait_row 25 "$(notice_row "no Winkeyer answers on this port")"
kill -USR2 "$winkeyer_pid"
keying_keyed_ends "# back" "the fake did not come back"
port_command COM1 "COM1 WK3"
e2e_expect_eq "$(grep -c '^# host open 31$' "$keyed")" 2 "host opens"
e2e_expect_eq "$(keying_keyed_for F1)" "CQ TEST Q9ZZ" "F1 after coming back"
e2e_pass "a silent Winkeyer gives one notice and keying off; choosing the port again works once it answers"

# Unplugged in the middle of F1, plugged back (a new one on the same path).
e2e_keys F1
wait_key_down
keying_winkeyer_unplug
e2e_wait_for "Keying off: " 3
e2e_expect_eq "$(e2e_row 25 | cut -c1-61)" "$(notice_row "the Winkeyer hung up (unplugged?)")" "the notice on row 25"
keying_winkeyer_start
port_command COM1 "COM1 WK2"
e2e_expect_eq "$(keying_keyed_for F1)" "CQ TEST Q9ZZ" "F1 after plugging back"
e2e_pass "an unplugged Winkeyer gives its notice; plugged back and chosen again it keys"

# Another port closes host mode; choosing COM1 again opens it.
port_command COM2 "COM2    "
keying_keyed_ends "# host close" "COM2 left host mode open"
port_command COM1 "COM1 WK2"
keying_keyed_ends "# speed 40" "COM1 did not open host mode again"
e2e_pass "changing the port closes host mode, changing back opens it"

# SIGTERM ends the logger as a confirmed quit: host mode closed.
kill -TERM "$(e2e_program_pid)"
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code after SIGTERM"
keying_keyed_ends "# host close" "SIGTERM left host mode open"
e2e_pass "SIGTERM closes host mode"

# A crash in the middle of a message: the buffer cleared, host mode closed.
start_logger ZYKB
e2e_keys F1
wait_key_down
kill -SEGV "$(e2e_program_pid)"
code=$(e2e_wait_exit)
[ "$code" -ne 0 ] || e2e_fail "SIGSEGV ended with exit code 0"
keying_keyed_ends "# host close" "SIGSEGV left host mode open"
# The clear puts the key up at once (when an element was under way).
ending=$(tail -n3 "$keyed" | sed -n '/^# clear$/,$p' | sed -E 's/^[0-9.]+ UP$/UP/' | tr '\n' ' ')
case "$ending" in
  "# clear # host close " | "# clear UP # host close ") ;;
  *) e2e_fail "after SIGSEGV: $(tail -n3 "$keyed" | tr '\n' ' ')" ;;
esac
e2e_pass "a crash while keying clears the Winkeyer and closes host mode"

# Without the hidden parameter the Winkeyer is not opened.
opened=$(grep -c '^# host open' "$keyed")
start_logger
e2e_row_has 7 "PORT CW   :   DISABLED"
e2e_keys F1
sleep 0.5
e2e_logger_quit
e2e_expect_eq "$(grep -c '^# host open' "$keyed")" "$opened" "host opens without the hidden parameter"
e2e_pass "without the hidden parameter the Winkeyer is left alone"
