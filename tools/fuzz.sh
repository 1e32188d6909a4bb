#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehavior-
# Sanitizer) into build-fuzz and runs each for a bounded time, seeded from
# fuzz/corpus/<reader>; then replays every kept case of fuzz/regressions/<reader>.
# Usage: tools/fuzz.sh [seconds per target, default 20]
# FUZZ_SEED=N starts every target from the same random seed (CI does).
# Exits non-zero when any target crashed, hung, leaked, ran out of memory or
# printed a sanitizer report; the input is left in build-fuzz/artifacts/<reader>/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [seconds per target]" >&2; exit 2; }
build="$top/build-fuzz"

CXX=clang++ cmake -S "$top" -B "$build" -DFUZZ=ON -DBUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_all -j"$(nproc)"

# The readers that take a file name work in scratch folders under TMPDIR: a
# memory file system when there is one, so the flushes of each run cost nothing.
scratch=$(mktemp -d -p "$( [ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")" zk_fuzz.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

targets=()
for exe in "$build"/fuzz/fuzz_*; do
  [ -x "$exe" ] && [ -f "$exe" ] && targets+=("$(basename "$exe")")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets were built" >&2; exit 1; }

logs="$build/logs"
rm -rf "$logs"
mkdir -p "$logs"

# One target: the timed run on a working copy of its seeds, then the replay.
run_target() {
  local target=$1 reader=${1#fuzz_}
  local exe="$build/fuzz/$target" work="$build/work/$reader" artifacts="$build/artifacts/$reader/"
  local log="$logs/$reader.log"
  rm -rf "$work" "$artifacts"
  mkdir -p "$work" "$artifacts"
  local seeds=()
  [ -d "$top/fuzz/corpus/$reader" ] && seeds=("$top/fuzz/corpus/$reader")
  local status=0
  local seed=()
  [ -n "${FUZZ_SEED:-}" ] && seed=(-seed="$FUZZ_SEED")
  "$exe" "$work" "${seeds[@]}" "${seed[@]}" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts" -print_final_stats=1 >"$log" 2>&1 || status=$?
  local kept=()
  if [ -d "$top/fuzz/regressions/$reader" ]; then
    while IFS= read -r -d '' f; do kept+=("$f"); done < <(find "$top/fuzz/regressions/$reader" -type f -print0 | sort -z)
  fi
  if [ ${#kept[@]} -gt 0 ]; then
    echo "== replay of ${#kept[@]} kept case(s)" >>"$log"
    "$exe" -timeout=5 -rss_limit_mb=2048 "${kept[@]}" >>"$log" 2>&1 || status=$?
  fi
  # A report the process survived still fails the run.
  if grep -qE "runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|fuzz check failed" "$log"; then
    [ "$status" -ne 0 ] || status=1
  fi
  return "$status"
}

echo "== fuzzing ${#targets[@]} targets for ${seconds} s each"
pids=()
for target in "${targets[@]}"; do
  run_target "$target" &
  pids+=($!)
  # As many at once as there are processors.
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do sleep 1; done
done

failed=0
for i in "${!targets[@]}"; do
  reader=${targets[$i]#fuzz_}
  if wait "${pids[$i]}"; then
    runs=$(grep -oE "stat::number_of_executed_units: [0-9]+" "$logs/$reader.log" | grep -oE "[0-9]+$" || true)
    echo "ok    $reader (${runs:-?} runs)"
  else
    failed=1
    echo "FAIL  $reader: see $logs/$reader.log, input in $build/artifacts/$reader/"
    grep -E "ERROR:|runtime error:|fuzz check failed|SUMMARY:" "$logs/$reader.log" | head -5 | sed 's/^/      /'
  fi
done
exit "$failed"
