#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the programs and the benchmarks in release mode into build-bench and
# prints every performance figure of the project, one per line: start-up with
# full-size files (without and with MASTER.SCP), one logged contact with its
# flush, prefix resolution, the multiplier rebuild and the other rule scans,
# the super-check-partial list (indexing, memory, the completion list per
# keystroke), the keyer's edge lateness and CPU use, the bytes sent to the
# terminal for one keystroke in the call field of the running logger, the
# logger's idle CPU with a rig connected and without, the shared log on
# loopback (from a contact handed over at one computer to another's duplicate
# check, a late joiner's start-up with 20 computers of 2000 contacts and its
# memory, the call field's per-key cost with them against a lone log), and
# the converter on the current CTY.DAT.
# Figures only: nothing passes or fails on time. Needs tmux and the Debian
# packages hamradio-files, libhamlib-utils and nats-server.
#
#   tools/bench.sh [keyer seconds, default 20]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-bench"
keyer_seconds=${1:-20}
[[ "$keyer_seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [keyer seconds]" >&2; exit 2; }
cty=/usr/share/hamradio-files/cty.dat
scp=/usr/share/hamradio-files/MASTER.SCP
for f in "$cty" "$scp"; do
  [ -f "$f" ] || { echo "missing $f (Debian package hamradio-files)" >&2; exit 1; }
done
command -v rigctld >/dev/null || { echo "missing rigctld (Debian package libhamlib-utils)" >&2; exit 1; }
command -v nats-server >/dev/null || { echo "missing nats-server (Debian package nats-server)" >&2; exit 1; }

# The build's own output only when it fails: the figures stay alone on stdout.
mkdir -p "$build"
if ! { cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF &&
       cmake --build "$build" -j"$(nproc)" --target zkv-logger zkv-ctyconv logger_startup_bench rules_bench scp_bench \
         keyer_bench net_bench; } \
     >"$build/bench-build.log" 2>&1; then
  cat "$build/bench-build.log" >&2
  exit 1
fi

# NAME UNIT VALUE...: one line with the count, least, median and largest value.
report() {
  local name=$1 unit=$2
  shift 2
  local sorted
  sorted=($(printf '%s\n' "$@" | sort -g))
  printf '%s: runs=%d min_%s=%s p50_%s=%s max_%s=%s\n' "$name" "${#sorted[@]}" "$unit" "${sorted[0]}" \
    "$unit" "${sorted[$((${#sorted[@]} / 2))]}" "$unit" "${sorted[$((${#sorted[@]} - 1))]}"
}

# ---- the benchmarks of the libraries
# The list is the folder's MASTER.SCP where a run puts one, never the user's own.
unset ZK_SCP
"$build/bench/logger_startup_bench" "$cty" "$scp"
"$build/bench/rules_bench" "$cty" "$scp"
"$build/bench/scp_bench" "$scp"
"$build/bench/net_bench" "$scp"
# The keyer prints lateness and CPU on one line: one figure a line here.
"$build/bench/keyer_bench" "$keyer_seconds" |
  sed -E 's/^keyer: (edges=[0-9]+ p50_us=[^ ]+ p99_us=[^ ]+ max_us=[^ ]+) (cpu_pct=.*)$/keyer_edge_lateness: \1\nkeyer_cpu: \2/'

# ---- the converter on the current CTY.DAT, as the user runs it
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zk_bench.XXXXXX")
cp "$cty" "$scratch/CTY.DAT"
times=()
for run in $(seq 10); do
  t0=$(date +%s%N)
  (cd "$scratch" && "$build/zkv-ctyconv" >/dev/null)
  t1=$(date +%s%N)
  times+=("$(awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.1f", ns / 1e6 }')")
done
echo "converter input: CTY.DAT of $(stat -c %s "$scratch/CTY.DAT") bytes, $(grep -c ':' "$scratch/CTY.DAT") country lines"
report ctyconv_cty_dat ms "${times[@]}"
country_file="$scratch/ZKVCTY.NEW"

# ---- bytes sent to the terminal for one keystroke in the call field of the
# real logger in tmux, with an empty log and with 2000 contacts (whose calls
# the completion list then shows). A sample whose window saw the clock or
# any other part of the screen change is taken again.
export BUILD_DIR="$build" SOURCE_DIR="$top"
source "$top/tests/e2e/lib.sh"
trap 'e2e_cleanup; rm -rf "$scratch"' EXIT
# The screen apart from the entry line and the information area.
steady_part() {
  local row=0 line
  while IFS= read -r line; do
    row=$((row + 1))
    if [ "$row" -eq "$entry_row" ]; then continue; fi
    if [ "$row" -ge 20 ]; then line=${line:61}; fi
    printf '%s\n' "$line"
  done < <(e2e_screen)
}
call_field() { local line; line=$(e2e_row "$entry_row"); printf '%s' "${line:14:14}"; }
wait_call_field() {  # text
  local i
  for ((i = 0; i < 200; i++)); do
    [ "$(call_field)" == "$(printf '%-14s' "$1")" ] && return 0
    sleep 0.01
  done
  e2e_fail "the call field never showed '$1'"
}
capture_size() { stat -c %s "$1" 2>/dev/null || echo 0; }
# LETTERS: types each into the empty call field and counts the bytes written.
keystroke_bytes() {
  local capture="$E2E_TMP/key.bytes" letter clock i last same before kept
  entry_row=$(($(e2e_cursor | cut -d, -f2) + 1))
  samples=()
  for letter in "$@"; do
    for ((attempt = 0; attempt < 5; attempt++)); do
      # Just after the clock moved on, so that it does not move in the window.
      clock=$(e2e_row 1)
      for ((i = 0; i < 60; i++)); do
        [ "$(e2e_row 1)" != "$clock" ] && break
        sleep 0.02
      done
      before=$(steady_part)
      rm -f "$capture"
      e2e_tmux pipe-pane -o -t "$E2E_TARGET" "cat >>'$capture'"
      for ((i = 0; i < 100; i++)); do
        [ -e "$capture" ] && break
        sleep 0.01
      done
      e2e_type "$letter"
      wait_call_field "$letter"
      last=-1 same=0
      for ((i = 0; i < 100 && same < 4; i++)); do
        if [ "$(capture_size "$capture")" == "$last" ]; then same=$((same + 1)); else same=0; fi
        last=$(capture_size "$capture")
        sleep 0.02
      done
      e2e_tmux pipe-pane -t "$E2E_TARGET"
      kept=0
      [ "$(steady_part)" == "$before" ] && [ "$last" -gt 0 ] && kept=1
      e2e_keys BSpace
      wait_call_field ""
      if [ "$kept" -eq 1 ]; then
        samples+=("$last")
        break
      fi
    done
  done
  [ ${#samples[@]} -gt 0 ] || e2e_fail "no keystroke could be measured without other changes"
}
work_contest() {  # contacts: a contest in a fresh folder with that many contacts
  rm -rf "${E2E_WORK:?}"/*
  e2e_logger_contest BENCH
  cp "$country_file" "$E2E_WORK/ZKVCTY.DAT"
  [ "$1" -gt 0 ] || return 0
  # Contacts of real calls spread over the call list, 63 bytes each.
  perl -e '
    my $want = shift;
    my @calls = map { s/\s+$//r } grep { !/^#/ } <>;
    my $step = int(@calls / $want) || 1;
    my $f = sub { my ($t, $cap) = @_; chr(length $t) . $t . ("\0" x ($cap - length $t)) };
    for my $n (1 .. $want) {
      print $f->(sprintf("%4d", $n), 4), $f->("070326", 6), $f->("1405", 4), $f->("20 ", 3),
        $f->(substr($calls[($n - 1) * $step % @calls], 0, 14), 14), $f->("599", 3), $f->("599", 3),
        $f->(sprintf("%03d", $n % 1000), 4), $f->("", 4), $f->("", 6), "\1\1";
    }' "$1" "$scp" >"$E2E_WORK/BENCH.LOG"
}
for contacts in 0 2000; do
  work_contest "$contacts"
  e2e_start env ZK_SIDETONE=none "$build/zkv-logger" BENCH
  e2e_logger_to_entry
  keystroke_bytes D K O S W
  e2e_keys M-x
  e2e_wait_for "Are you sure"
  e2e_keys y
  e2e_wait_exit >/dev/null
  report "keystroke_call_field_bytes_log_$contacts" bytes "${samples[@]}"
done

# ---- CPU of the logger idling at the entry line, with the dummy rig of
# rigctld connected (read five times a second) and without a rig, one after
# the other in this run: the CPU time of all its threads over the same span.
idle_seconds=10
cpu_ns() {  # pid: the CPU time its threads have used, in ns
  local total=0 f used rest
  for f in /proc/"$1"/task/*/schedstat; do
    read -r used rest <"$f" && total=$((total + used))
  done
  echo "$total"
}
idle_cpu_pct() {  # rigctld pid or "", env settings...: sets idle_logger_pct and idle_rigctld_pct
  local rig_pid=$1 pid c0 c1 r0=0 r1=0 t0 t1
  shift
  work_contest 0
  e2e_start env ZK_SIDETONE=none "$@" "$build/zkv-logger" BENCH
  e2e_logger_to_entry
  sleep 1
  pid=$(e2e_program_pid)
  t0=$(date +%s%N) c0=$(cpu_ns "$pid")
  [ -z "$rig_pid" ] || r0=$(cpu_ns "$rig_pid")
  sleep "$idle_seconds"
  t1=$(date +%s%N) c1=$(cpu_ns "$pid")
  [ -z "$rig_pid" ] || r1=$(cpu_ns "$rig_pid")
  e2e_keys M-x
  e2e_wait_for "Are you sure"
  e2e_keys y
  e2e_wait_exit >/dev/null
  idle_logger_pct=$(awk -v c=$((c1 - c0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.3f", c * 100 / t }')
  idle_rigctld_pct=$(awk -v r=$((r1 - r0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.3f", r * 100 / t }')
}
e2e_rigctld_start
idle_cpu_pct "$E2E_RIGCTLD_PID" ZK_RIG="127.0.0.1:$E2E_RIG_PORT"
with_rig=$idle_logger_pct rigctld_pct=$idle_rigctld_pct
e2e_rigctld_stop
idle_cpu_pct ""
echo "logger_idle_cpu: seconds=$idle_seconds without_rig_pct=$idle_logger_pct with_rig_pct=$with_rig rigctld_pct=$rigctld_pct"
