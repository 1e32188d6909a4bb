#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Super check partial with Debian's MASTER.SCP in the contest folder: typed
# partial calls list the calls of the list that contain them after the
# logged ones, begins-with first, with the count of the rest in the last
# place; a miscopied call lists the calls one character away; SCP switches
# the list off and on. The places are read from the screen and compared with
# what a plain walk over the same file gives.
# Then the same sessions without the file: every screen cell for cell (and
# colour for colour) as the logger showed it before the list existed, kept in
# tests/data/logger/screens_without_scp.txt. E2E_RECORD=1 writes that file
# anew from the build given as BUILD_DIR.
source "$SOURCE_DIR/tests/e2e/lib.sh"
export LC_ALL=C.UTF-8

scp_file=/usr/share/hamradio-files/MASTER.SCP
[ -f "$scp_file" ] || e2e_fail "missing $scp_file (Debian package hamradio-files)"
golden="$SOURCE_DIR/tests/data/logger/screens_without_scp.txt"

# The calls of the list as the logger keeps them: trimmed, upper case, only
# letters, digits and '/', at most 14 characters, each once, in file order.
list_calls() {
  awk '!/^#/ { gsub(/^[ \t]+|[ \t\r]+$/, ""); $0 = toupper($0)
         if ($0 ~ /^[A-Z0-9\/]+$/ && length($0) <= 14 && !seen[$0]++) print }' "$scp_file"
}
calls_file="$E2E_TMP/calls"
list_calls >"$calls_file"

# The 24 places for a typed text (one a line, empty ones empty): the logged
# calls given, then the list's calls containing the text without those,
# begins-with first, or with none containing it and four characters or more
# the calls one letter changed, added or dropped away; "+N" in the last
# place when more match than the places left.
expected_places() {  # text [logged call...]
  local text=$1
  shift
  awk -v t="$text" -v logged="$*" '
    function one_away(a, b,   x, i) {
      if (length(a) > length(b)) { x = a; a = b; b = x }
      if (length(b) - length(a) > 1 || a == b) return 0
      for (i = 1; i <= length(a) && substr(a, i, 1) == substr(b, i, 1); i++) ;
      if (length(a) == length(b)) return substr(a, i + 1) == substr(b, i + 1)
      return substr(a, i) == substr(b, i + 1)
    }
    BEGIN { n_logged = split(logged, shown, " "); for (i = 1; i <= n_logged; i++) listed[shown[i]] = 1 }
    { call[NR] = $0 }
    END {
      if (length(t) >= 2) {
        for (i = 1; i <= NR; i++) if (index(call[i], t)) any = 1
        for (i = 1; i <= NR; i++) {
          c = call[i]
          if (c in listed) continue
          if (any && index(c, t) == 1) first[++n_first] = c
          else if (any && index(c, t) > 1) inside[++n_inside] = c
          else if (!any && length(t) >= 4 && one_away(t, c)) inside[++n_inside] = c
        }
      }
      for (i = 1; i <= n_first; i++) found[++n] = first[i]
      for (i = 1; i <= n_inside; i++) found[++n] = inside[i]
      places = 24 - n_logged
      for (i = 1; i <= n_logged; i++) print shown[i]
      for (i = 1; i <= n && i <= places; i++) print (n > places && i == places) ? "+" (n - places + 1) : found[i]
      for (i = n_logged + (n < places ? n : places) + 1; i <= 24; i++) print ""
    }' "$calls_file"
}

