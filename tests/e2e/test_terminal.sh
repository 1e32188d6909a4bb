#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The terminal layer seen from outside: glyphs, colours, the cursor, keys
# typed through tmux, a too-small window, and the terminal given back at the
# end, after a signal and after a crash.
source "$(dirname "$0")/lib.sh"
probe="$BUILD_DIR/tests/screen_probe"

repeat() { local i out=""; for ((i = 0; i < $2; i++)); do out+=$1; done; printf '%s' "$out"; }
ansi() { echo $(( (($1 & 1) << 2) | ($1 & 2) | (($1 & 4) >> 2) | ($1 & 8) )); }

check_frame() {
  local top="╔═ PROBE $(repeat ═ 30)╗" bottom="╚$(repeat ═ 38)╝" row
  [[ "$(e2e_row 1)" == "$top"* ]] || e2e_fail "top of the frame"
  [[ "$(e2e_row 7)" == "$bottom"* ]] || e2e_fail "bottom of the frame"
  for row in 2 3 4 5 6; do
    [[ "$(e2e_cell "$row" 1)" == *"char=║" && "$(e2e_cell "$row" 40)" == *"char=║" ]] || e2e_fail "sides of the frame, row $row"
  done
}

check_colours() {
  local c
  for c in $(seq 0 15); do
    e2e_expect_eq "$(e2e_cell 2 $((6 + c)) | cut -d' ' -f1-2)" "fg=$(ansi "$c") bg=0" "foreground PC $c"
  done
  for c in $(seq 0 7); do
    e2e_expect_eq "$(e2e_cell 3 $((6 + c)) | cut -d' ' -f1-2)" "fg=15 bg=$(ansi "$c")" "background PC $c"
  done
  e2e_expect_eq "$(e2e_cell 4 9)" "fg=11 bg=0 bold=0 blink=1 reverse=0 char=B" "blinking cell"
  e2e_expect_eq "$(e2e_cell 25 80)" "fg=9 bg=0 bold=0 blink=0 reverse=0 char=█" "bottom-right cell"
}

# ---- the screen
e2e_start "$probe"
e2e_wait_for "Tick:"
check_frame
# Bytes 0x00-0x1F as glyphs: a control byte reaching the pane would move
# the cursor or start a sequence and break the row, so the right border at
# column 40 must stand where it belongs.
[[ "$(e2e_row 5)" == "║ CTRL  ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼║"* ]] || e2e_fail "control bytes as glyphs"
e2e_expect_eq "$(e2e_cell 5 35 | sed 's/.*char=//')" "←" "ESC cell"
[[ "$(e2e_row 6)" == "║ HIGH ⌂é│║─═█ß■"$'\xc2\xa0'" "* ]] || e2e_fail "upper half glyphs"
check_colours
e2e_expect_eq "$(e2e_cursor)" "0,12,1" "cursor position"
e2e_pass "frame, glyphs, colours, blink, last cell, cursor"

# Row 9 is written by another thread; the waiting keyboard must show it.
tick=$(e2e_row 9)
for ((i = 0; i < 100; i++)); do [ "$(e2e_row 9)" != "$tick" ] && break; sleep 0.05; done
[ "$(e2e_row 9)" != "$tick" ] || e2e_fail "the posted counter does not move"
e2e_pass "changes from another thread shown while waiting for a key"

# ---- keys
count=0
expect_key() {  # expect_key CODE HOW... : type, then wait for the code
  local code=$1 how=$2
  shift 2
  case $how in
    keys) e2e_keys "$@" ;;
    text) e2e_type "$1" ;;
    hex) e2e_hex "$@" ;;
  esac
  count=$((count + 1))
  e2e_wait_for "Last key #$count: $code" 5
}
while read -r key code; do
  expect_key "$code" keys "$key"
