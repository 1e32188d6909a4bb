#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The keyer in the running logger with the practice keying device: the
# function-key messages with their macros, Escape, the F1 loop, the speed
# keys, and setups saved and loaded; without the hidden parameter nothing is keyed.
source "$SOURCE_DIR/tests/e2e/lib.sh"
source "$SOURCE_DIR/tests/e2e/keying_lib.sh"

keying_com1_contest "CQ TEST Q9ZZ Q9ZZ" "" "TU Q9ZZ" "Q9ZZ" "" "QRZ? Q9ZZ" "RST?" "?" "SRI QSO B4 " "%1 %2 %342" "" ""
practice="$E2E_WORK/PRACTICE.TXT"


# Reads the practice file's lines from line $1 on back as text, with the
# thresholds of 54 WPM (dot 3 steps, dash 11, spaces 5, 14 and 19 steps of 5 ms).
decode_from() { keying_decode "$practice" "$1" 35 47 86; }
lines() { [ -f "$practice" ] && wc -l < "$practice" || echo 0; }
# Waits until the practice file has not grown for half a second and ends key-up.
wait_sent() {
  local last=-1 now i
  for ((i = 0; i < 400; i++)); do
    now=$(lines)
    if [ "$now" == "$last" ] && tail -n1 "$practice" | grep -q ' UP$'; then return 0; fi
    last=$now
    sleep 0.5
  done
  e2e_fail "the practice file kept growing"
}
to_entry_line() { e2e_logger_to_entry; }

e2e_start env ZK_COM1=practice ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST ZYKB
to_entry_line
e2e_row_has 7 "PORT CW   :   COM1"
e2e_row_has 6 "CW SPEED  :  22 WPM"
e2e_keys C-Right
e2e_wait_for "CW SPEED  :  24 WPM"
# Each speed key empties the keyboard buffer: one key at a time.
for speed in 34 44 54; do
  e2e_keys C-PPage
  e2e_wait_for "CW SPEED  :  $speed WPM"
done
e2e_pass "speed keys in the header"

start=$(($(lines) + 1))
e2e_keys F1
wait_sent
e2e_expect_eq "$(decode_from "$start")" "CQ TEST Q9ZZ Q9ZZ" "F1 as keyed"
e2e_pass "F1"

e2e_type q1abc
start=$(($(lines) + 1))
e2e_keys F10
wait_sent
# %1 %2 %3 and the member number: the call, 5NN and contact 1 as TT1 followed by 42.
e2e_expect_eq "$(decode_from "$start")" "Q1ABC 5NN TT142" "F10 with its macros"
e2e_pass "F10 with the macros from the entry line"

e2e_keys F1
sleep 0.6
e2e_keys Escape
sleep 0.3
stopped=$(lines)
tail -n1 "$practice" | grep -q ' UP$' || e2e_fail "the key is not up after Escape"
sleep 1
e2e_expect_eq "$(lines)" "$stopped" "practice file lines after Escape"
e2e_pass "Escape stops at once"

# The call field still holds Q1ABC: empty it, then the loop with 1 s.
e2e_keys BSpace BSpace BSpace BSpace BSpace
e2e_type CQCQ1
e2e_keys Enter
e2e_wait_for "F1 LOOP   :  ON 1 sec."
start=$(($(lines) + 1))
sleep 6
e2e_type CQCQ
e2e_keys Enter
e2e_wait_for "F1 LOOP   :  OFF"
wait_sent
looped=$(decode_from "$start")
case "$looped" in
  "CQ TEST Q9ZZ Q9ZZ CQ TEST Q9ZZ Q9ZZ"*) ;;
  *) e2e_fail "the loop sent '$looped'" ;;
esac
# The pause between two calls: interval + 1 user ticks (19 / 18.21 s).
pause=$(keying_longest_pause "$practice" "$start")
[ "$pause" -ge 1000 ] && [ "$pause" -le 1200 ] || e2e_fail "pause between loop calls ${pause} ms"
e2e_pass "CQCQ repeats F1 with its pause (${pause} ms)"

e2e_keys C-d
e2e_wait_for "START SETUP SAVED -> DEFAULT.SET"
sed -n 1p "$E2E_WORK/DEFAULT.SET" | grep -q $'^54\r$' || e2e_fail "DEFAULT.SET speed line"
e2e_keys C-s
e2e_wait_for " SAVE SETUP "
e2e_type ab
e2e_keys Enter
e2e_wait_gone " SAVE SETUP "
[ -f "$E2E_WORK/AB.SET" ] || e2e_fail "no AB.SET"
e2e_keys C-Left
e2e_wait_for "CW SPEED  :  52 WPM"
e2e_keys C-l
e2e_wait_for " LOAD SETUP "
e2e_keys b Enter
e2e_wait_gone " LOAD SETUP "
e2e_row_has 8 "S E T U P :   DEFAULT.SET"
e2e_row_has 6 "CW SPEED  :  54 WPM"
e2e_keys C-Left
e2e_wait_for "CW SPEED  :  52 WPM"
e2e_keys C-l
e2e_wait_for " LOAD SETUP "
e2e_keys a Enter
e2e_wait_gone " LOAD SETUP "
e2e_row_has 8 "S E T U P :   AB.SET"
e2e_row_has 6 "CW SPEED  :  54 WPM"
e2e_pass "setups saved with Ctrl-D and Ctrl-S load back"

