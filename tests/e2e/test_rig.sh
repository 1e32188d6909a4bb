#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rig control through Hamlib's rigctld (its dummy rig on a free loopback
# port): the band follows the rig, a typed frequency tunes it, contacts on
# two bands keep their frequencies in TEST.FRQ and the exports, the rig
# killed and started again mid-contest, a reopened contest without ZK_RIG;
# then rigctld stand-ins that hang or answer garbage, with the entry line
# answering every keystroke at once.
source "$SOURCE_DIR/tests/e2e/lib.sh"
export LC_ALL=C.UTF-8
command -v rigctld >/dev/null && command -v rigctl >/dev/null ||
  e2e_fail "rigctld and rigctl are not installed (Debian package libhamlib-utils)"

FAKE_PID=""
stop_fake() {
  if [ -n "$FAKE_PID" ]; then
    kill "$FAKE_PID" 2>/dev/null || true
    wait "$FAKE_PID" 2>/dev/null || true
  fi
  FAKE_PID=""
}
trap 'stop_fake; e2e_cleanup' EXIT

start_fake() {  # hang|garbage
  rm -f "$E2E_TMP/fake.port"
  "$BUILD_DIR/tests/fake_rigctld" "$1" "$E2E_TMP/fake.port" &
  FAKE_PID=$!
  for ((i = 0; i < 100; i++)); do
    [ -s "$E2E_TMP/fake.port" ] && return 0
    sleep 0.05
  done
  e2e_fail "the fake rigctld did not start"
}

