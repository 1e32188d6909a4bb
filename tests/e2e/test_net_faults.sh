#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shared log's faults with two loggers and a late joiner: the server
# killed and started again mid-contest (one notice, logging goes on, the
# waiting contacts go once it is back); one computer cut off its server for
# 100 contacts while the other logs on, then back: each contact arrives once;
# a late joiner gets every contact at start-up; a logger started again
# doubles nothing.
source "$SOURCE_DIR/tests/e2e/lib.sh"
source "$SOURCE_DIR/tests/e2e/net_lib.sh"
export LC_ALL=C.UTF-8

net_server_start
net_relay_start
net_logger RUN1 "$NET_RELAY_URL"
net_logger RUN2
net_wait_until 5 net_indicator_is RUN1 "NET linked"
net_wait_until 5 net_indicator_is RUN2 "NET linked"
net_log RUN1 dl1abc 1
net_log RUN2 ok1aa 2
net_wait_until 5 net_totals_are "TOTAL 2 2 SCORE 4" RUN1 RUN2
e2e_pass "two loggers linked"

# ---- the server killed, contacts logged meanwhile, the server back
net_node_kill 0
net_wait_until 10 net_indicator_is RUN1 "NET offline"
net_wait_until 10 net_indicator_is RUN2 "NET offline"
net_on RUN2
e2e_row_has 25 "  net: no server answers, contacts wait: nats://127.0.0.1:"
net_log RUN1 ja1aaa 3
net_log RUN1 ja2bbb 4
net_log RUN2 w1aw 5
net_wait_until 5 net_indicator_is RUN1 "NET offline, 2 wait"
net_node_start 0
net_wait_until 15 net_indicator_is RUN1 "NET linked"
net_wait_until 15 net_indicator_is RUN2 "NET linked"
net_wait_until 10 net_totals_are "TOTAL 4 11 SCORE 44" RUN1 RUN2
net_on RUN2
[[ "$(e2e_row 25)" != *"net:"* ]] || e2e_fail "the notice of the loss stays after the server is back"
e2e_pass "the server killed and started again: nothing lost, the notice taken back"

# ---- RUN1 cut off for 100 contacts, RUN2 logging on
net_relay_cut
net_wait_until 10 net_indicator_is RUN1 "NET offline"
net_log RUN2 ua1aa 6
started=$(date +%s%N)
for n in $(seq 1 100); do
  net_log RUN1 "k${n}xy" "$n"
done
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
net_wait_until 5 net_indicator_is RUN1 "NET offline, 100 wait"
net_relay_restore
net_wait_until 20 net_indicator_is RUN1 "NET linked"
# 106 contacts: DL1ABC, JA1AAA, JA2BBB and K1XY..K100XY of RUN1, OK1AA, W1AW and UA1AA of RUN2.
net_wait_until 20 net_totals_are "TOTAL 5 312 SCORE 1560" RUN1 RUN2
net_on RUN2
e2e_type net
e2e_keys Enter
e2e_wait_for "N E T"
e2e_screen | grep -qE "RUN1 +20 +103 " || e2e_fail "RUN2 does not hold RUN1's 103 contacts once each"
e2e_keys Escape
e2e_pass "RUN1 logged 100 contacts offline in ${elapsed_ms} ms, all sent once when back"

# ---- a late joiner, and a logger started again
net_logger MULT
net_wait_until 10 net_totals_are "TOTAL 5 312 SCORE 1560" MULT
net_quit RUN1
net_logger RUN1 "$NET_URL"
net_wait_until 10 net_indicator_is RUN1 "NET linked"
net_wait_until 10 net_totals_are "TOTAL 5 312 SCORE 1560" RUN1 RUN2 MULT
e2e_pass "a late joiner gets every contact; a logger started again doubles nothing"
for name in RUN1 RUN2 MULT; do net_quit "$name"; done
