#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# NAME.FRQ as a contester meets it: a leftover file (of an earlier contest of
# the name, or longer than the log, in either form) gives no frequency to
# contacts logged without a rig, in ADIF and Cabrillo; a file of the form
# before that is in step with the log is still read, and rig control writes
# it anew in the form that names each contact; a NAME.FRQ that is no regular
# file is told once at start-up and the logger goes on without keeping
# frequencies.
source "$SOURCE_DIR/tests/e2e/lib.sh"
export LC_ALL=C.UTF-8
command -v rigctld >/dev/null || e2e_fail "rigctld is not installed (Debian package libhamlib-utils)"

frq="$E2E_WORK/TEST.FRQ"
untied() { local hz; for hz in "$@"; do printf '%011d\n' "$hz"; done; }
# Lines of an earlier contest of the name: numbered 1.., another day, other stations.
earlier() { local n=0 hz; for hz in "$@"; do n=$((n + 1)); printf '%4d 141125 0900 %-14s %011d\n' $n "OK${n}XX" "$hz"; done; }
command_word() {
  e2e_type "$1"
  e2e_keys Enter
}
quit_logger() {
  e2e_keys M-x
  e2e_wait_for "Are you sure"
  e2e_keys y
  e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of a confirmed quit"
}
# The frequencies the exports give: ADIF freq fields and the Cabrillo QSO lines' kHz.
exports_of_log() {
  e2e_start env ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST
  e2e_logger_to_entry
  rm -f "$E2E_WORK/TEST.ADI" "$E2E_WORK/TEST.CBR"
  command_word ADIF
  e2e_wait_for "CONVERSION READY -> TEST.ADI !"
  command_word CABRILLO
  e2e_wait_for "CONVERSION READY -> TEST.CBR !"
  quit_logger
  printf '%s|%s' "$(grep -o '<freq:[0-9]*>[0-9.]*' "$E2E_WORK/TEST.ADI" | tr '\n' ' ')" \
    "$(tr -d '\r' <"$E2E_WORK/TEST.CBR" | awk '/^QSO:/ { printf "%s ", $2 }')"
}

# ---- leftovers, two contacts logged without a rig on 20 m, a restart
for leftover in untied earlier; do
  rm -f "$E2E_WORK"/TEST.*
  e2e_logger_contest
  if [ "$leftover" == untied ]; then
    untied 14001000 14002000 14003000 14004000 14005000 >"$frq"
  else
    earlier 14001000 14002000 >"$frq"
  fi
  cp "$frq" "$E2E_TMP/leftover"
  e2e_start env ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST
  e2e_logger_to_entry
  e2e_log_contact DL1ABC 1
  e2e_log_contact OK1XYZ 2
  quit_logger
  cmp -s "$frq" "$E2E_TMP/leftover" || e2e_fail "$leftover: TEST.FRQ written without ZK_RIG"
  e2e_expect_eq "$(exports_of_log)" "|14000 14000 " "$leftover: the exports' frequencies"
done
e2e_pass "a leftover TEST.FRQ, of either form, gives no frequency to the contacts of this log"

# ---- the form before, one line for each contact, is this log's: still read;
# rig control writes it anew in the form that names each contact
untied 14025000 7012500 >"$frq"  # contact 2 is on 20 m: its 40 m frequency is not its own
e2e_expect_eq "$(exports_of_log)" "<freq:6>14.025 |14025 14000 " "the exports of an untied file in step"
e2e_rigctld_start
e2e_rig F 14030000
e2e_start env ZK_RIG="127.0.0.1:$E2E_RIG_PORT" ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST
e2e_logger_to_entry
e2e_expect_eq "$(stat -c %s "$frq")" 88 "TEST.FRQ written anew: two lines of 44 bytes"
sed -n 1p "$frq" | grep -qE '^   1 [0-9]{6} [0-9]{4} DL1ABC         00014025000$' ||
  e2e_fail "line 1 of TEST.FRQ: $(sed -n 1p "$frq")"
sed -n 2p "$frq" | grep -qE '^   2 [0-9]{6} [0-9]{4} OK1XYZ         00000000000$' ||
  e2e_fail "line 2 of TEST.FRQ: $(sed -n 2p "$frq")"
e2e_wait_for "14030.0 kHz"
e2e_log_contact K1ABC 3
for ((i = 0; i < 40; i++)); do [ "$(stat -c %s "$frq")" -eq 132 ] && break; sleep 0.05; done
sed -n 3p "$frq" | grep -qE '^   3 [0-9]{6} [0-9]{4} K1ABC          00014030000$' ||
  e2e_fail "line 3 of TEST.FRQ: $(sed -n 3p "$frq")"
quit_logger
e2e_rigctld_stop
e2e_expect_eq "$(exports_of_log)" "<freq:6>14.025 <freq:6>14.030 |14025 14000 14030 " "the exports after the rig"
e2e_pass "TEST.FRQ of the form before, in step with the log, is read and then written anew naming its contacts"

# ---- a TEST.FRQ that is no regular file: told once, the logger goes on
for kind in fifo folder; do
  rm -rf "$frq"
  if [ "$kind" == fifo ]; then mkfifo "$frq"; else mkdir "$frq"; fi
  e2e_rigctld_start
  e2e_rig F 14030000
  e2e_start env ZK_RIG="127.0.0.1:$E2E_RIG_PORT" ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST
  e2e_wait_for "...any key..."
  e2e_keys Enter
  e2e_wait_for "TEST.FRQ is no regular file: no frequencies are kept. Press  ESC."
  e2e_keys Escape
  e2e_logger_past_help
  e2e_keys Enter Enter Enter
  e2e_wait_gone "GMT-DATE-PART"
  e2e_wait_for "14030.0 kHz"
  e2e_screen | grep -qF "no regular file" && e2e_fail "$kind: the notice stays"
  e2e_log_contact "SM${#kind}ABC" 4
  e2e_log_contact "LA${#kind}ABC" 5
  e2e_screen | grep -qF "Runtime error" && e2e_fail "$kind: a run-time error"
  quit_logger
  e2e_rigctld_stop
  [ "$kind" == fifo ] && { [ -p "$frq" ] || e2e_fail "the FIFO was replaced"; }
  [ "$kind" == folder ] && { [ -d "$frq" ] || e2e_fail "the folder was replaced"; }
done
e2e_expect_eq "$(stat -c %s "$E2E_WORK/TEST.LOG")" $((7 * 63)) "TEST.LOG after the runs without TEST.FRQ"
e2e_pass "a TEST.FRQ that is a FIFO or a folder is told at start-up, and contacts are logged without frequencies"
