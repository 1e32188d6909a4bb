#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, prepares the demo folder demo/ with a ready
# contest DEMO and starts the logger in it. Files already in demo/ are kept, so
# a second run continues the same demo contest. Each step says what it does,
# and the build shows its progress.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
echo "== checking the Debian packages the build needs"
"$top/tools/install-packages.sh"
echo "== configuring the build in build/"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "== building zkv-logger, zkv-labels and zkv-ctyconv (a minute or two at first)"
cmake --build "$top/build" -j"$(nproc)" --target zkv-logger zkv-labels zkv-ctyconv
echo "== preparing the demo contest DEMO in demo/"
"$top/tools/demo-contest.sh" "$top/demo" "$top/build/zkv-ctyconv" >/dev/null
echo "== starting the logger: quit with Alt-X and Y"
cd "$top/demo"
# LPT1 is the practice device unless named otherwise: it keys nothing and
# writes every key-down and key-up to PRACTICE.TXT. ZYKB switches CW on.
export ZK_LPT1=${ZK_LPT1:-practice}
exec "$top/build/zkv-logger" DEMO ZYKB "$@"
