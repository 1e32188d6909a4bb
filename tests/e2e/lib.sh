# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end helpers: run a built program in a private tmux server at 80x25,
# type into it, read its screen and collect its exit code. Source it from a
# test script (bash); everything is cleaned up when the script exits.
#
#   source "$SOURCE_DIR/tests/e2e/lib.sh"
#   cp "$SOURCE_DIR/tests/data/SOME.DAT" "$E2E_WORK/"    # files the program finds
#   e2e_start "$BUILD_DIR/zkv-logger" TEST                   # runs in $E2E_WORK
#   e2e_wait_for "Call"                                   # poll the screen, 10 s default
#   e2e_keys F1 C-Left M-x Enter                          # tmux key names
#   e2e_type "Q1ABC"                                      # literal text
#   code=$(e2e_wait_exit)                                 # the program's exit code
#
# Variables:
#   E2E_WORK    scratch folder the program runs in (created empty)
#   E2E_TMP     the private folder around it (exit code, pid)
#   E2E_TERM    the TERM the program sees (tmux-256color unless set)
#   BUILD_DIR, SOURCE_DIR  set by ctest
#
# Functions:
#   e2e_start PROGRAM [ARG...]  start the program in $E2E_WORK at 80x25
#   e2e_keys KEY...             send tmux key names (Up, F1, S-F11, C-j, M-x, Escape, ...)
#   e2e_type TEXT               send TEXT literally (UTF-8 characters too)
#   e2e_hex XX...               send exact bytes given in hex (1b 5b 41)
#   e2e_screen                  the screen as plain text, one line per row
#   e2e_screen_colors           the screen with its SGR colour codes
#   e2e_row N                   plain text of row N (1-based)
#   e2e_row_has N TEXT          fail unless row N shows TEXT
#   e2e_wait_row N TEXT         wait until row N shows TEXT; fail after 10 s
#   e2e_log_contact CALL NR [LOG]  type CALL, Space, NR, Enter in the call field and wait
#                               until the log file (TEST.LOG unless named) has grown
#   e2e_cells ROW FROM TO       the characters of columns FROM..TO (1-based) of row ROW
#   e2e_wait_cursor X,Y         wait until the cursor stands at 0-based column X, row Y; fail after 10 s
#   e2e_enter_call ROW CALL     type CALL into the call field of screen row ROW and leave it with
#                               Space; wait until the cursor stands in its serial number field
#   e2e_cell ROW COL            one cell (1-based): "fg=N bg=N bold=B blink=B reverse=B char=C";
#                               fg/bg are ANSI numbers 0-15 (bright 8-15), -1 for the default
#   e2e_region R1 R2 C1 C2      rows R1..R2, columns C1..C2: per row its characters, then its
#                               colours as runs "fg,bg,bold,blink,reverse*count"; and the cursor
#   e2e_wait_for TEXT [SECS]    wait until the screen contains TEXT; fail with a dump otherwise
#   e2e_wait_gone TEXT [SECS]   wait until TEXT is no longer on the screen
#   e2e_cursor                  "x,y,visible" as tmux reports it (0-based x and y)
#   e2e_resize COLS ROWS        resize the window
#   e2e_program_pid             the program's process id
#   e2e_tty_cooked              true when the pane's terminal reads lines with echo again
#                               (as a shell left it), false while a program holds it raw
#   e2e_wait_exit [SECS]        wait for the program to end and print its exit code
#   e2e_fail MESSAGE            print MESSAGE and the screen, end the test with failure
#   e2e_expect_eq GOT WANT WHAT fail unless GOT equals WANT
#   e2e_pass MESSAGE            print a success line

set -euo pipefail

: "${BUILD_DIR:?BUILD_DIR must name the build folder}"
: "${SOURCE_DIR:?SOURCE_DIR must name the source folder}"
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 1; }

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
E2E_WORK="$E2E_TMP/work"
mkdir -p "$E2E_WORK"
E2E_SERVER="e2e-$$-$RANDOM"
E2E_TARGET="main"

e2e_tmux() { tmux -L "$E2E_SERVER" "$@"; }

