#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages: no warning from mandoc's linter nor from man, the sections
# a user looks for, and the same environment variables as the program's --help.
set -euo pipefail
: "${BUILD_DIR:?}" "${SOURCE_DIR:?}"
for tool in mandoc man; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

declare -A sections=(
  [zkv-logger]="NAME|SYNOPSIS|DESCRIPTION|OPTIONS|KEYS|COMMANDS|ENVIRONMENT|FILES|EXIT STATUS|EXAMPLES|TERMINAL|SEE ALSO"
  [zkv-labels]="NAME|SYNOPSIS|DESCRIPTION|OPTIONS|KEYS|ENVIRONMENT|FILES|EXIT STATUS|EXAMPLES|TERMINAL|SEE ALSO"
  [zkv-ctyconv]="NAME|SYNOPSIS|DESCRIPTION|OPTIONS|FILES|EXIT STATUS|EXAMPLES|SEE ALSO"
)
for program in "${!sections[@]}"; do
  page="$SOURCE_DIR/doc/$program.1"
  lint=$(mandoc -T lint "$page" 2>&1) || fail "$program.1: mandoc -T lint failed"
  [ -z "$lint" ] || fail "$program.1: mandoc says: $lint"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$program.1: man says: $warnings"

  got=$(grep -E '^\.SH ' "$page" | sed -E 's/^\.SH "?([^"]*)"?$/\1/' | paste -sd'|')
  [ "$got" == "${sections[$program]}" ] || fail "$program.1: sections '$got', want '${sections[$program]}'"

  in_help=$("$BUILD_DIR/$program" --help | { grep -oE 'ZK_[A-Z0-9_]+' || true; } | sort -u | paste -sd' ')
  in_page=$({ grep -oE 'ZK_[A-Z0-9_]+' "$page" || true; } | sort -u | paste -sd' ')
  [ "$in_help" == "$in_page" ] || fail "$program: --help names '$in_help', the manual page '$in_page'"
done

[ "$failures" = 0 ] || exit 1
echo "man pages: all checks passed"
