#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SIGTSTP, SIGTTIN and SIGTTOU stop the logger as they stop any job of a
# shell, and so does Ctrl-Z typed at the logger (which holds the terminal
# raw, so the terminal sends no SIGTSTP itself): while a dash is being keyed
# with the practice device, the key goes
# up and the terminal is given back (line mode, echo, the shell's screen)
# before the logger stops. On SIGCONT the screen is drawn again as it was,
# the interrupted message is not taken up again, and the logger keys and
# quits as usual. The logger runs as a job of its own (tests/e2e/as_job.cpp):
# a program in the pane shell's own process group would never be stopped.
source "$SOURCE_DIR/tests/e2e/lib.sh"
source "$SOURCE_DIR/tests/e2e/keying_lib.sh"

keying_dash_contest "$E2E_WORK"
practice="$E2E_WORK/PRACTICE.TXT"
job_pid="$E2E_TMP/job_pid"

process_state() { awk '{ print $3 }' "/proc/$1/stat"; }
wait_state() {  # pid state what
  local i
  for ((i = 0; i < 200; i++)); do
    [ "$(process_state "$1")" == "$2" ] && return 0
    sleep 0.02
  done
  e2e_fail "$3: the logger's state is $(process_state "$1"), not $2"
}
# The screen without the clock, which goes on.
screen_without_clock() { e2e_screen | sed '1s/TIME - .*//'; }

for signal in TSTP TTIN TTOU Ctrl-Z; do
  what=SIG$signal
  [ "$signal" != Ctrl-Z ] || what=$signal
  rm -f "$practice" "$job_pid"
  e2e_start "$BUILD_DIR/tests/as_job" "$job_pid" \
    env ZK_COM1=practice ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST ZYKB
  e2e_logger_to_entry
  logger=$(cat "$job_pid")
  e2e_type Q1ABC
  shown=$(screen_without_clock)
  e2e_keys F1
  keying_wait_key_down

  if [ "$signal" == Ctrl-Z ]; then e2e_keys C-z; else kill -"$signal" "$logger"; fi
  wait_state "$logger" T "$what"
  keying_key_up_by_ending "$what, the logger stopped"
  e2e_screen | grep -qF "═" && e2e_fail "$what: the logger's screen stays while it is stopped"
  e2e_tty_cooked || e2e_fail "$what: the terminal is left raw while the logger is stopped"
  stopped_lines=$(wc -l <"$practice")
  sleep 0.5

  kill -CONT "$logger"
  wait_state "$logger" S "SIGCONT after $what"
  e2e_wait_for "ZEKAVONIKA"
  sleep 0.3
  e2e_expect_eq "$(screen_without_clock)" "$shown" "the screen after SIGCONT"
  e2e_tty_cooked && e2e_fail "SIGCONT after $what: the terminal is not taken back"
  sleep 1.5
  e2e_expect_eq "$(wc -l <"$practice")" "$stopped_lines" "practice file lines after SIGCONT (the message must not go on)"

  e2e_keys F1
  keying_wait_key_down
  e2e_keys Escape
  e2e_keys M-x
  e2e_wait_for "Are you sure"
  e2e_keys y
  e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code after $what and SIGCONT"
  tail -n1 "$practice" | grep -q ' UP$' || e2e_fail "$what: the key is not up after the quit"
  e2e_tty_cooked || e2e_fail "$what: the terminal is left raw after the quit"
  e2e_pass "$what: key up and the terminal given back before the stop, all redrawn and keying again after SIGCONT"
done
