#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What tools/package.sh installs on a machine that has none of the packages:
# stand-ins for dpkg-query (nothing installed), apt-get (records what it is
# asked for, then fails so that nothing is built) and sudo show it. Only what
# building the package needs, without recommended packages; none of the
# tools only the tests use. The tests keep their own list.
set -euo pipefail
: "${SOURCE_DIR:?}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$scratch/bin"
cat >"$scratch/bin/dpkg-query" <<'EOF'
#!/bin/sh
exit 1
EOF
cat >"$scratch/bin/apt-get" <<'EOF'
#!/bin/sh
[ "$1" = update ] && exit 0
echo "$*" >>"$APT_LOG"
exit 100
EOF
cat >"$scratch/bin/sudo" <<'EOF'
#!/bin/sh
exec "$@"
EOF
chmod +x "$scratch/bin/"*

# A copy of the tools, so that nothing is built in the source folder.
mkdir "$scratch/src"
cp -r "$SOURCE_DIR/tools" "$scratch/src/"
export APT_LOG="$scratch/apt.log"
if PATH="$scratch/bin:$PATH" bash "$scratch/src/tools/package.sh" >"$scratch/out" 2>&1; then
  fail "tools/package.sh went on although apt-get failed"
fi
[ -s "$APT_LOG" ] || fail "tools/package.sh installed nothing: $(cat "$scratch/out")"
read -r -a asked <"$APT_LOG"
[ "${asked[0]}" = install ] || fail "apt-get was asked: ${asked[*]}"
printf '%s\n' "${asked[@]}" | grep -qx -- --no-install-recommends || fail "recommended packages are installed too: ${asked[*]}"
for wanted in build-essential cmake pkg-config libncurses-dev libasound2-dev libnats-dev dpkg-dev file; do
  printf '%s\n' "${asked[@]}" | grep -qx -- "$wanted" || fail "building the package needs $wanted: ${asked[*]}"
done
for only_tests in googletest libgtest-dev clang libclang-rt-14-dev nodejs npm tmux mandoc man-db libhamlib-utils \
                  nats-server hamradio-files lintian; do
  printf '%s\n' "${asked[@]}" | grep -qx -- "$only_tests" && fail "tools/package.sh installs $only_tests, which only the tests use"
done

# The tests' own list still has their tools.
rm -f "$APT_LOG"
PATH="$scratch/bin:$PATH" bash "$scratch/src/tools/install-packages.sh" >/dev/null 2>&1 || true
for tool in googletest tmux clang libhamlib-utils nats-server; do
  grep -qw -- "$tool" "$APT_LOG" || fail "the tests' list lacks $tool"
done
echo "ok: tools/package.sh installs only what building the package needs; the tests keep their list"
