#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A contest of more than 200 contacts typed at speed, with the logger killed
# (SIGKILL) again and again: while a contact is typed, right after its Enter,
# at the quit question and while the quit saves. After each kill the log
# holds every contact whose entry line had moved on, whole and as typed, and
# the next start goes on from there. SIGTERM, SIGHUP and a closed terminal
# end with an orderly save (exit code 0 for the signals).
source "$SOURCE_DIR/tests/e2e/lib.sh"

log="$E2E_WORK/TEST.LOG"
members="$E2E_WORK/CALL_ZKV.DAT"
e2e_logger_contest

# Contact k: a call of a known country holding k, serial k, and a member
# number k on every seventh contact (which the member list learns).
prefixes=(DL OK K UA JA)
call_of() { echo "${prefixes[$1 % 5]}$1X"; }
has_member() { (($1 % 7 == 0)); }

# The entry line of a new contact n: its number and no time yet.
entry_line() { printf '║   %4d     ' "$1"; }
wait_entry() {  # n
  local want i
  want=$(entry_line "$1")
  for ((i = 0; i < 500; i++)); do
    e2e_screen | grep -qF -- "$want" && return 0
    sleep 0.01
  done
  e2e_fail "the entry line does not move on to contact $1"
}
# Sends contact n in one go: call, Space, serial[, Space, member], Enter.
send_contact() {
  local n=$1
  local -a keys=(send-keys -t "$E2E_TARGET" -l -- "$(call_of "$n")" \; send-keys -t "$E2E_TARGET" Space \;
                 send-keys -t "$E2E_TARGET" -l -- "$n" \;)
  if has_member "$n"; then
    keys+=(send-keys -t "$E2E_TARGET" Space \; send-keys -t "$E2E_TARGET" -l -- "$n" \;)
  fi
  e2e_tmux "${keys[@]}" send-keys -t "$E2E_TARGET" Enter
}

# From the start to the entry line of contact n, with contact n - 1 above it.
start_at() {  # n
  local n=$1
  session_first=$n
  e2e_start "$BUILD_DIR/zkv-logger" TEST
  e2e_logger_to_entry
  wait_entry "$n"
  if ((n > 1)); then
    e2e_screen | LC_ALL=C grep -qE "^║   $(printf '%4d' $((n - 1))) [0-9]{4} $(call_of $((n - 1))) " ||
      e2e_fail "contact $((n - 1)) is not shown above the entry line"
  fi
}

# The log holds between $1 and $2 records, each whole: its number (or the
# cancel mark for contact $cancelled), the call, serial and member number as
# typed. Prints the number of records.
cancelled=0
check_log() {  # least most what
  local size count bad
  size=$(stat -c %s "$log" 2>/dev/null || echo 0)
  ((size % 63 == 0)) || e2e_fail "$3: TEST.LOG of $size bytes ends in a part record"
  count=$((size / 63))
  ((count >= $1 && count <= $2)) || e2e_fail "$3: TEST.LOG holds $count contacts, want $1..$2"
  if ((count > 0)); then
    bad=$(od -An -v -tu1 -w63 "$log" | LC_ALL=C awk -v prefixes="${prefixes[*]}" -v cancelled="$cancelled" '
      function text(at, width,   n, s, i) {  # a length-prefixed text at byte offset at
        n = $(at + 1)
        if (n > width) return "?"
        s = ""
        for (i = 1; i <= n; i++) s = s sprintf("%c", $(at + 1 + i))
        return s
      }
      BEGIN { split(prefixes, p, " ") }
      {
        k = NR
        call = p[k % 5 + 1] k "X"
        member = (k % 7 == 0) ? k "" : ""
        got = text(0, 4) "|" text(21, 14) "|" text(44, 4) "|" text(49, 4)
        number = (k == cancelled) ? sprintf("%c%c%c%c", 254, 254, 254, 254) : sprintf("%4d", k)
        want = number "|" call "|" sprintf("%03d", k) "|" member
        if (got != want) { print "record " k ": " got ", want " want; exit }
      }')
    [ -z "$bad" ] || e2e_fail "$3: $bad"
  fi
  # The member list is old or new, never cut: each line a padded call and its number.
  if [ -s "$members" ]; then
    LC_ALL=C grep -qvE $'^[A-Z0-9]{3,13} +[0-9]{1,4}\r$' "$members" && e2e_fail "$3: a broken line in CALL_ZKV.DAT"
    LC_ALL=C grep -qvE $'^.{14}[0-9]{1,4}\r$' "$members" && e2e_fail "$3: a call not padded to 14 in CALL_ZKV.DAT"
  fi
  echo "$count"
}

# Every member learned since the last start is in the member list.
learned_saved() {  # what
  local k
  for ((k = session_first; k <= moved; k++)); do
    if has_member "$k" && ! grep -qxF "$(printf '%-14s%s\r' "$(call_of "$k")" "$k")" "$members"; then
      e2e_fail "$1: the member learned with contact $k is not in CALL_ZKV.DAT"
    fi
  done
}

killed() {  # what: the program is killed with SIGKILL and has ended
  kill -9 "$(e2e_program_pid)" 2>/dev/null || true
  local code
  code=$(e2e_wait_exit)
  [ "$code" = 137 ] || [ "$code" = 0 ] || e2e_fail "$1: exit code $code after SIGKILL"
}

# Where each kill strikes, in turn: quit_saving after a delay in ms,
# quit_writing as soon as the temporary file of that save is there.
kinds=(typing_call after_enter quit_question typing_serial "quit_saving 0" "quit_writing TEST.PAR"
       after_enter "quit_saving 2" typing_member "quit_writing TEST.LOG" after_enter "quit_saving 1"
       "quit_writing CALL_ZKV.DAT" typing_call after_enter)
moved=0  # contacts whose entry line has moved on
kills=0
start_at 1
for kind in "${kinds[@]}"; do
  set -- $kind
  burst=$((11 + (kills * 5) % 9))
  for ((k = 0; k < burst; k++)); do
    send_contact $((moved + 1))
    wait_entry $((moved + 2))
    moved=$((moved + 1))
  done
  n=$((moved + 1))
  most=$moved
  case "$1" in
    typing_call) e2e_type "$(call_of "$n")" ;;
    typing_serial)
      e2e_type "$(call_of "$n")"
      e2e_keys Space
      e2e_type 1
      ;;
    typing_member)
      e2e_type "$(call_of "$n")"
      e2e_keys Space
      e2e_type "$n"
      e2e_keys Space
      e2e_type 4
      ;;
    after_enter)
      send_contact "$n"
      most=$n
      ;;
    quit_question)
      e2e_keys M-x
      e2e_wait_for "Are you sure"
      ;;
    quit_saving)
      e2e_keys M-x
      e2e_wait_for "Are you sure"
      e2e_keys y
      sleep "$(printf '0.%03d' "$2")"
      ;;
    quit_writing)
      e2e_keys M-x
      e2e_wait_for "Are you sure"
      e2e_keys y
      for ((i = 0; i < 200000; i++)); do
        [[ -e "$E2E_WORK/$2.\$\$\$" || -e "$E2E_TMP/exit_code" ]] && break
      done
      ;;
  esac
  killed "kill $kills ($kind)"
  kills=$((kills + 1))
  moved=$(check_log "$moved" "$most" "after kill $kills ($kind)")
  start_at $((moved + 1))
