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

  # The causes of exit codes 1 and 2, in the page and in --help alike.
  for code in 1 2; do
    from_help=$("$BUILD_DIR/$program" --help | sed -n '/^Exit status:/,$p' |
      awk -v code="$code" '$1 == code { on = 1; sub(/^ *[0-9]+ +/, "") } $1 ~ /^[0-9]$/ && $1 != code { on = 0 } on' |
      tr '\n' ' ' | sed -E 's/ +/ /g; s/^[^(]*\(//; s/\) *$//')
    from_page=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$page" |
      awk -v code="$code" '$0 == ".B " code { on = 1; next } /^\./ { on = 0 } on' |
      tr '\n' ' ' | sed -E 's/ +/ /g; s/^[^:]*: //; s/\. *$//')
    [ -n "$from_help" ] && [ "$from_help" == "$from_page" ] ||
      fail "$program: exit code $code: --help says '$from_help', the manual page '$from_page'"
  done

  in_help=$("$BUILD_DIR/$program" --help | { grep -oE 'ZK_[A-Z0-9_]+' || true; } | sort -u | paste -sd' ')
  in_page=$({ grep -oE 'ZK_[A-Z0-9_]+' "$page" || true; } | sort -u | paste -sd' ')
  [ "$in_help" == "$in_page" ] || fail "$program: --help names '$in_help', the manual page '$in_page'"
done

# Each program gives only its own causes: the logger's files, lock and
# contest name are no cause of the label printer's or the converter's ends.
for program in zkv-labels zkv-ctyconv; do
  causes=$("$BUILD_DIR/$program" --help | sed -n '/^Exit status:/,$p')$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$SOURCE_DIR/doc/$program.1")
  for foreign in ZKVCTY.DAT "contest name" "in use by another" "folder locked"; do
    grep -qiF -- "$foreign" <<<"$causes" && fail "$program: its exit codes name the logger's cause '$foreign'"
  done
done
causes=$("$BUILD_DIR/zkv-ctyconv" --help | sed -n '/^Exit status:/,$p')
for foreign in "log file" printer; do
  grep -qiF -- "$foreign" <<<"$causes" && fail "zkv-ctyconv: its exit codes name the label printer's cause '$foreign'"
done

[ "$failures" = 0 ] || exit 1
echo "man pages: all checks passed"
