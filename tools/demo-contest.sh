#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prepares a folder with the demo contest DEMO (station OK1DEMO): the country
# prefix file made from Debian's CTY.DAT by the converter given, the contest's
# parameter file and an empty member database. Files already there are kept,
# so a second run goes on with the same contest.
#
#   tools/demo-contest.sh FOLDER CONVERTER
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 FOLDER CONVERTER" >&2; exit 2; }
folder=$1 converter=$2
cty=/usr/share/hamradio-files/cty.dat
mkdir -p "$folder"
cd "$folder"
if [ ! -e ZKVCTY.DAT ]; then
  [ -f "$cty" ] || { echo "missing $cty (Debian package hamradio-files)" >&2; exit 1; }
  "$converter" "$cty"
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