# Screen places: the frequency on row 25 columns 62-80, the entry line's band.
place() { local l; l=$(e2e_row 25); printf '%s' "${l:61:19}"; }
entry_row() { echo $(($(e2e_cursor | cut -d, -f2) + 1)); }
entry_band() { local l; l=$(e2e_row "$(entry_row)"); printf '%s' "${l:29:3}"; }
call_field() { local l; l=$(e2e_row "$(entry_row)"); printf '%s' "${l:14:14}"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# SECS COMMAND...: polls until the command succeeds; the milliseconds it took.
wait_until() {
  local secs=$1 start
  shift
  start=$(now_ms)
  while ! "$@"; do
    [ $(($(now_ms) - start)) -lt $((secs * 1000)) ] || e2e_fail "timed out after ${secs}s: $*"
    sleep 0.02
  done
  echo $(($(now_ms) - start))
}
place_is() { [ "$(place)" == "$1" ]; }
band_is() { [ "$(entry_band)" == "$1" ]; }
rig_is() { [ "$(e2e_rig f 2>/dev/null)" == "$1" ]; }
log_field() {  # n offset: the text of a field of contact n's record in TEST.LOG
  local at=$((($1 - 1) * 63 + $2)) length
  length=$(od -An -tu1 -j "$at" -N1 "$E2E_WORK/TEST.LOG" | tr -d ' ')
  dd if="$E2E_WORK/TEST.LOG" bs=1 skip=$((at + 1)) count="$length" 2>/dev/null
}
# TEST.FRQ holds a line for each contact that names it (number, date, time and
# call as TEST.LOG holds them) with its frequency in Hz: frq_is HZ...
frq_is() {
  local f="$E2E_WORK/TEST.FRQ" n=0 hz
  [ -f "$f" ] && [ "$(stat -c %s "$f")" -eq $((44 * $#)) ] || return 1
  for hz in "$@"; do
    n=$((n + 1))
    [ "$(sed -n "${n}p" "$f")" == "$(printf '%4d %s %s %-14s %011d' "$n" "$(log_field $n 5)" "$(log_field $n 12)" \
      "$(log_field $n 21)" "$hz")" ] || return 1
  done
}
log_contact() {  # call serial: from the call field, logged with Space, serial, Enter
  local before
  before=$(stat -c %s "$E2E_WORK/TEST.LOG" 2>/dev/null || echo 0)
  e2e_type "$1"
  e2e_keys Space
  e2e_type "$2"
  e2e_keys Enter
  wait_until 5 eval '[ "$(stat -c %s "$E2E_WORK/TEST.LOG" 2>/dev/null || echo 0)" -gt '"$before"' ]' >/dev/null
  wait_until 5 eval '[ "$(call_field)" == "              " ]' >/dev/null
}
quit_logger() {
  e2e_keys M-x
  e2e_wait_for "Are you sure"
  e2e_keys y
  e2e_expect_eq "$(e2e_wait_exit 5)" 0 "exit code of a confirmed quit"
}
# The statistics panel highlights band b's row (white on brown) and no other.
highlighted_band() {
  local b
  for b in 1 2 3 4 5 6; do
    e2e_cell $((b + 6)) 63 | grep -q ' bg=3 ' && echo "$b"
  done
}

# ---- the band follows the dummy rig, a typed frequency tunes it
e2e_logger_contest
e2e_rigctld_start
e2e_rig F 14025000
e2e_start env ZK_RIG="127.0.0.1:$E2E_RIG_PORT" ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST
e2e_logger_to_entry
wait_until 3 place_is "    14025.0 kHz    " >/dev/null
e2e_expect_eq "$(e2e_cell 25 66)" "fg=0 bg=6 bold=0 blink=0 reverse=0 char=1" "colour of the frequency place"
e2e_rig F 7012500
ms=$(wait_until 3 band_is "40 ")
[ "$ms" -lt 1000 ] || e2e_fail "the band followed the rig only after $ms ms"
wait_until 1 place_is "     7012.5 kHz    " >/dev/null
e2e_expect_eq "$(highlighted_band)" 3 "band highlighted in the statistics panel"
e2e_pass "the band follows the rig within $ms ms"

e2e_type "14025"
e2e_keys Enter
wait_until 2 rig_is 14025000 >/dev/null
wait_until 2 band_is "20 " >/dev/null
e2e_expect_eq "$(call_field)" "              " "call field after a typed frequency"
[ ! -f "$E2E_WORK/TEST.LOG" ] || [ ! -s "$E2E_WORK/TEST.LOG" ] || e2e_fail "a typed frequency was logged"
e2e_type "7012.5"
e2e_keys Enter
wait_until 2 rig_is 7012500 >/dev/null
e2e_keys M-F1  # band up from 40 m: 20 m, last used at 14025 kHz in this run
wait_until 2 rig_is 14025000 >/dev/null
e2e_keys M-F1  # 15 m, not used yet: 25 kHz above its edge
wait_until 2 rig_is 21025000 >/dev/null
wait_until 1 band_is "15 " >/dev/null
e2e_pass "typed frequencies and the band keys tune the rig"

# ---- contacts on two bands keep their frequencies
e2e_rig F 14025000
wait_until 2 band_is "20 " >/dev/null
log_contact dl1abc 1
e2e_rig F 7012500
wait_until 2 band_is "40 " >/dev/null
log_contact ok1xyz 2
wait_until 2 frq_is 14025000 7012500 >/dev/null
e2e_pass "TEST.FRQ holds both contacts' frequencies"

# ---- the rig goes away mid-contest, a contact is logged, the rig comes back
e2e_rigctld_stop
wait_until 3 place_is "    rig lost       " >/dev/null
e2e_row 25 | grep -qF "rig: 127.0.0.1:$E2E_RIG_PORT: closed the connection" ||
  e2e_fail "no notice of the lost rig"
log_contact k1abc 3
wait_until 2 frq_is 14025000 7012500 0 >/dev/null
[ "$(entry_band)" == "40 " ] || e2e_fail "the band changed while the rig was lost"
e2e_rigctld_start "$E2E_RIG_PORT"
e2e_rig F 21030000
ms=$(wait_until 8 place_is "    21030.0 kHz    ")
wait_until 1 band_is "15 " >/dev/null
log_contact la2abc 4
wait_until 2 frq_is 14025000 7012500 0 21030000 >/dev/null
e2e_pass "reconnected $ms ms after rigctld came back; contacts logged throughout"

# ---- lost while the operator waits: the notice goes when the rig answers again
e2e_rigctld_stop
wait_until 3 place_is "    rig lost       " >/dev/null
wait_until 2 eval 'e2e_row 25 | grep -qF "rig: 127.0.0.1:$E2E_RIG_PORT: closed the connection"' >/dev/null
e2e_rigctld_start "$E2E_RIG_PORT"
e2e_rig F 21030000
wait_until 8 place_is "    21030.0 kHz    " >/dev/null
wait_until 1 eval '! e2e_row 25 | grep -qF "rig:"' >/dev/null
e2e_expect_eq "$(e2e_row 25 | cut -c1-4)" " 10 " "the band label under the notice"
e2e_expect_eq "$(e2e_cell 25 3 | cut -d' ' -f1-2)" "fg=15 bg=4" "colour of the information area again"
e2e_pass "the notice of the lost rig goes when the rig answers again"

# ---- the exports carry the kept frequencies
e2e_type ADIF
e2e_keys Enter
wait_until 3 eval '[ -f "$E2E_WORK/TEST.ADI" ]' >/dev/null
adif_freqs() { grep -o '<freq:[0-9]*>[0-9.]*' "$E2E_WORK/TEST.ADI" | tr '\n' ' '; }
e2e_expect_eq "$(adif_freqs)" "<freq:6>14.025 <freq:6>7.0125 <freq:6>21.030 " "ADIF freq fields"
e2e_type CABRILLO
e2e_keys Enter
wait_until 3 eval '[ -f "$E2E_WORK/TEST.CBR" ]' >/dev/null
e2e_expect_eq "$(grep '^QSO:' "$E2E_WORK/TEST.CBR" | awk '{print $2}' | tr '\n' ' ')" "14025 7012 7000 21030 " \
  "Cabrillo frequencies (contact 3 at the band edge)"
quit_logger
e2e_pass "ADIF and Cabrillo use the frequencies kept"

# ---- reopened without ZK_RIG: the frequencies are read back, nothing of the rig shows
e2e_rigctld_stop
cp "$E2E_WORK/TEST.FRQ" "$E2E_TMP/before.frq"
rm -f "$E2E_WORK/TEST.ADI"
e2e_start env ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST
e2e_logger_to_entry
e2e_expect_eq "$(place)" "                   " "frequency place without a rig"
e2e_expect_eq "$(e2e_cell 25 66)" "fg=0 bg=6 bold=0 blink=0 reverse=0 char= " "the help line's empty row"
e2e_type "14025.5"
e2e_keys Enter
wait_until 2 eval '[ "$(e2e_cursor | cut -d, -f1)" -ne 14 ]' >/dev/null  # on to the RS field: a call, as before
e2e_keys Tab BSpace BSpace BSpace BSpace BSpace
log_contact sm5abc 5
e2e_type ADIF
e2e_keys Enter
wait_until 3 eval '[ -f "$E2E_WORK/TEST.ADI" ]' >/dev/null
e2e_expect_eq "$(adif_freqs)" "<freq:6>14.025 <freq:6>7.0125 <freq:6>21.030 " "ADIF freq fields after reopening"
cmp -s "$E2E_WORK/TEST.FRQ" "$E2E_TMP/before.frq" || e2e_fail "TEST.FRQ was written without ZK_RIG"
quit_logger
e2e_pass "without ZK_RIG the frequencies are read back and nothing is written"

# ---- rigctld stand-ins that hang or answer garbage: the entry line does not wait for them
keystroke_ms() {  # row key: the time from the key sent to its echo in the call field
  local start line
  start=$(date +%s%N)
  e2e_type "$2"
  for ((;;)); do
    line=$(e2e_tmux capture-pane -p -N -t "$E2E_TARGET" -S $(($1 - 1)) -E $(($1 - 1)))
    [[ "${line:14:14}" == *"$2"* ]] && break
    [ $(($(date +%s%N) - start)) -lt 3000000000 ] || e2e_fail "the key $2 was not echoed"
  done
  echo $((($(date +%s%N) - start) / 1000000))
}
for mode in hang garbage; do
  rm -f "$E2E_WORK"/TEST.*
  e2e_logger_contest
  start_fake "$mode"
  port=$(cat "$E2E_TMP/fake.port")
  e2e_start env ZK_RIG="127.0.0.1:$port" ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST
  e2e_logger_to_entry
  if [ "$mode" == hang ]; then
    notice="rig: 127.0.0.1:$port: gives no answer"
  else
    notice="rig: 127.0.0.1:$port: answers garbage to \\chk_vfo: \"Freq"
  fi
  e2e_wait_for "$notice" 5
  wait_until 1 place_is "    rig lost       " >/dev/null
  times=()
  row=$(entry_row)
  for key in Q W E R T Y U I; do times+=("$(keystroke_ms "$row" "$key")"); done
  sorted=($(printf '%s\n' "${times[@]}" | sort -n))
  [ "${sorted[3]}" -le 50 ] && [ "${sorted[7]}" -le 250 ] ||
    e2e_fail "$mode: keystrokes echoed after ${times[*]} ms"
  e2e_keys C-u
  for ((i = 0; i < 8; i++)); do e2e_keys BSpace; done
  wait_until 2 eval '[ "$(call_field)" == "              " ]' >/dev/null
  log_contact dl1abc 1
  e2e_expect_eq "$(stat -c %s "$E2E_WORK/TEST.LOG")" 63 "$mode: the contact logged"
  frq_is 0 || e2e_fail "$mode: TEST.FRQ"
  start=$(now_ms)
  quit_logger
  stop_fake
  e2e_pass "$mode: notice shown, keystrokes echoed after ${times[*]} ms, contact logged, quit in $(($(now_ms) - start)) ms"
done
