#!/usr/bin/env bash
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

# A contest keying through COM1 (register 3FCh = 1020), F1 a message of
# dashes, sent at 6 WPM: each dash keeps the key down for 600 ms.
cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$E2E_WORK/"
{
  printf '%s\r\n' Q9ZZ 42 Kari "Gata 1" Hytta "SOSB" 1020 "00000 00000 00000"
  for i in $(seq 11); do printf 'MSG%s\r\n' "$i"; done
  printf '0\r\n'
} >"$E2E_WORK/TEST.PAR"
printf '%s\r\n' 6 0 TRUE FALSE 500 " 1.0000000000E+00" 600 FALSE 60 >"$E2E_WORK/DEFAULT.SET"
practice="$E2E_WORK/PRACTICE.TXT"

wait_key_down() {
  local i
  for ((i = 0; i < 400; i++)); do
    tail -n1 "$practice" 2>/dev/null | grep -q ' DOWN$' && return 0
    sleep 0.01
  done
  e2e_fail "the key never went down"
}
start_keying() {  # the logger at its entry line, F1 sent, the key down now
  e2e_start env ZK_COM1=practice ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST ZYKB
  e2e_logger_to_entry
  e2e_keys F1
  wait_key_down
}
# The practice file ends in DOWN, UP, and the UP came before the dash was
# over: the ending put the key up, not the end of the element.
key_up_by_ending() {  # what
  local last
  last=$(tail -n2 "$practice" | awk 'NR == 1 && $2 == "DOWN" { down = $1 } NR == 2 && $2 == "UP" && down != "" {
    printf "%d", ($1 - down) * 1000 }')
  [ -n "$last" ] || e2e_fail "$1: the practice file does not end in DOWN, UP: $(tail -n2 "$practice" | tr '\n' ' ')"
  ((last < 500)) || e2e_fail "$1: the key stayed down for the whole dash (${last} ms)"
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
  key_up_by_ending "signal $n while keying"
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
