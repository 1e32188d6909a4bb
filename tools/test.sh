#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks the includes of the rooms, builds, and runs
# every test (unit and end-to-end).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-packages.sh"
"$top/tools/check-includes.sh"
"$top/tools/build.sh" "$top/build"
cd "$top/build"
ctest --output-on-failure -j"$(nproc)"
