#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SIGTSTP, SIGTTIN and SIGTTOU stop the logger as they stop any job of a
# shell, and so does Ctrl-Z typed at the logger (which holds the terminal
# raw, so the terminal sends no SIGTSTP itself): while a dash is being keyed
# with the practice device, the key goes up and the terminal is given back
# (line mode, echo, the shell's screen) before the logger stops. On SIGCONT
# the screen is drawn again as it was, the interrupted message is not taken
# up again, and the logger keys and quits as usual. The logger runs as a job
# of its own (tests/e2e/as_job.cpp): a program in the pane shell's own
# process group would never be stopped. Then the stalls nobody can catch,
# SIGSTOP and a machine paused by the cgroup freezer: the element being
# keyed lasts through them, and no burst of ticks follows.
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

# A logger keying into the practice file, at the entry line; $logger is its pid.
start_keying_logger() {
  rm -f "$practice"
  e2e_start env ZK_COM1=practice ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST ZYKB
  e2e_logger_to_entry
  logger=$(e2e_program_pid)
}

# SIGSTOP, which no program can catch, in the middle of a dash, for 1.5 s:
# the line stays down until SIGCONT, and the practice file says so: the dash
# ends after the stop, never on a time from before it, and no burst of
# ticks follows (the message ends, as after any stop). The next message keys
# its dashes alike again.
start_keying_logger
e2e_type Q1ABC
e2e_keys F1
keying_wait_key_down
kill -STOP "$logger"
wait_state "$logger" T "SIGSTOP"
sleep 1.5
kill -CONT "$logger"
for ((i = 0; i < 200; i++)); do
  tail -n1 "$practice" | grep -q ' UP$' && break
  sleep 0.01
done
held=$(tail -n2 "$practice" | awk 'NR == 1 && $2 == "DOWN" { down = $1 } NR == 2 && $2 == "UP" && down != "" {
  printf "%d", ($1 - down) * 1000 }')
[ -n "$held" ] || e2e_fail "SIGSTOP: the practice file does not end in DOWN, UP: $(tail -n2 "$practice" | tr '\n' ' ')"
((held >= 1500)) || e2e_fail "SIGSTOP: the dash ends ${held} ms after it began, before the stop was over"
stopped_lines=$(wc -l <"$practice")
sleep 1
e2e_expect_eq "$(wc -l <"$practice")" "$stopped_lines" "practice file lines after SIGCONT (the message must not go on)"

e2e_keys F1
dashes() {  # the lengths in ms of the dashes the next message has keyed
  tail -n +"$((stopped_lines + 1))" "$practice" | awk '$2 == "DOWN" { down = $1 }
    $2 == "UP" && down != "" { printf "%d\n", ($1 - down) * 1000; down = "" }'
}
for ((i = 0; i < 500; i++)); do
  [ "$(dashes | wc -l)" -ge 3 ] && break
  sleep 0.01
done
read -r shortest longest < <(dashes | head -n 3 | sort -n | awk 'NR == 1 { s = $1 } END { print s, $1 }')
((shortest > 200 && longest - shortest <= 20)) ||
  e2e_fail "the dashes after SIGSTOP and SIGCONT differ: $(dashes | head -n 3 | tr '\n' ' ')ms"
e2e_keys Escape
e2e_logger_quit
e2e_pass "SIGSTOP: the dash lasts through the stop, no burst follows, and the next message keys its dashes alike"

# A paused machine, which no signal tells of: the logger frozen for 1.5 s in
# the middle of a message by the cgroup freezer (as a virtual machine is
# paused). The message goes on after the thaw: the dash being keyed lasts
# through the pause, no burst keys what the pause took, and every later dash
# keeps its length.
freezer=/sys/fs/cgroup/freezer
if [ ! -w "$freezer" ] || ! mkdir "$freezer/zkv-e2e-$$" 2>/dev/null; then
  echo "SKIP a paused machine: no cgroup freezer can be made here"
  exit 0
fi
group="$freezer/zkv-e2e-$$"
unfreeze() {
  echo THAWED >"$group/freezer.state" 2>/dev/null || true
  while read -r task; do echo "$task" >"$freezer/tasks" 2>/dev/null || true; done <"$group/tasks"
  rmdir "$group" 2>/dev/null || true
}
trap 'unfreeze; e2e_cleanup' EXIT
start_keying_logger
e2e_keys F1
for ((i = 0; i < 300; i++)); do
  [ "$(grep -c ' DOWN$' "$practice")" -ge 2 ] && break  # the second dash is being keyed
  sleep 0.01
done
for task in /proc/"$logger"/task/*; do echo "${task##*/}" >"$group/tasks"; done
echo FROZEN >"$group/freezer.state"
sleep 1.5
echo THAWED >"$group/freezer.state"
sleep 0.05
thawed_lines=$(wc -l <"$practice")
for ((i = 0; i < 500; i++)); do
  [ "$(awk '$2 == "UP"' "$practice" | wc -l)" -ge 6 ] && break
  sleep 0.01
done
mapfile -t held < <(awk '$2 == "DOWN" { down = $1 } $2 == "UP" && down != "" { printf "%d\n", ($1 - down) * 1000 }' "$practice")
((thawed_lines <= 2 + 4)) || e2e_fail "a burst after the pause: $thawed_lines lines in the practice file 50 ms after it"
((held[1] >= held[0] + 1400)) || e2e_fail "the dash keyed during the pause lasts ${held[1]} ms, the one before ${held[0]} ms"
for d in "${held[@]:2:3}"; do
  ((d >= held[0] - 20 && d <= held[0] + 20)) || e2e_fail "a dash after the pause lasts $d ms, the one before ${held[0]} ms"
done
e2e_keys Escape
e2e_logger_quit
e2e_pass "a paused machine: the dash being keyed lasts through the pause, the later ones keep their length, no burst"
