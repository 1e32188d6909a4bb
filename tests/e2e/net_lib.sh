# SPDX-License-Identifier: GPL-3.0-or-later
# Shared-log helpers for the end-to-end tests (source after lib.sh): real
# nats-server processes on free loopback ports with a scratch store, one node
# or three with routes, and several loggers at once, each a computer of the
# station in a folder and tmux server of its own. The e2e_* functions of
# lib.sh talk to the computer chosen last with net_on.
#
#   net_server_start            one node; sets NET_URL
#   net_cluster_start           three nodes with routes; sets NET_URLS (a ZK_NET list)
#   net_node_kill I             ends node I (0-based) at once, as a crash would
#   net_node_start I            starts node I again on its ports and store
#   net_relay_start             a relay to node 0 on a free port; sets NET_RELAY_URL
#   net_relay_cut               ends the relay: a computer linked through it is cut off
#   net_relay_restore           the relay again on its port: the computer is back
#   net_logger NAME [ZK_NET]    a logger with ZK_STATION=NAME on contest TEST in its own folder,
#                               brought to the entry line; ZK_NET is NET_URL unless given
#   net_on NAME                 the e2e_* functions now see and type into NAME's logger
#   net_quit NAME               Alt-X, y: a confirmed quit, exit code 0
#   net_log NAME CALL NR        logs a contact on NAME and waits until its log file grew
#   net_panel_totals NAME       the statistics panel's TOTAL and SCORE rows of NAME as
#                               one line of words: "TOTAL 3 5 SCORE 15"
#   net_totals_are TOTALS NAME...  true when each of the loggers' panels shows them
#   net_indicator_is NAME TEXT  true when NAME's indicator on the log frame shows TEXT
#   net_wait_until SECS CMD...  polls CMD until it succeeds; fails the test after SECS
command -v nats-server >/dev/null || e2e_fail "nats-server is not installed (Debian package nats-server)"

NET_DIR="$E2E_TMP/station"
mkdir -p "$NET_DIR"
NET_HOME_TMP=$E2E_TMP
NET_NODE_PIDS=() NET_NODE_PORTS=() NET_ROUTE_PORTS=()
NET_RELAY_PID="" NET_RELAY_PORT=""
declare -A NET_SERVER_OF NET_TMP_OF

net_free_port() {
  perl -MIO::Socket::INET -e 'print IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1", LocalPort => 0)->sockport'
}

net_node_stop_all() {
  local pid
  for pid in "${NET_NODE_PIDS[@]}"; do
    [ -n "$pid" ] || continue
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  NET_NODE_PIDS=()
}
net_cleanup() {
  net_relay_cut
  net_node_stop_all
  E2E_TMP=$NET_HOME_TMP
  local server
  for server in "${NET_SERVER_OF[@]}"; do tmux -L "$server" kill-server >/dev/null 2>&1 || true; done
  e2e_cleanup
}
trap net_cleanup EXIT

# Writes node I's configuration: its client port, its store, routes to the others.
net_node_config() {
  local i=$1 nodes=$2 j routes=""
  local dir="$NET_DIR/node$i"
  mkdir -p "$dir"
  {
    echo "server_name: n$i"
    echo "listen: 127.0.0.1:${NET_NODE_PORTS[$i]}"
    echo "jetstream { store_dir: \"$dir/store\" }"
    if [ "$nodes" -gt 1 ]; then
      for ((j = 0; j < nodes; j++)); do
        [ "$j" -eq "$i" ] || routes+="${routes:+, }nats://127.0.0.1:${NET_ROUTE_PORTS[$j]}"
      done
      echo "cluster { name: zkv, listen: 127.0.0.1:${NET_ROUTE_PORTS[$i]}, routes: [ $routes ] }"
    fi
  } >"$dir/server.conf"
}

net_node_start() {
  local i=$1 dir="$NET_DIR/node$1" k before
  before=$(grep -c "Server is ready" "$dir/server.log" 2>/dev/null || true)
  nats-server -c "$dir/server.conf" >>"$dir/server.log" 2>&1 &
  NET_NODE_PIDS[$i]=$!
  for ((k = 0; k < 200; k++)); do
    [ "$(grep -c "Server is ready" "$dir/server.log" 2>/dev/null || true)" -gt "${before:-0}" ] && return 0
    kill -0 "${NET_NODE_PIDS[$i]}" 2>/dev/null || e2e_fail "nats-server node $i ended: $(tail -3 "$dir/server.log")"
    sleep 0.05
  done
  e2e_fail "nats-server node $i did not get ready"
}

