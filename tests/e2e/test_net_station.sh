#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Three loggers of one station on one nats-server: a duplicate across
# computers named on the worked-before panel, the same totals and score on
# every panel, the NET list, a correction and a cancel arriving at the
# others, the exports of the whole station (Cabrillo with a transmitter per
# computer, ADIF naming the computer) and LOG/RES of the own log only; then
# ZK_NET with a bad ZK_STATION.
source "$SOURCE_DIR/tests/e2e/lib.sh"
source "$SOURCE_DIR/tests/e2e/net_lib.sh"
export LC_ALL=C.UTF-8

row_starts() { net_on "$1"; [[ "$(e2e_row "$2")" == "$3"* ]]; }

net_server_start
for name in RUN1 RUN2 MULT; do
  net_logger "$name"
  e2e_wait_row 19 "NET linked"
done
e2e_pass "three loggers linked"

# ---- a duplicate of another computer's contact
net_log RUN1 dl1abc 5
net_on RUN2
e2e_type dl1abc
e2e_keys Space
net_wait_until 5 row_starts RUN2 23 " 20  RUN1  "
e2e_expect_eq "$(e2e_cell 23 6)" "fg=9 bg=4 bold=0 blink=0 reverse=0 char=R" "colour of the duplicate's line"
entry=$(($(e2e_cursor | cut -d, -f2) + 1))
e2e_row "$entry" | grep -q "DL1ABC █████" || e2e_fail "the entry line is not marked as a duplicate"
e2e_type 7
e2e_keys Enter
net_wait_until 5 eval '[ -s "$E2E_WORK/TEST.LOG" ]'
e2e_pass "a duplicate of RUN1's contact is told at RUN2, naming RUN1"

# ---- the same totals and score on every panel
net_on MULT
e2e_keys M-F2  # 40 m
net_log MULT ok1aa 9
net_log RUN2 w1aw 12
net_wait_until 10 net_totals_are "TOTAL 3 5 SCORE 15" RUN1 RUN2 MULT
e2e_pass "every panel shows the station's totals"

# ---- NET
net_on RUN1
e2e_type net
e2e_keys Enter
e2e_wait_for "N E T"
for name in RUN1 RUN2 MULT; do e2e_screen | grep -qE "$name +(20|40) +[0-9]+ +(now|[0-9]+ s) +linked" ||
  e2e_fail "NET does not list $name as linked"; done
e2e_keys Escape
e2e_wait_gone "N E T"
e2e_pass "NET lists the three computers"

# ---- a correction and a cancel reach the others
net_on RUN1
e2e_keys Up
e2e_keys BSpace
e2e_type d
e2e_keys Enter Enter Enter Enter
net_on MULT
e2e_type dl1abd
e2e_keys Space
net_wait_until 5 row_starts MULT 23 " 20  RUN1  "
e2e_keys M-w  # not logged: the new contact's fields emptied
net_on RUN1
e2e_keys Up M-w
net_wait_until 10 net_totals_are "TOTAL 3 4 SCORE 12" RUN1 RUN2 MULT
e2e_pass "RUN1's correction and cancel arrive at the other computers"

# ---- the exports of the whole station, the result file of the own log
net_on MULT
e2e_type cabrillo
e2e_keys Enter
net_wait_until 5 eval '[ -s "$E2E_WORK/TEST.CBR" ]'
qso=$(grep '^QSO:' "$E2E_WORK/TEST.CBR" | tr -d '\r')
e2e_expect_eq "$(wc -l <<<"$qso")" 3 "QSO lines of the station (the cancelled one left out)"
e2e_expect_eq "$(awk '{ print $4 $5 }' <<<"$qso" | sort -c && echo sorted)" sorted "QSO lines in time order"
# call and transmitter id of each line: RUN2's two share one, MULT's is another
ids=$(awk '{ print $10 "=" $NF }' <<<"$qso" | sort | tr '\n' ' ')
[[ "$ids" =~ ^DL1ABC=([0-9])\ OK1AA=([0-9])\ W1AW=([0-9])\ $ ]] || e2e_fail "transmitter ids: $ids"
[ "${BASH_REMATCH[1]}" == "${BASH_REMATCH[3]}" ] && [ "${BASH_REMATCH[1]}" != "${BASH_REMATCH[2]}" ] ||
  e2e_fail "transmitter ids per computer: $ids"
e2e_type adif
e2e_keys Enter
net_wait_until 5 eval '[ -s "$E2E_WORK/TEST.ADI" ]'
records=$(tr -d '\r\n' <"$E2E_WORK/TEST.ADI" | LC_ALL=C sed 's/<eor>/\n/g' |
  LC_ALL=C sed -nE 's/.*<call:[0-9]+>([A-Z0-9]+) .*<app_zkv-logger_computer:[0-9]+>([A-Z0-9]+) .*/\1=\2/p' | sort | tr '\n' ' ')
e2e_expect_eq "$records" "DL1ABC=RUN2 OK1AA=MULT W1AW=RUN2 " "the computer of each ADIF record"
e2e_type log/res
e2e_keys Enter
net_wait_until 5 eval '[ -s "$E2E_WORK/TEST.RES" ]'
e2e_expect_eq "$(wc -l <"$E2E_WORK/TEST.RES")" 1 "LOG/RES holds MULT's own contact only"
e2e_type printlog
e2e_keys Enter
e2e_wait_for "C O N T E S T   L O G   P R I N T"
for answer in IC-706 DIPOLE 60; do
  e2e_type "$answer"
  e2e_keys Enter
done
e2e_wait_for "CONTEST LOG   OK -> TEST.FIL !"
grep -aq "NR OF POINTS     :  1" "$E2E_WORK/TEST.FIL" && grep -aq "NR OF MULTIPL.   :  1" "$E2E_WORK/TEST.FIL" ||
  e2e_fail "PRINTLOG's summary is not MULT's own: $(grep -a 'NR OF' "$E2E_WORK/TEST.FIL")"
e2e_pass "CABRILLO and ADIF write the station's log, LOG/RES and PRINTLOG the own"

for name in RUN1 RUN2 MULT; do net_quit "$name"; done
[ -s "$NET_DIR/MULT/work/TEST.NET" ] || e2e_fail "MULT kept no TEST.NET"

# ---- a bad setting: one line naming the variable, exit code 2, nothing written
E2E_TMP="$NET_DIR/bad"
E2E_WORK="$E2E_TMP/work"
mkdir -p "$E2E_WORK"
e2e_logger_contest
before=$(ls "$E2E_WORK")
for station in "" "RUN-1" "TOOLONG99"; do
  E2E_SERVER="none-$$"
  e2e_start env ZK_NET="$NET_URL" ZK_STATION="$station" "$BUILD_DIR/zkv-logger" TEST
  e2e_expect_eq "$(e2e_wait_exit)" 2 "exit code with ZK_STATION='$station'"
  e2e_screen | grep -q "^ZK_STATION must " || e2e_fail "no line naming ZK_STATION"
  e2e_expect_eq "$(ls "$E2E_WORK")" "$before" "files after ZK_STATION='$station'"
done
e2e_pass "a bad ZK_STATION stops the logger before it writes anything"
