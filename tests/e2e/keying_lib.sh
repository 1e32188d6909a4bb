# SPDX-License-Identifier: GPL-3.0-or-later
# Keying helpers shared by the end-to-end tests that watch the practice
# keying device. Source it after lib.sh; $practice names the practice file.
#
#   keying_dash_contest FOLDER    a contest TEST keying through COM1 (register
#                                 3FCh = 1020) whose F1 is a message of dashes,
#                                 sent at 6 WPM: each dash keeps the key down
#                                 for 600 ms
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
  ((last < 500)) || e2e_fail "$1: the key stayed down for the whole dash (${last} ms)"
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

keying_downs() {  # file from
  tail -n +"$2" "$1" | awk '
    $2 == "DOWN" { down = $1 }
    $2 == "UP" && down != "" { printf "%s%d", sep, ($1 - down) * 1000 + 0.5; sep = " "; down = "" }
    END { print "" }'
}
