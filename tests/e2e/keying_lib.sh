# SPDX-License-Identifier: GPL-3.0-or-later
# Keying helpers shared by the end-to-end tests that watch the practice
# keying device. Source it after lib.sh; $practice names the practice file.
#
#   keying_dash_contest FOLDER    a contest TEST keying through COM1 (register
#                                 3FCh = 1020) whose F1 is a message of dashes,
#                                 sent at the slowest speed, 10 WPM (the setup's
#                                 6 is raised to it): each dash keeps the key
#                                 down for about 330 ms
#   keying_wait_key_down          wait until the practice file ends in DOWN
#   keying_key_up_by_ending WHAT  the practice file ends in DOWN, UP, and the
#                                 UP came before the dash was over: the ending
#                                 put the key up, not the end of the element
#   keying_decode FILE FROM DASH CHAR WORD
#                                 the key changes of a file in the practice
#                                 format from line FROM on, as text: a key-down
#                                 longer than DASH ms is a dash, a key-up
#                                 longer than CHAR ms ends a character and one
#                                 longer than WORD ms a word ('#' stands for
#                                 elements that are no character)
#   keying_downs FILE FROM        the length of each key-down from line FROM on,
#                                 in whole ms, one line
#   keying_longest_pause FILE FROM  the longest key-up between two key-downs
#                                 from line FROM on, in whole ms
#   keying_com1_contest MESSAGE...  ZKVCTY.DAT and a contest TEST in $E2E_WORK
#                                 keying through COM1 (register 3FCh = 1020)
#                                 with the twelve messages given
#
# The fake Winkeyer (tests/e2e/fake_winkeyer.cpp) on a pseudo-terminal:
#   keying_winkeyer_start [OPTION...]  starts it with its link $E2E_WORK/WK and
#                                 what it keys in $keyed ($E2E_WORK/KEYED.TXT);
#                                 its pid in $winkeyer_pid; stopped at the end
#   keying_winkeyer_unplug        ends it: the link goes, the terminal hangs up
#   keying_keyed_lines            the lines of $keyed so far
#   keying_keyed_sent             waits until $keyed has not grown for half a
#                                 second and its last key change is UP
#   keying_keyed_from FROM        $keyed from line FROM on as text, at 40 WPM
#   keying_keyed_for KEY...       sends the keys and gives what was keyed for them
#   keying_keyed_ends LINE WHAT   waits (5 s at most) until the last line of $keyed
#                                 is LINE: the fake takes in what it is sent on its own time

keying_dash_contest() {  # folder
  cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$1/"
  {
    printf '%s\r\n' Q9ZZ 42 Kari "Gata 1" Hytta "SOSB" 1020 "00000 00000 00000"
    for i in $(seq 11); do printf 'MSG%s\r\n' "$i"; done
    printf '0\r\n'
  } >"$1/TEST.PAR"
  printf '%s\r\n' 6 0 TRUE FALSE 500 " 1.0000000000E+00" 600 FALSE 60 >"$1/DEFAULT.SET"
}

keying_wait_key_down() {
  local i
  for ((i = 0; i < 400; i++)); do
    tail -n1 "$practice" 2>/dev/null | grep -q ' DOWN$' && return 0
    sleep 0.01
  done
  e2e_fail "the key never went down"
}

keying_key_up_by_ending() {  # what
  local last
  last=$(tail -n2 "$practice" | awk 'NR == 1 && $2 == "DOWN" { down = $1 } NR == 2 && $2 == "UP" && down != "" {
    printf "%d", ($1 - down) * 1000 }')
  [ -n "$last" ] || e2e_fail "$1: the practice file does not end in DOWN, UP: $(tail -n2 "$practice" | tr '\n' ' ')"
  ((last < 250)) || e2e_fail "$1: the key stayed down for the whole dash (${last} ms)"
}

