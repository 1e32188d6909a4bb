#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two loggers in one contest folder: while one runs, a second one (same
# contest or another) refuses at once with one line naming the folder and the
# first one's process id, writes nothing and ends with exit code 1. So does
# a logger in another folder that reaches the first one's files by links,
# hard links or a name typed at its prompt: its one line names the file and
# the first logger. The label printer reads the log meanwhile. The lock goes
# with the first logger's end, also when it is killed, and a lock file left
# with a second name (a backup made with cp -al) is replaced.
source "$SOURCE_DIR/tests/e2e/lib.sh"

log="$E2E_WORK/TEST.LOG"
lock="$E2E_WORK/ZKVLOCK.PID"
log_size() { stat -c %s "$log" 2>/dev/null || echo 0; }
folder_state() { (cd "${1:-$E2E_WORK}" && ls -l --time-style=full-iso && md5sum -- *); }

# A second program beside the first: another session of the same tmux server,
# in the same folder (or in $BESIDE_DIR); its exit code goes to $E2E_TMP/beside.rc.
cat >"$E2E_TMP/beside.sh" <<'EOF'
cd "${BESIDE_DIR:-$E2E_WORK}" || exit 99
"$@"
echo $? >"$E2E_TMP/beside.rc.part" && mv "$E2E_TMP/beside.rc.part" "$E2E_TMP/beside.rc"
exec sleep 100000
EOF
beside_start() {
  rm -f "$E2E_TMP/beside.rc"
  e2e_tmux kill-session -t beside >/dev/null 2>&1 || true
  e2e_tmux new-session -d -s beside -x 80 -y 25 \
    env TERM=tmux-256color LC_ALL=C.UTF-8 E2E_WORK="$E2E_WORK" E2E_TMP="$E2E_TMP" BESIDE_DIR="${BESIDE_DIR:-}" \
    sh "$E2E_TMP/beside.sh" "$@"
}
beside_screen() { e2e_tmux capture-pane -p -J -t beside; }  # wrapped lines joined
beside_wait_for() {
  local i
  for ((i = 0; i < 200; i++)); do
    beside_screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "---- second screen ----" >&2
  beside_screen >&2
  e2e_fail "the second program does not show '$1'"
}
beside_wait_exit() {
  local i
  for ((i = 0; i < 200; i++)); do
    [ -s "$E2E_TMP/beside.rc" ] && { cat "$E2E_TMP/beside.rc"; return 0; }
    sleep 0.05
  done
  e2e_fail "the second program did not end"
}

# ---- the first logger runs and has logged a contact
e2e_logger_contest
cp "$SOURCE_DIR/tests/data/labels/OP.USR" "$E2E_WORK/"
e2e_start "$BUILD_DIR/zkv-logger" TEST
e2e_logger_to_entry
e2e_log_contact DL1AA 1
first=$(e2e_program_pid)
e2e_expect_eq "$(cat "$lock")" "$first" "process id in the lock file"
before=$(folder_state)

# ---- a second logger of the same contest, then of another one, refuses
for contest in TEST OTHER; do
  beside_start "$BUILD_DIR/zkv-logger" "$contest"
  beside_wait_for "The folder $E2E_WORK is in use by another zkv-logger (process $first): one logger at a time works in a contest folder."
  e2e_expect_eq "$(beside_wait_exit)" 1 "exit code of the second logger ($contest)"
  e2e_expect_eq "$(folder_state)" "$before" "the folder after the second logger ($contest)"
done
e2e_pass "a second logger in the folder refuses at once, names the folder and the holder, writes nothing"

