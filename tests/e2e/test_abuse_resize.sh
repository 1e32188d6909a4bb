#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The logger's window made smaller than 80x25 and large again in the middle
# of typing: in the new-contest form, in its pick list, on the entry line and
# inside the notebook pop-up. While too small it shows only the size request;
# keys typed meanwhile still count; afterwards the whole screen stands again
# as it was, and what was typed reaches the files.
source "$SOURCE_DIR/tests/e2e/lib.sh"
export LC_ALL=C.UTF-8

cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$E2E_WORK/"

# The screen without the running clock of row 1.
steady_screen() { e2e_screen | sed '1s/TIME - .*//'; }
# Takes the window through sizes too small in width, height and both, and
# back to 80x25; TEXT is typed while it is too small.
squeeze_and_type() {
  local size
  for size in 79x25 80x24 60x15; do
    e2e_resize "${size%x*}" "${size#*x}"
    e2e_wait_for "Now: $size"
    e2e_screen | grep -qF "Needed: 80x25" || e2e_fail "no size request at $size"
    [ "$(e2e_screen | grep -cv '^ *$')" -le 3 ] || e2e_fail "more than the size request shown at $size"
    [ "$size" == 80x24 ] && [ -n "$1" ] && e2e_type "$1"
  done
  e2e_resize 80 25
  e2e_wait_gone "Needed: 80x25"
}
expect_screen() {  # expected screen, what
  local i
  for ((i = 0; i < 40; i++)); do
    [ "$(steady_screen)" == "$1" ] && return 0
    sleep 0.05
  done
  diff <(echo "$1") <(steady_screen) >&2 || true
  e2e_fail "$2"
}

e2e_start env ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST
e2e_wait_for "...any key..."
e2e_keys Enter
e2e_wait_for "FILE NAME  :  TEST.LOG  &  TEST.PAR"

# ---- the new-contest form: the own call typed half before, half while small
e2e_type la1a
e2e_wait_for "LA1A"
before=$(steady_screen)
squeeze_and_type bc
expect_screen "$(sed 's/LA1A  /LA1ABC/' <<<"$before")" "the form after the resize"
e2e_keys Enter
e2e_type 42
e2e_keys Enter
e2e_type kari
e2e_keys Enter
e2e_type 'Gata 1'
e2e_keys Enter
e2e_type Hytta
e2e_keys Enter
e2e_wait_for " CATEGORY "
before=$(steady_screen)
squeeze_and_type ""
expect_screen "$before" "the category list after the resize"
e2e_keys 4 Enter
for ((i = 0; i < 40; i++)); do
  e2e_screen | grep -qF " CW PORT " && break
  e2e_screen | grep -qF "Ctrl/Enter to accept above" && break
  sleep 0.05
done
e2e_screen | grep -qF " CW PORT " && e2e_keys Enter
e2e_wait_for "Ctrl/Enter to accept above"
e2e_keys C-j
e2e_wait_gone "Ctrl/Enter to accept above"
sed -n 1p "$E2E_WORK/TEST.PAR" | grep -q $'^LA1ABC\r$' || e2e_fail "own call in TEST.PAR"
sed -n 3p "$E2E_WORK/TEST.PAR" | grep -q $'^KARI\r$' || e2e_fail "name in TEST.PAR"
e2e_pass "the form and its pick list stand again after the resize; the call typed while small is kept"

e2e_logger_past_help
e2e_keys Enter Enter Enter
e2e_wait_gone "GMT-DATE-PART"

# ---- the entry line: a call typed across the resize, then logged
e2e_type dl1a
e2e_wait_for "DL1A"
before=$(steady_screen)
squeeze_and_type bc
expect_screen "$(sed '10s/DL1A  /DL1ABC/' <<<"$before")" "the entry screen after the resize"
e2e_expect_eq "$(e2e_cursor)" "20,9,1" "cursor behind the call"
e2e_keys Space
e2e_type 5
e2e_keys Enter
e2e_wait_for "   2 "
log="$E2E_WORK/TEST.LOG"
e2e_expect_eq "$(stat -c %s "$log")" 63 "TEST.LOG size"
e2e_expect_eq "$(dd if="$log" bs=1 skip=21 count=7 2>/dev/null)" $'\x06DL1ABC' "call in the log"
e2e_expect_eq "$(dd if="$log" bs=1 skip=44 count=4 2>/dev/null)" $'\x03005' "serial in the log"
e2e_pass "the entry screen stands again after the resize; the contact is logged as typed"

# ---- inside the notebook pop-up
before_notebook=$(steady_screen)
e2e_keys M-n
e2e_wait_for "NOTEBOOK HELP"
e2e_type ok1
e2e_wait_for " OK1 "
before=$(steady_screen)
squeeze_and_type xy
e2e_keys Tab
e2e_type 12
e2e_keys Tab
e2e_type note
expect_screen "$(sed -E '3s/ OK1 {22}/ OK1XY          12    NOTE/' <<<"$before")" "the notebook after the resize"
e2e_keys Enter Escape
e2e_wait_gone "NOTEBOOK HELP"
expect_screen "$before_notebook" "the screen under the notebook"
e2e_keys C-n
e2e_wait_for "NOTE-BOOK SAVED -> TEST.NOT"
printf '\x05OK1XY\0\0\0\0\0\0\0\0\0\x0212\0\0\x04NOTE\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >"$E2E_TMP/note"
cmp -s "$E2E_WORK/TEST.NOT" "$E2E_TMP/note" || e2e_fail "TEST.NOT does not hold the note as typed"
e2e_pass "the notebook stands again after the resize, the screen under it comes back, the note is saved"

e2e_keys M-x
e2e_wait_for "Are you sure"
squeeze_and_type ""
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of a confirmed quit"
e2e_expect_eq "$(stat -c %s "$log")" 63 "TEST.LOG after quit"
e2e_pass "quit confirmed after a resize"