e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"
tail -n1 "$practice" | grep -q ' UP$' || e2e_fail "the key is not up after quit"
e2e_pass "quit with the key up"


# A crash in the middle of a message still leaves the key up.
for signal in SEGV ABRT; do
  e2e_start env ZK_COM1=practice ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST ZYKB
  to_entry_line
  e2e_keys F1
  keying_wait_key_down
  kill -"$signal" "$(e2e_program_pid)"
  code=$(e2e_wait_exit)
  [ "$code" -ne 0 ] || e2e_fail "SIG$signal ended with exit code 0"
  tail -n1 "$practice" | grep -q ' UP$' || e2e_fail "the key is not up after SIG$signal"
  e2e_pass "SIG$signal while the key is down leaves it up"
done

# A setup with text where a number belongs ends the run with the report, key up.
printf '22\r\nfast\r\nTRUE\r\nTRUE\r\n500\r\n 1.0000000000E+00\r\n600\r\nFALSE\r\n0\r\n' > "$E2E_WORK/BAD.SET"
e2e_start env ZK_COM1=practice ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST ZYKB
to_entry_line
e2e_keys F1
keying_wait_key_down
e2e_keys C-l
e2e_wait_for " LOAD SETUP "
e2e_wait_for "B.  BAD"  # AB, BAD, DEFAULT
e2e_keys b Enter
code=$(e2e_wait_exit)
e2e_expect_eq "$code" 1 "exit code of a bad setup"
e2e_wait_for "BAD.SET line 2"
tail -n1 "$practice" | grep -q ' UP$' || e2e_fail "the key is not up after the bad setup"
rm -f "$E2E_WORK/BAD.SET"
e2e_pass "a bad setup file ends the run with the key up"

# A keying device that cannot be opened is told on the last row of the
# information area, cut to it; the next key gives the row back, and the
# logger goes on.
e2e_start env ZK_COM1="$E2E_WORK/NO-SUCH-PORT" ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST ZYKB
to_entry_line
e2e_wait_for "NO-SUCH-PORT"
told="Keying off: $E2E_WORK/NO-SUCH-PORT: cannot open the serial port (No such file or directory)"
e2e_expect_eq "$(e2e_row 25 | cut -c1-61)" "$(printf ' %-60.60s' "$told")" "the device problem on row 25"
e2e_expect_eq "$(e2e_row 24 | cut -c1-4)" " 15 " "row 24 under the device problem"
e2e_row_has 7 "PORT CW   :   COM1"
e2e_keys F1
e2e_wait_gone "NO-SUCH-PORT"
e2e_expect_eq "$(e2e_row 25 | cut -c1-61)" "$(printf '%-61s' ' 10')" "row 25 after the next key"
e2e_type Q1ABC
e2e_keys Enter
e2e_wait_for "Q1ABC"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"
e2e_pass "a keying device that cannot be opened is told and the logger goes on"

# The terminal the logger runs in, by its own name or as /dev/tty, is never
# opened as a keying port (on a serial terminal DTR and RTS going down would
# hang up the operator): told like a port that cannot be opened.
for port in '$(tty)' /dev/tty; do
  e2e_start sh -c "ZK_COM1=$port ZK_SIDETONE=none exec \"\$0\" TEST ZYKB" "$BUILD_DIR/zkv-logger"
  to_entry_line
  e2e_wait_for "own terminal"
  [ "$port" == /dev/tty ] || port=$(e2e_tmux display -p -t "$E2E_TARGET" '#{pane_tty}')
  e2e_expect_eq "$(e2e_row 25 | cut -c1-61)" "$(printf ' %-60.60s' "Keying off: $port: is the program's own terminal")" \
    "the refusal of $port on row 25"
  e2e_logger_quit
done
e2e_pass "the logger's own terminal is refused as a keying port, by its name and as /dev/tty"

# Without the hidden parameter: nothing is opened, nothing keyed.
rm -f "$practice"
e2e_start env ZK_COM1=practice ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST
to_entry_line
e2e_row_has 7 "PORT CW   :   DISABLED"
e2e_keys F1
sleep 1
[ -f "$practice" ] && e2e_fail "a keying device was opened without the hidden parameter"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"
e2e_pass "without the hidden parameter nothing is keyed"