done
((moved >= 200)) || e2e_fail "only $moved contacts in the contest"
e2e_pass "$kills kills by SIGKILL over $moved contacts: every contact kept whole, each start goes on"

# What a kill in the middle of a save leaves: the old file and a part of the
# temporary one. The next start reads the old file; the next save replaces the rest.
killed "kill during the save"
head -c 100 "$log" >"$log.\$\$\$"
head -c 30 "$E2E_WORK/TEST.PAR" >"$E2E_WORK/TEST.PAR.\$\$\$"
moved=$(check_log "$moved" "$moved" "with part temporary files beside")
start_at $((moved + 1))
e2e_pass "a start beside part temporary files goes on from the old files"

# An orderly end by a signal: while a contact is typed, right after an Enter,
# at the quit question. Nothing is lost, nothing is left half-written.
for case in "TERM typing" "HUP after_enter" "TERM quit_question" "HUP typing"; do
  set -- $case
  send_contact $((moved + 1))
  wait_entry $((moved + 2))
  moved=$((moved + 1))
  n=$((moved + 1))
  most=$moved
  case "$2" in
    typing) e2e_type "$(call_of "$n")" ;;
    after_enter) send_contact "$n"; most=$n ;;
    quit_question) e2e_keys M-x; e2e_wait_for "Are you sure" ;;
  esac
  kill -"$1" "$(e2e_program_pid)"
  e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code after SIG$1 ($2)"
  e2e_screen | grep -qF "═" && e2e_fail "the logger's screen is left after SIG$1 ($2)"
  moved=$(check_log "$moved" "$most" "after SIG$1 ($2)")
  # (A member list left half-saved by an earlier kill waits for its next save.)
  ls "$E2E_WORK" | grep -qxF -e 'TEST.LOG.$$$' -e 'TEST.PAR.$$$' && e2e_fail "a temporary file is left after SIG$1 ($2)"
  learned_saved "after SIG$1 ($2)"
  start_at $((moved + 1))
done
e2e_pass "SIGTERM and SIGHUP save everything and end with exit code 0"

# A confirmed quit writes the whole log back byte for byte as the contacts were written.
cp "$log" "$E2E_TMP/before_quit.log"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of a confirmed quit"
cmp -s "$log" "$E2E_TMP/before_quit.log" || e2e_fail "the log rewritten at quit differs from the log written contact by contact"
learned_saved "after the quit"
e2e_pass "$moved contacts after the quit, the log written back byte for byte"

# The terminal window closed: a cancel made in memory only reaches the log.
start_at $((moved + 1))
send_contact $((moved + 1))
wait_entry $((moved + 2))
moved=$((moved + 1))
e2e_keys Up M-w
e2e_wait_for "║   ■■■■ "
pid=$(e2e_program_pid)
e2e_tmux kill-server
for ((i = 0; i < 200; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null && e2e_fail "the logger still runs after its terminal closed"
cancelled=$moved
check_log "$moved" "$moved" "after the terminal closed" >/dev/null
e2e_pass "a closed terminal saves the log with the cancel made in memory"