# Every start gets a server of its own: a server whose last session just ended
# is still shutting down and must not be asked for the next one.
E2E_SERVERS=()
e2e_cleanup() {
  local server
  for server in "${E2E_SERVERS[@]}"; do
    tmux -L "$server" kill-server >/dev/null 2>&1 || true
  done
  e2e_rigctld_stop
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_start() {
  rm -f "$E2E_TMP/exit_code" "$E2E_TMP/pid"
  # The wrapper notes the program's pid (exec keeps it) and its exit code,
  # then keeps the pane open so that the last screen can still be read.
  cat > "$E2E_TMP/run.sh" <<'EOF'
cd "$E2E_WORK" || exit 99
sh -c 'echo $$ > "$0"; exec "$@"' "$E2E_TMP/pid" "$@"
echo $? > "$E2E_TMP/exit_code.part" && mv "$E2E_TMP/exit_code.part" "$E2E_TMP/exit_code"
exec sleep 100000
EOF
  if [ ${#E2E_SERVERS[@]} -gt 0 ]; then
    e2e_tmux kill-server >/dev/null 2>&1 || true
  fi
  E2E_SERVER="e2e-$$-$RANDOM-${#E2E_SERVERS[@]}"
  E2E_SERVERS+=("$E2E_SERVER")
  e2e_tmux -f /dev/null start-server \; \
    set -s escape-time 10 \; set -s extended-keys on \; \
    set -g status off \; set -g remain-on-exit on \; \
    new-session -d -s "$E2E_TARGET" -x 80 -y 25 \
      env TERM="${E2E_TERM:-tmux-256color}" LC_ALL=C.UTF-8 E2E_WORK="$E2E_WORK" E2E_TMP="$E2E_TMP" \
      sh "$E2E_TMP/run.sh" "$@"
  local i
  for ((i = 0; i < 200; i++)); do
    [ -s "$E2E_TMP/pid" ] && return 0
    sleep 0.05
  done
  e2e_fail "the program did not start: $*"
}

e2e_keys() { e2e_tmux send-keys -t "$E2E_TARGET" "$@"; }
e2e_type() { e2e_tmux send-keys -t "$E2E_TARGET" -l -- "$1"; }
e2e_hex() { e2e_tmux send-keys -t "$E2E_TARGET" -H "$@"; }

e2e_screen() { e2e_tmux capture-pane -p -N -t "$E2E_TARGET"; }
e2e_screen_colors() { e2e_tmux capture-pane -p -e -N -t "$E2E_TARGET"; }
e2e_row() { e2e_screen | sed -n "${1}p"; }
e2e_row_has() {  # row text
  e2e_row "$1" | grep -qF -- "$2" || e2e_fail "row $1 does not show '$2'"
}
e2e_wait_row() {  # row text
  local i
  for ((i = 0; i < 200; i++)); do
    e2e_row "$1" | grep -qF -- "$2" && return 0
    sleep 0.05
  done
  e2e_fail "row $1 never showed '$2'"
}
e2e_cells() {  # row from to
  local line
  line=$(e2e_row "$1")
  printf '%s' "${line:$(($2 - 1)):$(($3 - $2 + 1))}"
}
e2e_wait_cursor() {  # x,y
  local i
  for ((i = 0; i < 200; i++)); do
    [ "$(e2e_cursor)" == "$1,1" ] && return 0
    sleep 0.05
  done
  e2e_fail "the cursor never reached $1"
}
# Once the call is processed the cursor stands in the serial number field (screen column 42).
e2e_enter_call() {  # row call
  e2e_type "$2"
  e2e_keys Space
  e2e_wait_cursor "41,$(($1 - 1))"
}
e2e_log_contact() {  # call serial [log file]
  local log=${3:-$E2E_WORK/TEST.LOG} before i
  before=$(stat -L -c %s "$log" 2>/dev/null || echo 0)
  e2e_type "$1"
  e2e_keys Space
  e2e_type "$2"
  e2e_keys Enter
  for ((i = 0; i < 200; i++)); do
    [ "$(stat -L -c %s "$log" 2>/dev/null || echo 0)" -gt "$before" ] && return 0
    sleep 0.05
  done
  e2e_fail "contact $1 not written"
}

# Walks the coloured capture with the SGR state carried across lines and
# hands each cell with its state to cell(row, col, char). Works on bytes, so
# that any awk will do; a UTF-8 character is a lead byte and its continuation bytes.
e2e_cells_awk='
    BEGIN {
      for (i = 1; i < 256; i++) ord[sprintf("%c", i)] = i
      fg = -1; bg = -1; bold = 0; blink = 0; reverse = 0
    }
    function sgr(text,   n, p, i, v) {
      if (text == "") text = "0"
      n = split(text, p, ";")
      for (i = 1; i <= n; i++) {
        v = p[i] + 0
        if (v == 0) { fg = -1; bg = -1; bold = 0; blink = 0; reverse = 0 }
        else if (v == 1) bold = 1
        else if (v == 5) blink = 1
        else if (v == 7) reverse = 1
        else if (v == 22) bold = 0
        else if (v == 25) blink = 0
        else if (v == 27) reverse = 0
        else if (v >= 30 && v <= 37) fg = v - 30
        else if (v == 39) fg = -1
        else if (v >= 40 && v <= 47) bg = v - 40
        else if (v == 49) bg = -1
        else if (v >= 90 && v <= 97) fg = v - 90 + 8
        else if (v >= 100 && v <= 107) bg = v - 100 + 8
        else if ((v == 38 || v == 48) && p[i + 1] == "5") {
          if (v == 38) fg = p[i + 2] + 0; else bg = p[i + 2] + 0
          i += 2
        }
      }
    }
    {
      line = $0; col = 0; len = length(line); i = 1
      while (i <= len) {
        c = substr(line, i, 1)
        if (c == "\033" && substr(line, i + 1, 1) == "[") {
          j = i + 2
          while (j <= len && substr(line, j, 1) !~ /[@-~]/) j++
          if (substr(line, j, 1) == "m") sgr(substr(line, i + 2, j - i - 2))
          i = j + 1
          continue
        }
        k = i + 1
        while (k <= len && ord[substr(line, k, 1)] >= 128 && ord[substr(line, k, 1)] < 192) k++
        col++
        cell(NR, col, substr(line, i, k - i))
        i = k
      }
      end_row(NR)
    }'

e2e_cell() {
  local screen
  screen=$(e2e_screen_colors)
  LC_ALL=C awk -v want_row="$1" -v want_col="$2" '
    function cell(row, col, ch) {
      if (row == want_row && col == want_col) {
        printf "fg=%d bg=%d bold=%d blink=%d reverse=%d char=%s\n", fg, bg, bold, blink, reverse, ch
        found = 1
        exit
      }
    }
    function end_row(row) {}
    END { if (!found) print "none" }'"$e2e_cells_awk" <<<"$screen"
}

e2e_region() {
  local screen
  screen=$(e2e_screen_colors)
  LC_ALL=C awk -v r1="$1" -v r2="$2" -v c1="$3" -v c2="$4" '
    function cell(row, col, ch,   state) {
      if (row < r1 || row > r2 || col < c1 || col > c2) return
      text = text ch
      state = fg "," bg "," bold "," blink "," reverse
      if (state == last) { count++; return }
      if (count) runs = runs " " last "*" count
      last = state; count = 1
    }
    function end_row(row) {
      if (row >= r1 && row <= r2) {
        if (count) runs = runs " " last "*" count
        printf "%2d %s\n   %s\n", row, text, substr(runs, 2)
      }
      text = ""; runs = ""; last = ""; count = 0
    }'"$e2e_cells_awk" <<<"$screen"
  echo "cursor $(e2e_cursor)"
}

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  e2e_screen >&2 || true
  echo "----------------" >&2
  exit 1
}

e2e_pass() { echo "ok: $*"; }

e2e_expect_eq() {
  [ "$1" == "$2" ] || e2e_fail "$3: got '$1', want '$2'"
}

e2e_wait_for() {
  local text=$1 secs=${2:-10} i screen
  for ((i = 0; i < secs * 20; i++)); do
    screen=$(e2e_screen)
    grep -qF -- "$text" <<<"$screen" && return 0
    sleep 0.05
  done
  e2e_fail "timed out after ${secs}s waiting for '$text'"
}

e2e_wait_gone() {
  local text=$1 secs=${2:-10} i screen
  for ((i = 0; i < secs * 20; i++)); do
    screen=$(e2e_screen)
    grep -qF -- "$text" <<<"$screen" || return 0
    sleep 0.05
  done
  e2e_fail "timed out after ${secs}s waiting for '$text' to go"
}

e2e_cursor() { e2e_tmux display -p -t "$E2E_TARGET" '#{cursor_x},#{cursor_y},#{cursor_flag}'; }

e2e_resize() { e2e_tmux resize-window -t "$E2E_TARGET" -x "$1" -y "$2"; }

e2e_program_pid() { cat "$E2E_TMP/pid"; }

e2e_tty_cooked() {
  local modes
  modes=$(stty -F "$(e2e_tmux display -p -t "$E2E_TARGET" '#{pane_tty}')" -a) || return 1
  grep -qE '(^| )icanon( |$)' <<<"$modes" && grep -qE '(^| )echo( |$)' <<<"$modes"
}

e2e_wait_exit() {
  local secs=${1:-10} i
  for ((i = 0; i < secs * 20; i++)); do
    if [ -s "$E2E_TMP/exit_code" ]; then
      cat "$E2E_TMP/exit_code"
      return 0
    fi
    sleep 0.05
  done
  e2e_fail "the program did not end within ${secs}s"
}

# Hamlib's dummy rig for the rig-control tests (Debian package libhamlib-utils).
#   e2e_rigctld_start [PORT]   rigctld -m 1 on 127.0.0.1, on PORT or a free port; sets E2E_RIG_PORT
#   e2e_rigctld_stop           ends it (also done at exit)
#   e2e_rig COMMAND...         rigctl to it, for example: e2e_rig F 14025000; e2e_rig f
E2E_RIGCTLD_PID="" E2E_RIG_PORT=""
e2e_rig() { rigctl -m 2 -r "127.0.0.1:$E2E_RIG_PORT" "$@"; }
e2e_rigctld_stop() {
  if [ -n "$E2E_RIGCTLD_PID" ]; then
    kill "$E2E_RIGCTLD_PID" 2>/dev/null || true
    wait "$E2E_RIGCTLD_PID" 2>/dev/null || true
  fi
  E2E_RIGCTLD_PID=""
}
# Ours once it answers and still runs a little later: rigctld ends at once
# when its port is taken.
e2e_rigctld_start() {
  local want=${1:-} port i attempt
  for ((attempt = 0; attempt < 20; attempt++)); do
    port=${want:-$((20000 + RANDOM % 40000))}
    rigctld -m 1 -T 127.0.0.1 -t "$port" >>"$E2E_TMP/rigctld.log" 2>&1 &
    E2E_RIGCTLD_PID=$!
    for ((i = 0; i < 100; i++)); do
      kill -0 "$E2E_RIGCTLD_PID" 2>/dev/null || break
      if rigctl -m 2 -r "127.0.0.1:$port" f >/dev/null 2>&1; then
        sleep 0.3
        kill -0 "$E2E_RIGCTLD_PID" 2>/dev/null || break
        E2E_RIG_PORT=$port
        return 0
      fi
      sleep 0.05
    done
    e2e_rigctld_stop
    sleep 0.2
  done
  e2e_fail "rigctld did not start (port ${want:-random})"
}

# Steps shared by the tests of the logger and the label printer.
#   e2e_logger_contest [NAME]   the small country file and a prepared NAME.PAR (TEST
#                               by default) in $E2E_WORK, so that no form is shown
#   e2e_logger_past_help        Esc through the start-up help until the time window shows
#   e2e_logger_to_entry         from the load message through help and time window to the entry line
#   e2e_logger_quit             Alt-X, confirmed, and an exit code of 0
#   e2e_labels_to_list          the label printer from its start to the contact list of TEST.LOG
e2e_logger_contest() {
  local name=${1:-TEST} i
  cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$E2E_WORK/"
  {
    printf '%s\r\n' LA1ABC 42 KARI "GATA 1" HYTTA SOSB 890
    for i in $(seq 12); do printf 'MSG%s\r\n' "$i"; done
    printf '0\r\n'
  } >"$E2E_WORK/$name.PAR"
}
e2e_logger_past_help() {
  # One Esc for each help screen seen, never one that could reach the time window.
  local i screen
  for ((i = 0; i < 200; i++)); do
    screen=$(e2e_screen)
    grep -qF "GMT-DATE-PART" <<<"$screen" && return 0
    if grep -qF "H E L P" <<<"$screen"; then
      e2e_keys Escape
      e2e_wait_gone "H E L P"
    else
      sleep 0.05
    fi
  done
  e2e_wait_for "GMT-DATE-PART"
}
e2e_logger_to_entry() {
  e2e_wait_for "...any key..."
  e2e_keys Enter
  e2e_logger_past_help
  e2e_keys Enter Enter Enter
  e2e_wait_gone "GMT-DATE-PART"
}
e2e_labels_to_list() {
  e2e_wait_for "OPERATOR FILE"
  e2e_keys Enter
  e2e_wait_for "LOG FILE"
  e2e_keys Enter
  e2e_wait_for " TEST.LOG "
}
e2e_logger_quit() {
  e2e_keys M-x
  e2e_wait_for "Are you sure"
  e2e_keys y
  e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code"
}
