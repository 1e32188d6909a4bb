#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the includes of the sources run down the rooms of the programs:
#   platform/        only platform/
#   common/          only platform/ and common/
#   logger/log/      only platform/ and logger/log/: the contest's data stands on nothing above it
#   logger/rules|keyer|rig|scp|exports|net/ and labels/
#                    never logger/contest/, the screens' room
#   logger/rules/    never logger/keyer/
# A test in tests/ROOM/ keeps the rules of ROOM; the tests' own headers count
# as the room they stand in (tests/support/ as platform/). Every include that
# breaks a rule is named with its file and line, and the exit code is 1.
# Usage: tools/check-includes.sh [TOP]   (TOP: the folder holding the sources)
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"

# room (a regular expression of folders) ; only or never ; the folders of the
# included paths that the rule names (a regular expression) ; the rule as told
rules=(
  'platform;only;platform;platform/ stands on nothing else'
  'common;only;platform|common;common/ stands on platform/ alone'
  'logger/log;only;platform|logger/log;logger/log/ includes only platform/ and itself'
  'logger/(rules|keyer|rig|scp|exports|net);never;logger/contest;no library room includes logger/contest/'
  'labels;never;logger/contest;the label printer includes nothing of logger/contest/'
  'logger/rules;never;logger/keyer;logger/rules/ includes nothing of logger/keyer/'
)

# The room an included path stands for: a test header counts as the room it
# mirrors, a header named without a folder as the includer's own room.
room_of_path() {
  local path=$1 own=$2
  case "$path" in
    */*) ;;
    *) echo "$own/$path"; return ;;
  esac
  case "$path" in
    tests/support/*) echo "platform/${path#tests/support/}" ;;
    tests/*) echo "${path#tests/}" ;;
    *) echo "$path" ;;
  esac
}

failed=0
while IFS= read -r -d '' file; do
  file=${file#./}
  place=${file#tests/}
  for rule in "${rules[@]}"; do
    IFS=';' read -r room kind names why <<<"$rule"
    [[ "$place" =~ ^($room)/ ]] || continue
    while IFS=: read -r line text; do
      path=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$text")
      target=$(room_of_path "$path" "$(dirname "$place")")
      matches=false
      [[ "$target" =~ ^($names)/ ]] && matches=true
      broken=false
      case "$kind" in
        only) $matches || broken=true ;;
        never) ! $matches || broken=true ;;
      esac
      if $broken; then
        echo "$file:$line: #include \"$path\": $why"
        failed=1
      fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  done
done < <(find . \( -path ./build -o -path './build-*' -o -path ./.git \) -prune -o \
              -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) -print0 | sort -z)

if [ "$failed" -ne 0 ]; then
  echo "These includes run against the order of the rooms (README: Architecture)." >&2
  exit 1
fi
echo "includes: every room stands on the rooms below it"