net_node_kill() {
  local i=$1
  kill -9 "${NET_NODE_PIDS[$i]}" 2>/dev/null || true
  wait "${NET_NODE_PIDS[$i]}" 2>/dev/null || true
  NET_NODE_PIDS[$i]=""
}

net_nodes_start() {  # count
  local nodes=$1 i
  for ((i = 0; i < nodes; i++)); do
    NET_NODE_PORTS[$i]=$(net_free_port)
    NET_ROUTE_PORTS[$i]=$(net_free_port)
  done
  for ((i = 0; i < nodes; i++)); do net_node_config "$i" "$nodes"; done
  for ((i = 0; i < nodes; i++)); do net_node_start "$i"; done
  NET_URLS=""
  for ((i = 0; i < nodes; i++)); do NET_URLS+="${NET_URLS:+,}nats://127.0.0.1:${NET_NODE_PORTS[$i]}"; done
  NET_URL="nats://127.0.0.1:${NET_NODE_PORTS[0]}"
}
net_server_start() { net_nodes_start 1; }
net_cluster_start() { net_nodes_start 3; }

net_relay_restore() {
  local k
  for ((k = 0; k < 50; k++)); do
    "$BUILD_DIR/tests/tcp_relay" "$NET_RELAY_PORT" "${NET_NODE_PORTS[0]}" 2>>"$NET_DIR/relay.log" &
    NET_RELAY_PID=$!
    sleep 0.1
    kill -0 "$NET_RELAY_PID" 2>/dev/null && return 0
    wait "$NET_RELAY_PID" 2>/dev/null || true
  done
  e2e_fail "the relay did not start on port $NET_RELAY_PORT: $(tail -1 "$NET_DIR/relay.log")"
}
net_relay_start() {
  NET_RELAY_PORT=$(net_free_port)
  NET_RELAY_URL="nats://127.0.0.1:$NET_RELAY_PORT"
  net_relay_restore
}
net_relay_cut() {
  [ -n "$NET_RELAY_PID" ] || return 0
  kill -9 "$NET_RELAY_PID" 2>/dev/null || true
  wait "$NET_RELAY_PID" 2>/dev/null || true
  NET_RELAY_PID=""
}

net_on() {
  E2E_SERVER=${NET_SERVER_OF[$1]}
  E2E_TMP=${NET_TMP_OF[$1]}
  E2E_WORK="$E2E_TMP/work"
}

net_logger() {  # name [ZK_NET]
  local name=$1 servers=${2:-$NET_URL}
  E2E_TMP="$NET_DIR/$name"
  E2E_WORK="$E2E_TMP/work"
  mkdir -p "$E2E_WORK"
  if [ ! -f "$E2E_WORK/TEST.PAR" ]; then
    e2e_logger_contest
    # A station of several transmitters.
    sed -i 's/^SOSB\r$/MOMB MULTI-TX\r/' "$E2E_WORK/TEST.PAR"
  fi
  # A server of its own: e2e_start ends the one named before it.
  E2E_SERVER="none-$$"
  e2e_start env ZK_NET="$servers" ZK_STATION="$name" ZK_SIDETONE=none "$BUILD_DIR/zkv-logger" TEST
  NET_SERVER_OF[$name]=$E2E_SERVER
  NET_TMP_OF[$name]=$E2E_TMP
  e2e_logger_to_entry
}

net_quit() {
  net_on "$1"
  e2e_keys M-x
  e2e_wait_for "Are you sure"
  e2e_keys y
  e2e_expect_eq "$(e2e_wait_exit 10)" 0 "exit code of $1's confirmed quit"
}

net_log() {  # name call serial
  net_on "$1"
  e2e_log_contact "$2" "$3"
}

net_panel_totals() {
  net_on "$1"
  local total score
  total=$(e2e_row 14) score=$(e2e_row 19)
  echo ${total:61:19} ${score:61:19}
}

net_totals_are() {
  local want=$1 name
  shift
  for name in "$@"; do [ "$(net_panel_totals "$name")" == "$want" ] || return 1; done
}

net_indicator_is() {
  local row
  net_on "$1"
  row=$(e2e_row 19)
  [[ "$row" == *" $2 "* ]]
}

net_wait_until() {
  local secs=$1 i
  shift
  for ((i = 0; i < secs * 20; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  e2e_fail "timed out after ${secs}s: $*"
}
