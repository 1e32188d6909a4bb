#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Keying never waits on the disk: contacts are logged while a message is sent
# through the practice keying device, once on the plain disk and once with
# every flush of the log slowed by 300 ms (a stand-in for a stalled USB
# stick, loaded with LD_PRELOAD). Each time every key-down lasts exactly the
# ticks of a dot or a dash, and with the slow disk the key went on changing
# while the log was being flushed.
source "$SOURCE_DIR/tests/e2e/lib.sh"
source "$SOURCE_DIR/tests/e2e/keying_lib.sh"

shim="$BUILD_DIR/tests/slow_fsync.so"
[ -f "$shim" ] || e2e_fail "the slow-disk shim $shim is not built"

cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$E2E_WORK/"
# A contest keying through COM1 (register 3FCh = 1020) at the default 22 WPM:
# a dot is 9 sending steps, a dash 27.
{
  printf '%s\r\n' Q9ZZ 42 Kari "Gata 1" Hytta "SOSB" 1020
  printf '%s\r\n' "TEST Q9ZZ TEST Q9ZZ TEST Q9ZZ TEST Q9ZZ TEST Q9ZZ"
  for i in $(seq 11); do printf 'MSG%s\r\n' "$i"; done
  printf '0\r\n'
} >"$E2E_WORK/TEST.PAR"
practice="$E2E_WORK/PRACTICE.TXT"
notes="$E2E_TMP/flushes.txt"

# Waits until the practice file has not grown for a second and ends key-up.
wait_sent() {
  local last=-1 now i
  for ((i = 0; i < 60; i++)); do
    now=$(wc -l <"$practice")
    if [ "$now" == "$last" ] && tail -n1 "$practice" | grep -q ' UP$'; then return 0; fi
    last=$now
    sleep 1
  done
  e2e_fail "the practice file kept growing"
}
# Each key-down of the practice file as its length in fast ticks (5957 /
# 1193182 s); a length that is no whole number of ticks is printed as is.
element_ticks() {
  awk '$2 == "DOWN" { down = $1 }
       $2 == "UP" && down != "" {
         t = ($1 - down) / (5957 / 1193182); n = int(t + 0.5)
         if (t - n > 0.01 || n - t > 0.01) print t; else print n
         down = "" }' "$practice"
}
# True when n fast ticks hold exactly L sending steps: every 11th tick runs
# no step, so n ticks hold n - floor(n / 11) or n - ceil(n / 11) steps.
holds_steps() {  # n L
  local n=$1 l=$2
  (( n - n / 11 == l || n - (n + 10) / 11 == l ))
}

# One run: F1, then eight contacts typed while it is sent; the longest
# key-down in ms is left in longest_ms.
run() {  # what, then the environment to add
  local what=$1
  shift
  rm -f "$practice" "$notes" "$E2E_WORK/TEST.LOG"
  e2e_start env "$@" ZK_COM1=practice ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST ZYKB
  e2e_logger_to_entry
  e2e_keys F1
  keying_wait_key_down
  local k
  for k in 1 2 3 4 5 6 7 8; do
    e2e_type "DL${k}AA"
    e2e_keys Space
    e2e_type "$k"
    e2e_keys Enter
  done
  e2e_wait_for "DL8AA" 20
  [ "$(stat -c %s "$E2E_WORK/TEST.LOG")" -eq $((8 * 63)) ] || e2e_fail "$what: the eight contacts are not in TEST.LOG"
  wait_sent
  e2e_keys M-x
  e2e_wait_for "Are you sure"
  e2e_keys y
  e2e_expect_eq "$(e2e_wait_exit)" 0 "$what: exit code"

  local ticks longest=0 count=0
  while read -r ticks; do
    [[ "$ticks" =~ ^[0-9]+$ ]] || e2e_fail "$what: a key-down of $ticks ticks, no whole number"
    holds_steps "$ticks" 9 || holds_steps "$ticks" 27 ||
      e2e_fail "$what: a key-down of $ticks ticks is neither a dot (9 steps) nor a dash (27 steps)"
    ((ticks > longest)) && longest=$ticks
    count=$((count + 1))
  done < <(element_ticks)
  ((count >= 60)) || e2e_fail "$what: only $count key-downs in the practice file"
  longest_ms=$(awk -v n="$longest" 'BEGIN { printf "%.1f", n * 5957 / 1193182 * 1000 }')
}

run "plain disk"
e2e_pass "plain disk: every key-down a whole dot or dash, the longest ${longest_ms} ms"

run "slow disk" LD_PRELOAD="$shim" SLOW_FSYNC_MS=300 SLOW_FSYNC_NOTES="$notes" SLOW_FSYNC_WATCH="$practice"
flushes=$(grep -c '/TEST\.LOG ' "$notes" || true)
((flushes >= 8)) || e2e_fail "slow disk: only $flushes slowed flushes of TEST.LOG"
keyed=$(awk '$3 > $2' "$notes" | wc -l)
((keyed >= 4)) || e2e_fail "slow disk: the key changed during only $keyed of $flushes slowed flushes"
e2e_pass "slow disk: $flushes flushes of 300 ms, the key went on during $keyed of them; every key-down a whole dot or dash, the longest ${longest_ms} ms"