keying_decode() {  # file from dash_ms char_ms word_ms
  tail -n +"$2" "$1" | awk -v dash="$3" -v char="$4" -v word="$5" '
    BEGIN {
      split("A .- B -... C -.-. D -.. E . F ..-. G --. H .... I .. J .--- K -.- L .-.. M -- N -. O --- " \
            "P .--. Q --.- R .-. S ... T - U ..- V ...- W .-- X -..- Y -.-- Z --.. 1 .---- 2 ..--- " \
            "3 ...-- 4 ....- 5 ..... 6 -.... 7 --... 8 ---.. 9 ----. 0 ----- / -..-. ? ..--.. = --..--", t, " ")
      for (i = 1; i < length(t); i += 2) morse[t[i + 1]] = t[i]
    }
    function flush() { if (sym != "") { out = out ((sym in morse) ? morse[sym] : "#"); sym = "" } }
    $2 == "DOWN" {
      if (up != "") { gap = ($1 - up) * 1000; if (gap > char) flush(); if (gap > word) out = out " " }
      down = $1
    }
    $2 == "UP" && down != "" { sym = sym ((($1 - down) * 1000 > dash) ? "-" : "."); up = $1; down = "" }
    END { flush(); print out }'
}

keying_longest_pause() {  # file from
  tail -n +"$2" "$1" | awk '
    $2 == "DOWN" && up != "" && ($1 - up) > gap { gap = $1 - up }
    $2 == "UP" { up = $1 }
    END { printf "%d", gap * 1000 }'
}

keying_com1_contest() {  # message...
  cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$E2E_WORK/"
  {
    printf '%s\r\n' Q9ZZ 42 Kari "Gata 1" Hytta "SOSB" 1020
    printf '%s\r\n' "$@"
    printf '0\r\n'
  } >"$E2E_WORK/TEST.PAR"
}

keying_downs() {  # file from
  tail -n +"$2" "$1" | awk '
    $2 == "DOWN" { down = $1 }
    $2 == "UP" && down != "" { printf "%s%d", sep, ($1 - down) * 1000 + 0.5; sep = " "; down = "" }
    END { print "" }'
}

keyed="$E2E_WORK/KEYED.TXT"
winkeyer_pid=""
keying_winkeyer_unplug() {
  [ -n "$winkeyer_pid" ] || return 0
  kill "$winkeyer_pid" 2>/dev/null || true
  wait "$winkeyer_pid" 2>/dev/null || true
  winkeyer_pid=""
}
trap 'keying_winkeyer_unplug; e2e_cleanup' EXIT

keying_winkeyer_start() {  # [option...]
  keying_winkeyer_unplug
  rm -f "$E2E_WORK/WK"
  "$BUILD_DIR/tests/fake_winkeyer" "$@" "$E2E_WORK/WK" "$keyed" &
  winkeyer_pid=$!
  local i
  for ((i = 0; i < 200; i++)); do
    [ -L "$E2E_WORK/WK" ] && return 0
    sleep 0.02
  done
  e2e_fail "the fake Winkeyer made no link"
}

keying_keyed_lines() { [ -f "$keyed" ] && wc -l <"$keyed" || echo 0; }

keying_keyed_sent() {
  local last=-1 now i
  for ((i = 0; i < 100; i++)); do
    now=$(keying_keyed_lines)
    if [ "$now" == "$last" ] && grep -E ' (DOWN|UP)$' "$keyed" | tail -n1 | grep -q ' UP$'; then return 0; fi
    last=$now
    sleep 0.5
  done
  e2e_fail "the fake Winkeyer kept keying"
}

# At 40 WPM a dot is 30 ms: dashes from 60 ms, character spaces from 60 ms,
# word spaces from 150 ms (at 50 WPM the same thresholds hold).
keying_keyed_from() { keying_decode "$keyed" "$1" 60 60 150; }

keying_keyed_for() {  # key...
  local start=$(($(keying_keyed_lines) + 1))
  e2e_keys "$@"
  sleep 0.3
  keying_keyed_sent
  keying_keyed_from "$start"
}

keying_keyed_ends() {  # line what
  local i
  for ((i = 0; i < 250; i++)); do
    [ "$(tail -n1 "$keyed")" == "$1" ] && return 0
    sleep 0.02
  done
  e2e_fail "$2: $(tail -n3 "$keyed" | tr '\n' ' ')"
}
