#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The include check passes on the sources as they are and fails, naming the
# file and the include, for each kind of include planted against the rooms.
set -euo pipefail
: "${SOURCE_DIR:?SOURCE_DIR must name the source folder}"
check="$SOURCE_DIR/tools/check-includes.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for dir in platform common logger labels ctyconv tests; do cp -r "$SOURCE_DIR/$dir" "$scratch/"; done

out=$(bash "$check" "$scratch") || { echo "the sources as they are fail the check:"; echo "$out"; exit 1; }

# file the include is planted in | the include | whether the check must refuse it
cases=(
  'logger/log/planted.cpp|logger/rules/multipliers.h|refused'
  'logger/log/planted.h|common/popups.h|refused'
  'logger/log/planted.cpp|platform/linux/files.h|kept'
  'logger/rules/planted.cpp|logger/contest/logger_state.h|refused'
  'logger/rules/planted.cpp|logger/keyer/cw_engine.h|refused'
  'logger/keyer/planted.cpp|logger/contest/commands.h|refused'
  'logger/rig/planted.cpp|logger/contest/entry_screen.h|refused'
  'logger/scp/planted.cpp|logger/contest/entry_screen.h|refused'
  'logger/exports/planted.cpp|logger/contest/entry_screen.h|refused'
  'logger/net/planted.cpp|logger/contest/logger_state.h|refused'
  'labels/planted.cpp|logger/contest/qso_log.h|refused'
  'labels/planted.cpp|logger/log/qso_record.h|kept'
  'platform/core/planted.cpp|logger/log/qso_record.h|refused'
  'tests/logger/rules/planted_test.cpp|tests/logger/contest/logger_fixture.h|refused'
  'logger/contest/planted.cpp|logger/keyer/cw_engine.h|kept'
)
failures=0
for case in "${cases[@]}"; do
  IFS='|' read -r file include want <<<"$case"
  mkdir -p "$scratch/$(dirname "$file")"
  printf '// planted\n#include "%s"\n' "$include" >"$scratch/$file"
  if out=$(bash "$check" "$scratch" 2>&1); then got=kept; else got=refused; fi
  if [ "$got" != "$want" ]; then
    echo "FAIL: $file including $include was $got, not $want"; failures=$((failures + 1))
  elif [ "$got" = refused ] && ! grep -q "^$file:2: #include \"$include\"" <<<"$out"; then
    echo "FAIL: the refusal does not name $file and its include:"; echo "$out"; failures=$((failures + 1))
  fi
  rm -f "$scratch/$file"
done
[ "$failures" -eq 0 ] || exit 1
echo "PASS: include check (${#cases[@]} planted includes)"
