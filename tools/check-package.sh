#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package with apt on this machine and checks it as a user
# would meet it, then removes it again: no file of it belongs to another
# package, each program answers --help and --version, the manual pages are
# found, the logger's first start tells how to make the country file, the
# logger runs a demo contest in tmux and quits, util-linux's logger is still
# the one found, and after the removal no file of the package is left.
# Needs root (CI runs as root).
#
#   tools/check-package.sh [PACKAGE.deb]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deb=${1:-$(ls "$top"/build-package/zkv-contest_*.deb)}
deb=$(realpath "$deb")
package=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)
programs=(zkv-logger zkv-labels zkv-ctyconv)
fail() { echo "FAIL: $*" >&2; exit 1; }

# The package's files and the folders only it has.
mapfile -t files < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
mapfile -t own_dirs < <(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ { sub(/^\./, "", $6); sub(/\/$/, "", $6); print $6 }' |
                        grep -E "/$package$")
[ ${#files[@]} -gt 0 ] || fail "no files in $deb"

echo "== no installed package owns a file of $package"
dpkg-query -W "$package" >/dev/null 2>&1 && fail "$package is installed already"
for f in "${files[@]}"; do
  if owner=$(dpkg-query -S "$f" 2>/dev/null); then fail "$f belongs to ${owner%%:*}"; fi
  [ ! -e "$f" ] || fail "$f exists before the installation"
done

echo "== apt-get install $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "$package" >/dev/null 2>&1 || true' EXIT

echo "== the installed programs"
for p in "${programs[@]}"; do
  [ "$(command -v "$p")" == "/usr/bin/$p" ] || fail "$p is not /usr/bin/$p"
  "$p" --help | head -n 1 | grep -q "^Usage: $p" || fail "$p --help"
  [ "$("$p" --version)" == "$p ${version%-*}" ] || fail "$p --version says '$("$p" --version)'"
  [ "$(man -w "$p")" == "/usr/share/man/man1/$p.1.gz" ] || fail "man -w $p says '$(man -w "$p")'"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings "$p" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $p: $warnings"
done
[ "$(command -v logger)" == /usr/bin/logger ] || fail "logger is $(command -v logger)"
owner=$(dpkg-query -S /usr/bin/logger)
[ "$(dpkg-query -W -f='${source:Package}' "${owner%%:*}")" == util-linux ] || fail "/usr/bin/logger is from $owner"
echo "zkv-*: /usr/bin; logger: /usr/bin/logger of ${owner%%:*} (util-linux)"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zk_package.XXXXXX")
trap 'rm -rf "$scratch"; DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "$package" >/dev/null 2>&1 || true' EXIT

echo "== the first start in an empty folder, then the commands it names"
mkdir "$scratch/first"
hint=$(cd "$scratch/first" && zkv-logger 2>&1) || true
run_line=$(sed -n 's/^Run: //p' <<<"$hint")
[ -n "$run_line" ] || fail "no Run: line after the missing ZKVCTY.DAT, got: $hint"
(cd "$scratch/first" && eval "$run_line" >/dev/null)
[ "$(ls -A "$scratch/first")" == ZKVCTY.DAT ] || fail "the named commands left: $(ls -A "$scratch/first")"

echo "== the installed logger on a demo contest in tmux"
"$top/tools/demo-contest.sh" "$scratch/demo" /usr/bin/zkv-ctyconv >/dev/null
(
  export BUILD_DIR=/usr/bin SOURCE_DIR="$top"
  source "$top/tests/e2e/lib.sh"
  cp "$scratch/demo"/* "$E2E_WORK/"
  e2e_start /usr/bin/zkv-logger DEMO
  e2e_logger_to_entry
  e2e_wait_for "F I L E   :   DEMO"
  e2e_wait_for "C A L L   :   OK1DEMO"
  e2e_wait_for "Alt-H   HELP"
  e2e_keys M-x
  e2e_wait_for "Are you sure"
  e2e_keys y
  e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code of the installed logger"
  [ -f "$E2E_WORK/DEMO.LOG" ] || e2e_fail "no DEMO.LOG after the quit"
  e2e_pass "the installed zkv-logger showed the entry screen of DEMO and quit"
)

echo "== apt-get remove $package"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "$package" >/dev/null
for f in "${files[@]}" "${own_dirs[@]}"; do
  [ ! -e "$f" ] || fail "$f is left after the removal"
done
dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" && fail "$package still installed"
echo "${#files[@]} files and ${#own_dirs[@]} folders of $package are gone"
echo "package check passed"
