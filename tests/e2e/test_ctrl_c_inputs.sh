#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Ctrl-C types nothing in the one-line inputs of the logger, also as the
# first key, as in every other field: Jump (Alt-3), Find (Alt-S), the member
# search (Alt-D) and a new message text (Shift-F2). No heart glyph (the
# character 3) shows, the input goes on as if the key had not been typed,
# and the message keeps its text.
source "$SOURCE_DIR/tests/e2e/lib.sh"

no_heart() { e2e_screen | grep -qF "♥" && e2e_fail "$1: Ctrl-C shows as a glyph"; return 0; }

e2e_logger_contest
e2e_start "$BUILD_DIR/zkv-logger" TEST
e2e_logger_to_entry
e2e_log_contact DL1AA 1
e2e_log_contact K1BB 2

while IFS='|' read -r key title typed; do
  e2e_keys "$key"
  e2e_wait_for "$title"
  e2e_keys C-c C-c
  e2e_type "$typed"
  e2e_wait_for "${typed}_"
  no_heart "$title"
  e2e_keys Enter
  e2e_wait_gone "$title"
  if [ "$key" == M-d ]; then  # what the search found stands until a key
    e2e_wait_for "FOUND in DBASE"
    e2e_keys Escape
    e2e_wait_gone "FOUND in DBASE"
  fi
done <<'EOF'
M-3| JUMP TO |1
M-s| FIND |DL1
M-d| SEARCH DBASE |DL1
EOF

e2e_keys S-F2
e2e_wait_for "New F2 text"
e2e_keys C-c
sleep 0.2
no_heart "New F2 text"
e2e_keys Enter
e2e_wait_gone "New F2 text"
e2e_logger_quit
e2e_expect_eq "$(sed -n 9p "$E2E_WORK/TEST.PAR")" "$(printf 'MSG2\r')" "message F2 after Ctrl-C and Enter"
e2e_pass "Ctrl-C as the first key types nothing in Jump, Find, the member search and a message text"
