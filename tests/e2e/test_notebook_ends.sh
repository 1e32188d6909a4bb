#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The notebook as an operator meets it at the end of a run and when it is
# full: a note typed and left with Esc reaches NAME.NOT by a confirmed quit
# and by every signal that ends the logger as a quit (SIGHUP, SIGTERM,
# SIGINT); a full notebook of 350 notes refuses the 351st with a notice and
# keeps every note.
source "$SOURCE_DIR/tests/e2e/lib.sh"
export LC_ALL=C.UTF-8

e2e_logger_contest
notes="$E2E_WORK/TEST.NOT"
note_count() { echo $(($(stat -c %s "$notes" 2>/dev/null || echo 0) / 40)); }
# The call of note n as the file holds it.
note_call() { dd if="$notes" bs=1 skip=$((($1 - 1) * 40 + 1)) count="$(od -An -tu1 -j $((($1 - 1) * 40)) -N1 "$notes" | tr -d ' ')" 2>/dev/null; }
type_note() {  # call member remarks: typed into the notebook, then Esc
  e2e_keys M-n
  e2e_wait_for "NOTEBOOK HELP"
  e2e_type "$1"
  e2e_keys Tab
  e2e_type "$2"
  e2e_keys Tab
  e2e_type "$3"
  e2e_keys Enter
  e2e_wait_for "$3"
  e2e_keys Escape
  e2e_wait_gone "NOTEBOOK HELP"
}

# Unchanged, a quit writes no notebook.
e2e_start "$BUILD_DIR/zkv-logger" TEST
e2e_logger_to_entry
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"
[ -e "$notes" ] && e2e_fail "an unchanged notebook was written"

n=0
for ending in QUIT HUP TERM INT; do
  n=$((n + 1))
  e2e_start "$BUILD_DIR/zkv-logger" TEST
  e2e_logger_to_entry
  type_note "OK${n}ABC" "$n" "BY $ending"
  if [ "$ending" == QUIT ]; then
    e2e_keys M-x
    e2e_wait_for "Are you sure"
    e2e_keys y
  else
    kill -"$ending" "$(e2e_program_pid)"
  fi
  e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code after $ending"
  e2e_expect_eq "$(note_count)" "$n" "notes in TEST.NOT after $ending"
  e2e_expect_eq "$(note_call "$n")" "OK${n}ABC" "the note typed before $ending"
  [ ! -e "$notes.\$\$\$" ] || e2e_fail "temporary file left after $ending"
done
e2e_pass "a note left with Esc is saved by Alt-X Y, SIGHUP, SIGTERM and SIGINT"

# ---- a notebook of 349 notes: the 350th is taken, the 351st refused
short() {  # text size: a length byte, the text, zeros up to the size
  printf "\\$(printf %03o "${#1}")%s" "$1"
  head -c $(($2 - ${#1})) /dev/zero
}
for ((i = 1; i <= 349; i++)); do short "N$i" 14; short "" 4; short "" 19; done >"$notes"
e2e_start "$BUILD_DIR/zkv-logger" TEST
e2e_logger_to_entry
type_note LAST350 350 FILLED
e2e_keys M-n
e2e_wait_for "NOTEBOOK HELP"
e2e_type "EXTRA351"
e2e_wait_for "NOTE-BOOK FULL (350 NOTES)"
e2e_keys Tab
e2e_type 351
e2e_keys Tab
e2e_type "ONE TOO MANY"
e2e_keys Enter
sleep 0.3
e2e_screen | grep -qF "EXTRA351" && e2e_fail "the 351st note shows in the notebook"
e2e_row_has 6 "LAST350"
e2e_keys Escape
e2e_wait_gone "NOTEBOOK HELP"
e2e_keys C-n
e2e_wait_for "NOTE-BOOK SAVED -> TEST.NOT"
e2e_expect_eq "$(note_count)" 350 "notes in TEST.NOT"
e2e_expect_eq "$(note_call 350)" LAST350 "note 350"
e2e_expect_eq "$(note_call 349)" N349 "note 349"
grep -qF EXTRA351 "$notes" && e2e_fail "the 351st note reached TEST.NOT"
e2e_keys M-x
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"
e2e_pass "a full notebook refuses the 351st note with a notice and overwrites none"