# The 24 places of the information area as the screen shows them.
screen_places() {
  local rows=() k line
  for k in 20 21 22 23 24 25; do rows+=("$(e2e_row "$k")"); done
  for k in $(seq 0 23); do
    line=${rows[$((k % 6))]}
    line=${line:$((2 + k / 6 * 14)):14}
    printf '%s\n' "${line%"${line##*[! ]}"}"
  done
}

wait_places() {  # expected places
  local i
  for ((i = 0; i < 100; i++)); do
    [ "$(screen_places)" == "$1" ] && return 0
    sleep 0.05
  done
  diff <(printf '%s\n' "$1") <(screen_places) >&2 || true
  e2e_fail "the places do not show the calls expected"
}

# ANSI foreground of each filled place must be the colour its kind is drawn in:
# white (15) for logged calls, light cyan (14) for the list's calls, yellow (11)
# for likely busted ones; the background is blue (4).
check_colours() {  # logged-count list-fg
  local k text cell
  local -a places
  mapfile -t places < <(screen_places)
  for k in $(seq 0 23); do
    text=${places[$k]}
    [ -n "$text" ] || continue
    cell=$(e2e_cell $((20 + k % 6)) $((3 + k / 6 * 14)))
    if [ "$k" -lt "$1" ]; then
      [[ "$cell" == "fg=15 bg=4 "* ]] || e2e_fail "logged call $text: $cell"
    else
      [[ "$cell" == "fg=$2 bg=4 "* ]] || e2e_fail "list call $text: $cell"
    fi
  done
}

clear_call() { local i; for ((i = 0; i < 14; i++)); do e2e_keys BSpace; done; wait_call ""; }
# Until the call field of the entry line (the cursor's row) shows the text.
wait_call() {  # text
  local i row line
  for ((i = 0; i < 200; i++)); do
    row=$(($(e2e_cursor | cut -d, -f2) + 1))
    line=$(e2e_row "$row")
    [ "${line:14:14}" == "$(printf '%-14s' "$1")" ] && return 0
    sleep 0.05
  done
  e2e_fail "the call field never showed '$1'"
}

# A contest of three logged contacts: two calls of the list that begin with
# DL1 and one that the list does not hold, then one of another country.
prepare_log() {
  local first second
  first=$(grep '^DL1' "$calls_file" | sed -n 1p)
  second=$(grep '^DL1' "$calls_file" | sed -n 2p)
  perl -e '
    my $f = sub { my ($t, $cap) = @_; chr(length $t) . $t . ("\0" x ($cap - length $t)) };
    my $n = 0;
    for my $call (@ARGV) {
      $n++;
      print $f->(sprintf("%4d", $n), 4), $f->("070326", 6), $f->("1405", 4), $f->("20 ", 3),
        $f->($call, 14), $f->("599", 3), $f->("599", 3), $f->(sprintf("%03d", $n), 4), $f->("", 4),
        $f->("", 6), "\1\1";
    }' "$first" DL1ZZ9ZZ "$second" OK1ZZ9 >"$E2E_WORK/TEST.LOG"
  logged_dl1=("$first" DL1ZZ9ZZ "$second")
}

start_logger() {
  e2e_start env ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST
  e2e_logger_to_entry
}

quit_logger() {
  e2e_keys M-x
  e2e_wait_for "Are you sure"
  e2e_keys y
  e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"
}

# A text that no call of the list contains, one character changed from a list call.
busted_text() {
  awk 'length($0) >= 5 && /^DL1/ { print; exit }' "$calls_file" | {
    read -r call
    local c text
    for c in Q Z X J 9 8; do
      text=${call:0:$((${#call} - 1))}$c
      grep -qF -- "$text" "$calls_file" || { printf '%s\n' "$text"; return; }
    done
  }
}
# Three characters that a few calls begin with and many more contain.
inside_text() {
  awk '{ for (i = 2; i + 2 <= length($0); i++) inside[substr($0, i, 3)]++; begins[substr($0, 1, 3)]++ }
       END { for (t in inside) if (t in begins && begins[t] <= 5 && inside[t] >= 30 && t ~ /^[A-Z0-9]+$/) print t }' \
    "$calls_file" | sort | head -1
}

if [ "${E2E_RECORD:-}" != 1 ]; then
  # ---- an empty log with the list: the places fill from the first contact on
  rm -rf "${E2E_WORK:?}"/*
  e2e_logger_contest TEST
  cp "$scp_file" "$E2E_WORK/master.scp"
  start_logger
  e2e_type "DL1"
  want=$(expected_places DL1)
  [[ "$want" == *"+"* ]] || e2e_fail "DL1 should find more calls than places"
  wait_places "$want"
  check_colours 0 14

  clear_call
  inside=$(inside_text)
  [ -n "$inside" ] || e2e_fail "no text found that calls begin with and contain"
  e2e_type "$inside"
  wait_places "$(expected_places "$inside")"
  check_colours 0 14

  clear_call
  busted=$(busted_text)
  [ -n "$busted" ] || e2e_fail "no miscopied call found"
  e2e_type "$busted"
  want=$(expected_places "$busted")
  [ -n "$(head -1 <<<"$want")" ] || e2e_fail "$busted should be one away from a call"
  wait_places "$want"
  check_colours 0 11
  # The call field keeps what was typed.
  line=$(e2e_row 10)
  e2e_expect_eq "${line:14:14}" "$(printf '%-14s' "$busted")" "call field"

  clear_call
  e2e_type "SCP"
  e2e_keys Enter
  e2e_wait_for "SCP OFF"
  # Switched off, an empty log's area is not drawn as the call is typed: it
  # stays cleared, with the notice on the bottom line (in the sixth place).
  e2e_type "DL1"
  sleep 0.3
  wait_places "$(expected_places "" | sed '6s/.*/SCP OFF/')"
  clear_call
  e2e_type "SCP"
  e2e_keys Enter
  e2e_wait_for "SCP ON"
  e2e_type "DL1"
  wait_places "$(expected_places DL1)"
  quit_logger
  e2e_pass "empty log: partial, contained and busted calls from MASTER.SCP; SCP off and on"

  # ---- a log with the list: logged calls first, no call twice
  rm -rf "${E2E_WORK:?}"/*
  e2e_logger_contest TEST
  cp "$scp_file" "$E2E_WORK/MASTER.SCP"
  prepare_log
  start_logger
  e2e_type "D"
  wait_places "$(expected_places "" "${logged_dl1[@]}")"
  e2e_type "L1"
  want=$(expected_places DL1 "${logged_dl1[@]}")
  wait_places "$want"
  check_colours 3 14
  [ "$(grep -cxF -- "${logged_dl1[0]}" <<<"$want")" -eq 1 ] || e2e_fail "a logged call is listed twice"
  quit_logger
  e2e_pass "logged calls first, the list's calls after them without repeats"

  # ---- small lists: CR alone ends a line; a Ctrl-Z is damage and told; a
  # list that ZK_SCP names and that is missing is told on the bottom line
  rm -rf "${E2E_WORK:?}"/*
  e2e_logger_contest TEST
  printf 'DL1ABC\rDL1ABD\rOK1XYZ\r' >"$E2E_WORK/MASTER.SCP"
  start_logger
  e2e_screen | grep -qF "SCP FILE DAMAGED" && e2e_fail "a list with CR line ends told as damaged"
  e2e_type "DL1"
  wait_places "$(printf '%s\n' DL1ABC DL1ABD; for i in $(seq 22); do echo; done)"
  quit_logger
  { printf 'DL1ABC\r\nDL1ABD\r\n\x1A'; for i in $(seq 102); do printf 'DL%dZZ\r\n' "$i"; done; } \
    >"$E2E_WORK/MASTER.SCP"
  start_logger
  e2e_row_has 20 " SCP FILE DAMAGED: 2 CALLS READ "
  e2e_type "DL1"
  wait_places "$(printf '%s\n' DL1ABC DL1ABD; for i in $(seq 22); do echo; done)"
  quit_logger
  e2e_start env ZK_SIDETONE=none ZK_SCP=/nonexistent/calls.scp "$BUILD_DIR/zkv-logger" TEST
  e2e_logger_to_entry
  e2e_row_has 25 "  scp: ZK_SCP=/nonexistent/calls.scp: no such file"
  e2e_expect_eq "$(e2e_cell 25 3 | cut -d' ' -f1-2)" "fg=15 bg=3" "colour of the notice"
  e2e_log_contact DL1ABC 1
  e2e_log_contact OK1XYZ 2  # the information area is drawn anew from the second contact on
  e2e_wait_gone "no such file"
  e2e_row_has 25 " 10 "
  quit_logger
  e2e_pass "CR line ends read, a Ctrl-Z told as damage, a missing ZK_SCP file told once"
fi

# ---- the same sessions without the file: the screens of before, exactly
captures="$E2E_TMP/screens"
: >"$captures"
capture() {  # name: rows 1-25, columns 1-61 with colours, and the cursor
  sleep 0.2  # nothing more is drawn after the key shows
  { echo "== $1"; e2e_region 1 25 1 61; } >>"$captures"
}
rm -rf "${E2E_WORK:?}"/*
e2e_logger_contest TEST
e2e_start env ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST
e2e_wait_for "...any key..."
e2e_keys Enter
e2e_wait_for "H E L P"
e2e_wait_for "QUIT (Alt-X)"
e2e_screen | grep -qF "SCP " && e2e_fail "the help names SCP without a list"
e2e_logger_past_help
e2e_keys Enter Enter Enter
e2e_wait_gone "GMT-DATE-PART"
capture "empty log, entry screen"
e2e_type "DL1"
wait_call DL1
capture "empty log, DL1"
e2e_type "ABX"
wait_call DL1ABX
capture "empty log, DL1ABX"
clear_call
e2e_type "SCP"
e2e_keys Enter
e2e_wait_cursor 33,9  # the text was taken as a call: the RS field
capture "empty log, SCP and Enter"
e2e_keys Tab
clear_call
quit_logger

rm -rf "${E2E_WORK:?}"/*
e2e_logger_contest TEST
calls_file="$E2E_TMP/fixed_calls"
printf '%s\n' DL1AB DL1ABC >"$calls_file"
prepare_log
start_logger
capture "log, entry screen"
e2e_type "D"
wait_call D
capture "log, D"
e2e_type "L1"
wait_call DL1
capture "log, DL1"
e2e_type "ABX"
wait_call DL1ABX
capture "log, DL1ABX"
quit_logger

if [ "${E2E_RECORD:-}" == 1 ]; then
  cp "$captures" "$golden"
  e2e_pass "recorded $(grep -c '^==' "$golden") screens"
  exit 0
fi
diff "$golden" "$captures" >&2 || e2e_fail "without MASTER.SCP a screen differs from before"
e2e_pass "without MASTER.SCP every screen is as before"
