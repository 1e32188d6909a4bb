#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs ctyconv in scratch folders and checks what it shows, its exit code and
# the files it leaves.
set -euo pipefail
: "${BUILD_DIR:?}" "${SOURCE_DIR:?}"
program="$BUILD_DIR/zkv-ctyconv"
data="$SOURCE_DIR/tests/data/ctyconv"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs the program (with the arguments in args) in a fresh folder prepared
# by the given command; leaves stdout, stderr and the exit code in out, err
# and rc of that folder.
args=()
run_in() {
  local name=$1
  shift
  dir="$scratch/$name"
  mkdir -p "$dir"
  (cd "$dir" && "$@")
  set +e
  (cd "$dir" && timeout 20 "$program" "${args[@]}" >out 2>err </dev/null)
  echo $? >"$dir/rc"
  set -e
}

expect_screen() {
  local expected
  expected=$(printf '%s\n' "${@:2}")
  [ "$(cat "$dir/out")" = "$expected" ] || fail "$1: screen was:"$'\n'"$(cat "$dir/out")"
}

expect_rc() { [ "$(cat "$dir/rc")" = "$2" ] || fail "$1: exit code $(cat "$dir/rc"), expected $2"; }

expect_files() {
  local listing
  listing=$(cd "$dir" && ls -A | { grep -v -x -e out -e err -e rc || true; } | tr '\n' ' ')
  [ "$listing" = "$2" ] || fail "$1: files were '$listing', expected '$2'"
}

# The example country, a lower-case input name, an old output replaced and the
# logger's own file left alone.
prepare_testland() {
  cp "$data/testland_cty.dat" cty.dat
  touch -d '1998-03-05 12:00' cty.dat
  echo old >ZKVCTY.NEW
  echo keep >ZKVCTY.DAT
}
run_in testland prepare_testland
expect_rc testland 0
expect_screen testland "Conversion of CTY.DAT for Vesterlog" \
  "Date stamp of original CTY.DAT -  05.03.1998" \
  "Conversion ready ->  ZKVCTY.NEW  4 prefix. writen." \
  "Rename ZKVCTY.NEW to ZKVCTY.DAT and replace it in Zekavoapp directory"
cmp -s "$dir/ZKVCTY.NEW" "$data/testland_zkvcty.new" || fail "testland: ZKVCTY.NEW differs from the expected file"
[ "$(cat "$dir/ZKVCTY.DAT")" = keep ] || fail "testland: ZKVCTY.DAT was touched"
expect_files testland "ZKVCTY.DAT ZKVCTY.NEW cty.dat "

run_in missing true
expect_rc missing 1
expect_screen missing "Conversion of CTY.DAT for Vesterlog" "CTY.DAT missing!" "Program aborted..."
expect_files missing ""

args=(nofile)
run_in missing_path true
expect_rc missing_path 1
expect_screen missing_path "Conversion of CTY.DAT for Vesterlog" "nofile missing!" "Program aborted..."
expect_files missing_path ""
args=()

# A country with n prefix lines " A;", each one "1 TL    ,A," line of 13
# bytes in ZKVCTY.NEW: the most the logger reads is written, one line more is
# refused, and nothing is written then.
prepare_prefix_lines() {  # n
  printf '%-26s%s\r\n' "Testland:" "14:  27:  EU:   41.90:   -12.43:    -1.0:  TL:" >CTY.DAT
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf " A;\r\n" }' >>CTY.DAT
}
run_in no_prefix prepare_prefix_lines 0
most=$(((4194304 - $(stat -c %s "$dir/ZKVCTY.NEW")) / 13))
run_in most_prefixes prepare_prefix_lines "$most"
expect_rc most_prefixes 0
size=$(stat -c %s "$dir/ZKVCTY.NEW")
((size <= 4194304 && size > 4194304 - 13)) || fail "most_prefixes: ZKVCTY.NEW holds $size bytes"
run_in too_many_prefixes prepare_prefix_lines $((most + 1))
expect_rc too_many_prefixes 1
[ "$(tail -n 2 "$dir/out")" = "ZKVCTY.NEW would hold $((size + 13)) bytes, more than the 4194304 zkv-logger reads.
Program aborted..." ] || fail "too_many_prefixes: screen was:"$'\n'"$(cat "$dir/out")"
expect_files too_many_prefixes "CTY.DAT "

prepare_bad_layout() {
  head -n 2 "$data/testland_cty.dat" >CTY.DAT
  printf '    TL/P; \r\n' >>CTY.DAT
}
run_in bad_layout prepare_bad_layout
expect_rc bad_layout 1
expect_screen bad_layout "Conversion of CTY.DAT for Vesterlog" "Format of CTY.DAT unknown." \
  "First error indicated at line nr 3" "Programu aborted..."
expect_files bad_layout "CTY.DAT "

run_in binary cp "$program" CTY.DAT
expect_rc binary 1
expect_screen binary "Conversion of CTY.DAT for Vesterlog" "Format of CTY.DAT unknown." \
  "First error indicated at line nr 1" "Programu aborted..."
expect_files binary "CTY.DAT "

run_in one_long_line sh -c "head -c 10000 /dev/zero | tr '\\0' A >CTY.DAT"
expect_rc one_long_line 1
grep -q -x "First error indicated at line nr 1" "$dir/out" || fail "one_long_line: no layout error at line 1"

# Input that is no usable file: the run-time error report names it, exit code 1,
# nothing written, and a FIFO does not keep the program waiting.
run_in directory mkdir CTY.DAT
expect_rc directory 1
grep -q "Runtime error 22 (Invalid argument): not a regular file: CTY.DAT" "$dir/err" ||
  fail "directory: no run-time error report, stderr was: $(cat "$dir/err")"
expect_screen directory "Conversion of CTY.DAT for Vesterlog"
expect_files directory "CTY.DAT "

run_in fifo mkfifo CTY.DAT
expect_rc fifo 1
grep -q "Runtime error 22 (Invalid argument): not a regular file: CTY.DAT" "$dir/err" ||
  fail "fifo: no run-time error report, stderr was: $(cat "$dir/err")"
expect_files fifo "CTY.DAT "

run_in huge truncate -s 2G CTY.DAT
expect_rc huge 1
grep -q "Runtime error 27 (File too large): cannot read CTY.DAT: more than the 4194304 bytes it may hold" "$dir/err" ||
  fail "huge: no run-time error report, stderr was: $(cat "$dir/err")"
expect_files huge "CTY.DAT "

debian_cty=/usr/share/hamradio-files/cty.dat
if [ -f "$debian_cty" ]; then
  run_in debian cp "$debian_cty" CTY.DAT
  expect_rc debian 0
  grep -q -E -x "Conversion ready ->  ZKVCTY.NEW  [0-9]+ prefix. writen." "$dir/out" || fail "debian: no closing message"
  wide=$(tr -d '\r' <"$dir/ZKVCTY.NEW" | awk 'length($0) > 80' | wc -l)
  [ "$wide" = 0 ] || fail "debian: $wide lines over 80 columns"
else
  echo "hamradio-files not installed: the Debian CTY.DAT run is skipped"
fi

[ "$failures" = 0 ] || exit 1
echo "ctyconv: all checks passed"