# ---- a logger in another folder that reaches the first one's files by any path refuses
other="$E2E_TMP/other"
in_use() { echo "The file $1 is in use by another zkv-logger (process $first in $E2E_WORK): one logger at a time writes a contest's files."; }
other_folder() {  # how the files are reached
  rm -rf "$other"
  mkdir "$other"
  cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$other/"
  case $1 in
    links) ln -s "$E2E_WORK/TEST.PAR" "$E2E_WORK/TEST.LOG" "$other/" ;;
    hard-links) ln "$E2E_WORK/TEST.PAR" "$E2E_WORK/TEST.LOG" "$other/" ;;
    log-link)
      cp "$E2E_WORK/TEST.PAR" "$other/"
      ln -s ../work/TEST.LOG "$other/test.log"
      ;;
    member-link)
      cp "$E2E_WORK/TEST.PAR" "$other/OTHER.PAR"
      ln -s "$E2E_WORK/CALL_ZKV.DAT" "$other/"
      ;;
  esac
}
while read -r how name args; do
  other_folder "$how"
  before_other=$(folder_state "$other")
  BESIDE_DIR="$other" beside_start "$BUILD_DIR/zkv-logger" $args
  if [ -z "$args" ]; then  # the name typed at the prompt
    beside_wait_for "...any key..."
    e2e_tmux send-keys -t beside Enter
    beside_wait_for "Enter file name"
    e2e_tmux send-keys -t beside -l TEST
    e2e_tmux send-keys -t beside Enter
  fi
  beside_wait_for "$(in_use "$name")"
  e2e_expect_eq "$(beside_wait_exit)" 1 "exit code of the logger reaching $name by $how"
  e2e_expect_eq "$(folder_state "$other")" "$before_other" "the other folder after the refusal ($how)"
  rm -rf "$other"  # and its hard links with it
  e2e_expect_eq "$(folder_state)" "$before" "the first folder after the refusal ($how)"
done <<'CASES'
links TEST.PAR TEST
hard-links TEST.PAR TEST
log-link test.log TEST
member-link CALL_ZKV.DAT OTHER
links TEST.PAR
CASES
e2e_pass "a logger in another folder reaching the files by links, hard links or the prompt refuses, naming the file and the holder"

# ---- the label printer only reads: it runs beside the logger
beside_start "$BUILD_DIR/zkv-labels"
beside_wait_for "OPERATOR FILE"
e2e_tmux send-keys -t beside Enter
beside_wait_for " LOG FILE "
e2e_tmux send-keys -t beside Escape
beside_wait_for "No log file selected."
e2e_expect_eq "$(beside_wait_exit)" 0 "exit code of the label printer"
e2e_pass "the label printer reads the log while the logger runs"

# ---- the first logger goes on; its quit gives the folder free
e2e_log_contact K1BB 2
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of the first logger"
e2e_expect_eq "$(log_size)" 126 "TEST.LOG after two contacts"
[ ! -e "$lock" ] || e2e_fail "the lock file is left after a quit"
e2e_pass "the first logger keeps its contacts and frees the folder at quit"

# A logger of TEST killed with kill -9 at its entry line; $killed is its pid.
kill_a_running_logger() {
  e2e_start "$BUILD_DIR/zkv-logger" TEST
  e2e_logger_to_entry
  killed=$(e2e_program_pid)
  kill -9 "$killed"
  e2e_wait_exit >/dev/null
}

# ---- a killed logger leaves its file, but no lock
kill_a_running_logger
e2e_expect_eq "$(cat "$lock")" "$killed" "the lock file after kill -9"
e2e_start "$BUILD_DIR/zkv-logger" OTHER
e2e_wait_for "...any key..."
e2e_expect_eq "$(cat "$lock")" "$(e2e_program_pid)" "the lock file taken over"
e2e_keys Enter
e2e_wait_for "FILE NAME  :  OTHER.LOG  &  OTHER.PAR"
e2e_keys Escape
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of Esc in the form"
e2e_pass "after kill -9 the next logger takes the folder"

# ---- a lock file left behind with a second name: a backup made with cp -al
kill_a_running_logger
cp -al "$E2E_WORK" "$E2E_TMP/backup"
e2e_start "$BUILD_DIR/zkv-logger" TEST
e2e_logger_to_entry
e2e_expect_eq "$(cat "$lock")" "$(e2e_program_pid)" "the lock file made anew"
e2e_expect_eq "$(stat -c %h "$lock")" 1 "links of the new lock file"
e2e_expect_eq "$(cat "$E2E_TMP/backup/ZKVLOCK.PID")" "$killed" "the backup's lock file"
e2e_logger_quit
e2e_pass "a leftover lock file with a second name is replaced; the backup keeps its own"
