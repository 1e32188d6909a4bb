#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shared log on a three-node JetStream cluster (routes on loopback, the
# bucket kept on all three): two loggers log on while one node is killed
# mid-contest, nothing is lost or doubled; the node started again catches
# up, and a late joiner that knows only that node gets every contact.
source "$SOURCE_DIR/tests/e2e/lib.sh"
source "$SOURCE_DIR/tests/e2e/net_lib.sh"
export LC_ALL=C.UTF-8

log_five() {  # from: RUN1 JA contacts, RUN2 DL contacts, numbers from..from+4
  local n
  for ((n = $1; n < $1 + 5; n++)); do
    net_log RUN1 "ja${n}aa" "$n"
    net_log RUN2 "dl${n}ab" "$n"
  done
}

net_cluster_start
net_logger RUN1 "$NET_URLS"
net_logger RUN2 "$NET_URLS"
log_five 1
# The cluster elects its leaders first: the contacts wait until then.
net_wait_until 60 net_totals_are "TOTAL 2 20 SCORE 40" RUN1 RUN2
e2e_pass "two loggers share their contacts through the cluster"

net_node_kill 0
log_five 6
net_wait_until 90 net_totals_are "TOTAL 2 40 SCORE 80" RUN1 RUN2
for name in RUN1 RUN2; do
  net_on "$name"
  net_wait_until 30 eval '[[ "$(e2e_row 19)" == *" NET linked "* ]]'
done
e2e_pass "a node killed mid-contest: nothing lost, nothing doubled"

net_node_start 0
net_logger MULT "nats://127.0.0.1:${NET_NODE_PORTS[0]}"
net_wait_until 60 net_totals_are "TOTAL 2 40 SCORE 80" MULT
e2e_pass "the node back catches up: a joiner that knows only it gets every contact"
for name in RUN1 RUN2 MULT; do net_quit "$name"; done
