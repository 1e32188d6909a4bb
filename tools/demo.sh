#!/usr/bin/env bash
# Installs what is missing, builds, prepares the demo folder demo/ with a ready
# contest DEMO and starts the logger in it. Files already in demo/ are kept, so
# a second run continues the same demo contest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-packages.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target zkv-logger zkv-labels zkv-ctyconv >/dev/null
demo="$top/demo"
mkdir -p "$demo"
cd "$demo"
if [ ! -e ZKVCTY.DAT ]; then
  cp /usr/share/hamradio-files/cty.dat CTY.DAT
  "$top/build/zkv-ctyconv"
  mv ZKVCTY.NEW ZKVCTY.DAT
fi
if [ ! -e DEMO.PAR ]; then
  # Station data, category, keying port (LPT1 control register), the twelve
  # messages and the operating time, one per line with CR LF.
  printf '%s\r\n' OK1DEMO 0042 'DEMO OPERATOR' 'CLUB STREET 1' 'FIELD DAY SITE' SOSB 890 \
    'CQ TEST OK1DEMO OK1DEMO' '' 'TU OK1DEMO' 'OK1DEMO' '' 'QRZ? OK1DEMO' 'RST?' '?' 'SRI QSO B4 ' \
    '%1 %2 %30042' '' '' 0 > DEMO.PAR
fi
if [ ! -e CALL_ZKV.DAT ]; then
  : > CALL_ZKV.DAT
fi
# LPT1 is the practice device unless named otherwise: it keys nothing and
# writes every key-down and key-up to PRACTICE.TXT. ZYKB switches CW on.
export ZK_LPT1=${ZK_LPT1:-practice}
exec "$top/build/zkv-logger" DEMO ZYKB "$@"
