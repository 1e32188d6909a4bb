#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages of one list, only those that are missing:
#   tools/install-packages.sh                  what the build, the tests and the demo need
#   tools/install-packages.sh --package        only what building the Debian package needs
#                                              (tools/package.sh), without recommended packages
#   tools/install-packages.sh --package-check  what checking the built package needs (lintian,
#                                              and what tools/check-package.sh runs)
set -euo pipefail
tests=(build-essential cmake pkg-config libncurses-dev libgtest-dev googletest
       libasound2-dev tmux hamradio-files clang libclang-rt-14-dev nodejs mandoc man-db
       libhamlib-utils nats-server libnats-dev)
# The end-to-end test of the exports reads the ADIF file with a parser from
# the npm registry. Some nodejs builds bring npm along; Debian's come without.
command -v npm >/dev/null || tests+=(npm)
# The compiler, CMake and pkg-config, the libraries the programs link (with
# their headers), and what CPack's Debian generator calls (dpkg-shlibdeps, file).
package=(build-essential cmake pkg-config libncurses-dev libasound2-dev libnats-dev dpkg-dev file)
package_check=(lintian tmux hamradio-files man-db)

list=tests
options=()
case "${1:-}" in
  "") ;;
  --package) list=package options=(--no-install-recommends) ;;
  --package-check) list=package_check ;;
  *) echo "usage: $0 [--package | --package-check]" >&2; exit 2 ;;
esac
declare -n packages=$list

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${options[@]}" "${missing[@]}"
fi
