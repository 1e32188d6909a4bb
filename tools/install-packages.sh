#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the demo need, only
# those that are missing; with --packaging also those that build and check
# the Debian package.
set -euo pipefail
packages=(build-essential cmake pkg-config libncurses-dev libgtest-dev googletest
          libasound2-dev tmux hamradio-files clang libclang-rt-14-dev nodejs mandoc man-db
          libhamlib-utils nats-server libnats-dev)
# The end-to-end test of the exports reads the ADIF file with a parser from
# the npm registry. Some nodejs builds bring npm along; Debian's come without.
command -v npm >/dev/null || packages+=(npm)
packaging_tools=(dpkg-dev file lintian)
case "${1:-}" in
  "") ;;
  --packaging) packages+=("${packaging_tools[@]}") ;;
  *) echo "usage: $0 [--packaging]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