done <<'EOF'
Up 4800
Down 5000
Left 4B00
Right 4D00
Home 4700
End 4F00
PPage 4900
NPage 5100
DC 5300
C-Left 7300
C-Right 7400
C-Home 7700
C-End 7500
C-PPage 8400
C-NPage 7600
F1 3B00
F5 3F00
F10 4400
F11 8500
F12 8600
S-F1 5400
S-F12 8800
C-F2 5F00
C-F12 8A00
M-F1 6800
M-F12 8C00
M-q 1000
M-z 2C00
M-0 8100
C-d 0004
C-s 0013
C-q 0011
C-c 0003
Enter 000D
C-j 000A
C-Enter 000A
Tab 0009
BTab 0F00
BSpace 0008
Escape 001B
EOF
expect_key 0082 text "é"
expect_key 000A hex 1b 5b 32 37 3b 35 3b 31 33 7e   # xterm's Ctrl-Enter
expect_key 3B00 hex 1b 5b 5b 41                      # console F1
expect_key 0008 hex 08
# The prefixes: one key each, made of two.
expect_key 6800 keys C-a F1
expect_key 7300 keys C-x Left
expect_key 4400 keys C-f 0
expect_key 5600 keys C-u F3
# An unknown sequence gives no key: the next key is counted right after.
expect_key 0071 hex 1b 5b 39 39 7e 71
e2e_pass "$count keys decoded"

# Ins steps the cursor: block, hidden, normal.
expect_key 5200 keys IC
[[ "$(e2e_cursor)" == *",1" ]] || e2e_fail "block cursor visible"
expect_key 5200 keys IC
[[ "$(e2e_cursor)" == *",0" ]] || e2e_fail "cursor hidden"
expect_key 5200 keys IC
[[ "$(e2e_cursor)" == *",1" ]] || e2e_fail "cursor shown again"
e2e_pass "cursor shapes"

# ---- too small, then large enough again
e2e_resize 70 20
e2e_wait_for "Needed: 80x25"
e2e_wait_for "Now: 70x20"
e2e_resize 80 25
e2e_wait_for "PROBE"
e2e_wait_gone "Needed:"
check_frame
check_colours
e2e_wait_for "Last key #$count: 5200"
e2e_pass "size message and full redraw"

# ---- quit: exit code, terminal given back, the line printed after it
e2e_keys M-x
e2e_expect_eq "$(e2e_wait_exit)" 3 "exit code"
e2e_wait_for "probe quit after $((count + 1)) keys"
e2e_wait_gone "PROBE"
[[ "$(e2e_cursor)" == *",1" ]] || e2e_fail "cursor visible after the end"
e2e_pass "quit"

# ---- 8 colours and 64 pairs (the Linux console): bold for bright, and the
# terminal's own default pair standing in for light grey on black
E2E_TERM=linux e2e_start "$probe"
e2e_wait_for "Tick:"
e2e_expect_eq "$(e2e_cell 2 7 | cut -d' ' -f1-3)" "fg=4 bg=0 bold=0" "8 colours: blue"
e2e_expect_eq "$(e2e_cell 2 15 | cut -d' ' -f1-3)" "fg=4 bg=0 bold=1" "8 colours: light blue"
e2e_expect_eq "$(e2e_cell 2 13 | cut -d' ' -f1-3)" "fg=-1 bg=-1 bold=0" "8 colours: light grey on black"
e2e_expect_eq "$(e2e_cell 3 8 | cut -d' ' -f1-3)" "fg=7 bg=2 bold=1" "8 colours: green background"
e2e_keys M-x
e2e_expect_eq "$(e2e_wait_exit)" 3 "exit code with TERM=linux"
e2e_pass "8 colours"

# ---- SIGTERM goes through the program's termination handler
e2e_start "$probe"
e2e_wait_for "Tick:"
kill -TERM "$(e2e_program_pid)"
e2e_expect_eq "$(e2e_wait_exit)" 4 "exit code after SIGTERM"
e2e_wait_for "probe ended by a signal"
e2e_wait_gone "PROBE"
e2e_pass "SIGTERM"

# ---- a crash still gives the terminal back and ends as a crash
e2e_start "$probe"
e2e_wait_for "Tick:"
kill -SEGV "$(e2e_program_pid)"
e2e_expect_eq "$(e2e_wait_exit)" 139 "exit code after SIGSEGV"
e2e_wait_gone "PROBE"
e2e_pass "SIGSEGV"
