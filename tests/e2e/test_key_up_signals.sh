#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every signal number 1 to 64 whose default action ends a program, sent to
# the logger from outside while a dash is being keyed with the practice
# device: the key goes up at once and the terminal is given back, line mode
# and echo included. SIGINT, SIGTERM and SIGHUP end it as a confirmed quit
# (exit code 0); every other one ends it by that signal (128 + its number).
# Signals that end nothing here go by with the logger keying on: SIGXFSZ (the
# logger ignores it, so that a write past the file-size limit fails and is
# reported) and 33, which the C library takes for itself. SIGKILL and SIGSTOP
# cannot be caught; the stop signals are tried in test_key_up_stops.sh.
source "$SOURCE_DIR/tests/e2e/lib.sh"
source "$SOURCE_DIR/tests/e2e/keying_lib.sh"

keying_dash_contest "$E2E_WORK"
practice="$E2E_WORK/PRACTICE.TXT"

start_keying() {  # the logger at its entry line, F1 sent, the key down now
  e2e_start env ZK_COM1=practice ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST ZYKB
  e2e_logger_to_entry
  e2e_keys F1
  keying_wait_key_down
}
terminal_given_back() {  # what
  e2e_screen | grep -qF "═" && e2e_fail "$1: the logger's screen is left"
  e2e_tty_cooked || e2e_fail "$1: the terminal is left without line mode and echo"
}

ended=()
went_on=()
for ((n = 1; n <= 64; n++)); do
  case $n in
    9 | 19) continue ;;                    # SIGKILL, SIGSTOP
    17 | 18 | 23 | 28) continue ;;         # SIGCHLD, SIGCONT, SIGURG, SIGWINCH: ignored by default
    20 | 21 | 22) continue ;;              # SIGTSTP, SIGTTIN, SIGTTOU stop the logger
    25 | 33) went_on+=("$n"); continue ;;
  esac
  case $n in
    1 | 2 | 15) want=0 ;;                  # SIGHUP, SIGINT, SIGTERM: a confirmed quit
    *) want=$((128 + n)) ;;
  esac
  start_keying
  kill -"$n" "$(e2e_program_pid)"
  e2e_expect_eq "$(e2e_wait_exit)" "$want" "exit code after signal $n while keying"
  keying_key_up_by_ending "signal $n while keying"
  terminal_given_back "signal $n while keying"
  ended+=("$n")
done
e2e_pass "signals ${ended[*]} in the middle of a dash put the key up and give the terminal back"

# The signals that end nothing here: the message goes on, the logger quits as usual.
start_keying
for n in "${went_on[@]}"; do kill -"$n" "$(e2e_program_pid)"; done
sleep 0.3
[ -s "$E2E_TMP/exit_code" ] && e2e_fail "signal ${went_on[*]} ended the logger"
lines=$(wc -l <"$practice")
sleep 1.5
(($(wc -l <"$practice") > lines)) || e2e_fail "the message stopped after signal ${went_on[*]}"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of the quit after signal ${went_on[*]}"
tail -n1 "$practice" | grep -q ' UP$' || e2e_fail "the key is not up after the quit"
e2e_pass "signals ${went_on[*]} leave the logger keying on"
