#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line of the three programs: --help and --version answer on
# stdout and touch nothing, any other option is a usage error, the converter
# reads the file named on its command line, and the logger started in an
# empty folder tells how to make the country file.
source "$SOURCE_DIR/tests/e2e/lib.sh"

programs=(zkv-logger zkv-labels zkv-ctyconv)
version=$(sed -nE 's/^project\([^)]* VERSION ([0-9.]+).*/\1/p' "$SOURCE_DIR/CMakeLists.txt")
[ -n "$version" ] || e2e_fail "no version found in CMakeLists.txt"

# A folder with files of every program, whose listing and contents must not change.
folder="$E2E_TMP/folder"
mkdir -p "$folder"
e2e_logger_contest TEST
cp "$E2E_WORK"/* "$folder/"
cp "$SOURCE_DIR/tests/data/labels/TEST.LOG" "$SOURCE_DIR/tests/data/labels/OP.USR" "$folder/"
cp "$SOURCE_DIR/tests/data/ctyconv/testland_cty.dat" "$folder/CTY.DAT"
snapshot() { (cd "$folder" && ls -lA --time-style=+%s.%N && md5sum -- *); }
before=$(snapshot)

# PROGRAM ARG...: runs it in the folder; out, err and rc in $E2E_TMP.
run() {
  local program=$1
  shift
  set +e
  (cd "$folder" && timeout 10 "$BUILD_DIR/$program" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" </dev/null)
  echo $? >"$E2E_TMP/rc"
  set -e
}
expect_untouched() { [ "$(snapshot)" == "$before" ] || e2e_fail "$1 changed the folder"; }

for program in "${programs[@]}"; do
  run "$program" --help
  e2e_expect_eq "$(cat "$E2E_TMP/rc")" 0 "$program --help exit code"
  e2e_expect_eq "$(cat "$E2E_TMP/err")" "" "$program --help error output"
  e2e_expect_eq "$(head -n 1 "$E2E_TMP/out" | cut -d' ' -f1-2)" "Usage: $program" "$program --help first line"
  for part in "Files in the current folder" "Environment" "Exit status:" "  0  orderly end" \
              "  1  ended because something failed" "  2  usage error"; do
    grep -qF -- "$part" "$E2E_TMP/out" || e2e_fail "$program --help has no '$part'"
  done
  wide=$(awk 'length > 79' "$E2E_TMP/out")
  [ -z "$wide" ] || e2e_fail "$program --help has lines wider than 79 columns: $wide"
  expect_untouched "$program --help"

  run "$program" --version
  e2e_expect_eq "$(cat "$E2E_TMP/rc")" 0 "$program --version exit code"
  e2e_expect_eq "$(cat "$E2E_TMP/out")" "$program $version" "$program --version"
  e2e_expect_eq "$(cat "$E2E_TMP/err")" "" "$program --version error output"
  expect_untouched "$program --version"

  # Options nobody knows, alone and behind an argument the program would take.
  for args in "-x" "--helpx" "-" "TEST -h" "TEST --verbose"; do
    read -r -a words <<<"$args"
    run "$program" "${words[@]}"
    e2e_expect_eq "$(cat "$E2E_TMP/rc")" 2 "$program $args exit code"
    e2e_expect_eq "$(cat "$E2E_TMP/out")" "" "$program $args output"
    e2e_expect_eq "$(sed -n 1p "$E2E_TMP/err")" "$program: unknown option '${words[-1]}'" "$program $args first line"
    e2e_expect_eq "$(sed -n 2p "$E2E_TMP/err" | cut -d' ' -f1-2)" "Usage: $program" "$program $args usage line"
    e2e_expect_eq "$(wc -l <"$E2E_TMP/err")" 2 "$program $args lines"
    expect_untouched "$program $args"
  done
done
e2e_expect_eq "$(sed -n 1p "$E2E_TMP/err")" "zkv-ctyconv: unknown option '--verbose'" "the option is named"

# Arguments beyond those a program takes.
run zkv-labels TEST.LOG
e2e_expect_eq "$(cat "$E2E_TMP/rc")" 2 "zkv-labels with an argument"
e2e_expect_eq "$(cat "$E2E_TMP/err")" $'zkv-labels: unexpected argument \'TEST.LOG\'\nUsage: zkv-labels' "zkv-labels argument error"
run zkv-ctyconv CTY.DAT other.dat
e2e_expect_eq "$(cat "$E2E_TMP/rc")" 2 "zkv-ctyconv with two arguments"
e2e_expect_eq "$(cat "$E2E_TMP/err")" $'zkv-ctyconv: unexpected argument \'other.dat\'\nUsage: zkv-ctyconv [PATH]' "zkv-ctyconv argument error"
expect_untouched "too many arguments"
e2e_pass "--help, --version and usage errors of the three programs touch no file"

# On a terminal the answer stands under what was there before, as printed:
# the program neither clears the screen nor switches to another one.
for program in "${programs[@]}"; do
  e2e_start sh -c 'echo EARLIER-LINE; exec "$0" --help' "$BUILD_DIR/$program"
  e2e_expect_eq "$(e2e_wait_exit)" 0 "$program --help in a terminal"
  terminal=$(e2e_tmux capture-pane -p -S -200 -t "$E2E_TARGET" | sed -e :a -e '/^$/{$d;N;ba' -e '}')
  e2e_expect_eq "$terminal" "EARLIER-LINE"$'\n'"$("$BUILD_DIR/$program" --help)" "$program --help in a terminal"
done
e2e_pass "--help does not take over the terminal"

# The converter on a file named by a path: lower-case name in another folder,
# the output in the current folder, the input's folder left alone.
source_dir="$E2E_TMP/hamradio"
convert_dir="$E2E_TMP/convert"
mkdir -p "$source_dir" "$convert_dir"
cp "$SOURCE_DIR/tests/data/ctyconv/testland_cty.dat" "$source_dir/cty.dat"
touch -d '1998-03-05 12:00' "$source_dir/cty.dat"
(cd "$convert_dir" && "$BUILD_DIR/zkv-ctyconv" "$source_dir/cty.dat" >"$E2E_TMP/out" 2>"$E2E_TMP/err")
e2e_expect_eq "$(cat "$E2E_TMP/out")" "$(printf '%s\n' "Conversion of CTY.DAT for Vesterlog" \
  "Date stamp of original CTY.DAT -  05.03.1998" "Conversion ready ->  ZKVCTY.NEW  4 prefix. writen." \
  "Rename ZKVCTY.NEW to ZKVCTY.DAT and replace it in Zekavoapp directory")" "converter screen with a path"
cmp -s "$convert_dir/ZKVCTY.NEW" "$SOURCE_DIR/tests/data/ctyconv/testland_zkvcty.new" ||
  e2e_fail "ZKVCTY.NEW from a path differs from the expected file"
e2e_expect_eq "$(ls -A "$convert_dir")" "ZKVCTY.NEW" "files of the converting folder"
e2e_expect_eq "$(ls -A "$source_dir")" "cty.dat" "files of the input's folder"

# A path is taken as it is: no other letter case, no file of the current folder.
rm "$convert_dir/ZKVCTY.NEW"
cp "$source_dir/cty.dat" "$convert_dir/CTY.DAT"
for missing in "$source_dir/CTY.DAT" "$E2E_TMP/nowhere/cty.dat" "$source_dir/cty.dat/x"; do
  (cd "$convert_dir" && "$BUILD_DIR/zkv-ctyconv" "$missing" >"$E2E_TMP/out" 2>"$E2E_TMP/err") || true
  e2e_expect_eq "$(cat "$E2E_TMP/out")" "$(printf '%s\n' "Conversion of CTY.DAT for Vesterlog" "$missing missing!" "Program aborted...")" \
    "converter screen for the missing $missing"
  e2e_expect_eq "$(ls -A "$convert_dir")" "CTY.DAT" "files after the missing $missing"
done
e2e_pass "the converter reads the file named by its argument"

# The first start in an empty folder: the old line, then how to make the file.
empty="$E2E_TMP/empty"
mkdir -p "$empty"
(cd "$empty" && "$BUILD_DIR/zkv-logger" >"$E2E_TMP/out" 2>&1) || true
e2e_expect_eq "$(cat "$E2E_TMP/out")" $'File ZKVCTY.DAT missing program aborted...\nRun: zkv-ctyconv /usr/share/hamradio-files/cty.dat && mv ZKVCTY.NEW ZKVCTY.DAT' \
  "the logger in an empty folder"
e2e_expect_eq "$(ls -A "$empty")" "" "files after the first start"
# The line's commands work as printed, in that folder.
if [ -f /usr/share/hamradio-files/cty.dat ]; then
  (cd "$empty" && PATH="$BUILD_DIR:$PATH" && eval "$(sed -n 's/^Run: //p' "$E2E_TMP/out")" >/dev/null)
  e2e_expect_eq "$(ls -A "$empty")" "ZKVCTY.DAT" "files after the commands of the hint"
  grep -q "^1 DL    ," "$empty/ZKVCTY.DAT" || e2e_fail "the country file made by the hint has no DL line"
fi
e2e_pass "the first start tells how to make ZKVCTY.DAT"
