#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A contest typed in tmux (two parts, three bands, a duplicate, a contact
# without serial number, one cancelled, one copied from the notebook with a
# blank in its call), then CABRILLO and ADIF. Each file is read by a reader of
# its own: the ADIF by the ADIF parser packaged for npm as adif-parser-ts, the
# Cabrillo file by a checker written here from the format's definition. A
# second contest has an own call with '<', a single band and a long call.
source "$SOURCE_DIR/tests/e2e/lib.sh"
export LC_ALL=C.UTF-8

# The npm parser, installed once into the build folder.
npm_dir="$BUILD_DIR/e2e-npm"
if [ ! -f "$npm_dir/node_modules/adif-parser-ts/package.json" ]; then
  command -v npm >/dev/null || e2e_fail "npm is not installed (tools/install-packages.sh)"
  mkdir -p "$npm_dir"
  (cd "$npm_dir" && npm install --no-audit --no-fund --silent adif-parser-ts@0.7.7 >/dev/null) ||
    e2e_fail "npm could not install adif-parser-ts"
fi

cp "$SOURCE_DIR/tests/data/logger/ZKVCTY.DAT" "$E2E_WORK/"
{
  printf '%s\r\n' YU7ZZ 0042 PETAR "NOVI SAD" "FRUSKA GORA" "SOMB QRP" 888
  for i in $(seq 12); do printf 'MSG%s\r\n' "$i"; done
  printf '0\r\n'
} >"$E2E_WORK/TEST.PAR"
short() {  # text size: a length byte, the text, zeros up to the size
  printf "\\$(printf %03o "${#1}")%s" "$1"
  head -c $(($2 - ${#1})) /dev/zero
}
# A note whose call holds a blank, as a notebook may.
{ short "OH2 BH" 14; short 0555 4; short "CALL BACK" 19; } >"$E2E_WORK/TEST.NOT"

command_word() {
  e2e_type "$1"
  e2e_keys Enter
}
# Logs a contact: the call, Space to the serial number field, the serial,
# and the member number after one more Space when one is given.
log_contact() {  # row call serial [member]
  e2e_type "$2"
  e2e_keys Space
  [ -n "$3" ] && e2e_type "$3"
  if [ -n "${4:-}" ]; then
    e2e_keys Space
    e2e_type "$4"
  fi
  e2e_keys Enter
  e2e_wait_row $(($1 + 1)) "$(printf '%4d' $(($1 - 8)))"
}

day_before=$(date -u +%Y%m%d)
e2e_start "$BUILD_DIR/zkv-logger" TEST
e2e_logger_to_entry

log_contact 10 DL1ABC 7
log_contact 11 OK1AA 12 0123
log_contact 12 DL1ABC 9  # the duplicate
e2e_keys M-F2            # 40 m
e2e_wait_row 13 " 40  599 599"
log_contact 13 K1AA ""   # no serial number
log_contact 14 UA9AA 31  # cancelled below
e2e_keys M-F2 M-2        # 80 m, part 2
e2e_wait_row 15 " 80  599 599                  2"
log_contact 15 JA1XYZ 5
e2e_keys M-n
e2e_wait_for "NOTEBOOK HELP"
e2e_keys Up
sleep 0.2
e2e_keys C-j
e2e_wait_gone "NOTEBOOK HELP"
e2e_wait_row 16 "OH2 BH"
e2e_keys Space
e2e_type 3
e2e_keys Enter
e2e_wait_row 17 "   8 "
e2e_keys M-3
e2e_type 5
e2e_keys Enter
e2e_wait_row 10 "   5 "
e2e_keys M-w
e2e_wait_row 10 "   ■■■■ "
e2e_keys C-End
e2e_wait_for "      8                     80  599 599"
score=$(e2e_row 19 | sed -E 's/.*SCORE +([0-9]+).*/\1/')
[[ "$score" =~ ^[0-9]+$ ]] || e2e_fail "no score on the panel"
e2e_pass "a contest of 7 contacts typed, contact 5 cancelled, score $score"

command_word CABRILLO
e2e_wait_for "TEST.CBR ! 1 QSO WITH '?'"
command_word ADIF
e2e_wait_for "CONVERSION READY -> TEST.ADI !"
day_after=$(date -u +%Y%m%d)
e2e_pass "CABRILLO names the contact with a replaced character, ADIF"

# ---- Cabrillo 3.0, checked against the format's definition:
# START-OF-LOG: 3.0 first and END-OF-LOG: last; CR LF line ends and printable
# ASCII only; "TAG: value" header lines with the tags and category values the
# definition lists; QSO lines in the template's columns
#   QSO: freq  mo date       time call          rst exch   exch   call          rst exch   exch
#   QSO: ***** ** yyyy-mm-dd nnnn ************* nnn ****** ****** ************* nnn ****** ******
# with the frequency in kHz inside an HF band.
cbr="$E2E_WORK/TEST.CBR"
LC_ALL=C grep -q $'[^\r]$' "$cbr" && e2e_fail "a Cabrillo line does not end in CR LF"
LC_ALL=C grep -qP '[^\x20-\x7E\r]' "$cbr" && e2e_fail "the Cabrillo file holds bytes that are no printable ASCII"
problems=$(LC_ALL=C tr -d '\r' <"$cbr" | LC_ALL=C awk '
  function bad(what) { printf "line %d: %s: %s\n", NR, what, $0; failed = 1 }
  function one_of(value, list,   n, i, v) {
    n = split(list, v, " ")
    for (i = 1; i <= n; i++) if (value == v[i]) return 1
    return 0
  }
  function in_hf_band(k) {
    return (k >= 1800 && k <= 2000) || (k >= 3500 && k <= 4000) || (k >= 7000 && k <= 7300) ||
           (k >= 14000 && k <= 14350) || (k >= 21000 && k <= 21450) || (k >= 28000 && k <= 29700)
  }
  BEGIN {
    tags = "CALLSIGN CONTEST CATEGORY-ASSISTED CATEGORY-BAND CATEGORY-MODE CATEGORY-OPERATOR " \
           "CATEGORY-POWER CATEGORY-STATION CATEGORY-TIME CATEGORY-TRANSMITTER CATEGORY-OVERLAY " \
           "CERTIFICATE CLAIMED-SCORE CLUB CREATED-BY EMAIL GRID-LOCATOR LOCATION NAME ADDRESS " \
           "ADDRESS-CITY ADDRESS-STATE-PROVINCE ADDRESS-POSTALCODE ADDRESS-COUNTRY OPERATORS OFFTIME SOAPBOX"
    split("6 12 15 26 31 45 49 56 63 77 81 88", column, " ")
  }
  NR == 1 { if ($0 != "START-OF-LOG: 3.0") bad("first line"); next }
  ended { bad("after END-OF-LOG:"); next }
  $0 == "END-OF-LOG:" { ended = 1; next }
  /^QSO: / {
    qso++
    if (NF != 13) { bad("not 13 fields"); next }
    if (substr($0, 11, 1) != " ") bad("frequency wider than its column")
    for (i = 2; i <= 12; i++) {
      c = column[i]
      if (substr($0, c - 1, 1) != " " || substr($0, c, 1) == " ") bad("field " i " not at column " c)
    }
    freq = substr($0, 6, 5); sub(/^ +/, "", freq)
    if (freq !~ /^[0-9]+$/ || !in_hf_band(freq + 0)) bad("frequency")
    if ($3 != "CW") bad("mode")
    if ($4 !~ /^20[0-9][0-9]-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])$/) bad("date")
    if ($5 !~ /^([01][0-9]|2[0-3])[0-5][0-9]$/) bad("time")
    if ($6 !~ /^[A-Z0-9\/]+$/) bad("own call")
    if ($7 !~ /^[1-5][1-9][1-9]$/ || $11 !~ /^[1-5][1-9][1-9]$/) bad("report")
    next
  }
  {
    if (qso) { bad("header line after the QSO lines"); next }
    colon = index($0, ": ")
    tag = colon ? substr($0, 1, colon - 1) : $0
    value = colon ? substr($0, colon + 2) : ""
    if (!colon || !one_of(tag, tags)) { bad("unknown header line"); next }
    seen[tag]++
    if (tag == "CONTEST" && value !~ /^[A-Z0-9-]+$/ || length(value) > 32 && tag == "CONTEST") bad("contest id")
    if (tag == "CATEGORY-OPERATOR" && !one_of(value, "SINGLE-OP MULTI-OP CHECKLOG")) bad("operator category")
    if (tag == "CATEGORY-BAND" && !one_of(value, "ALL 160M 80M 40M 20M 15M 10M 6M 4M 2M 222 432 902 1.2G 2.3G 3.4G 5.7G 10G 24G 47G 75G 122G 134G 241G Light VHF-3-BAND VHF-FM-ONLY")) bad("band category")
    if (tag == "CATEGORY-MODE" && !one_of(value, "CW DIGI FM RTTY SSB MIXED")) bad("mode category")
    if (tag == "CATEGORY-POWER" && !one_of(value, "HIGH LOW QRP")) bad("power category")
    if (tag == "CATEGORY-TRANSMITTER" && !one_of(value, "ONE TWO LIMITED UNLIMITED SWL")) bad("transmitter category")
    if (tag == "CLAIMED-SCORE" && value !~ /^[0-9]+$/) bad("claimed score")
    if (tag == "ADDRESS" && length(value) > 45) bad("address line too long")
    if (tag != "ADDRESS" && tag != "SOAPBOX" && seen[tag] > 1) bad("tag given twice")
  }
  END {
    if (!ended) { print "no END-OF-LOG: line"; failed = 1 }
    if (!seen["CALLSIGN"] || !seen["CONTEST"]) { print "CALLSIGN or CONTEST missing"; failed = 1 }
    if (seen["ADDRESS"] > 6) { print "more than 6 address lines"; failed = 1 }
    exit failed
  }') || e2e_fail "the Cabrillo file breaks the format: $problems"
tag_value() { LC_ALL=C tr -d '\r' <"$cbr" | sed -n "s/^$1: //p"; }
e2e_expect_eq "$(tag_value CALLSIGN)" YU7ZZ "CALLSIGN"
e2e_expect_eq "$(tag_value OPERATORS)|$(tag_value NAME)" "YU7ZZ|PETAR" "OPERATORS holds the call, NAME the name"
e2e_expect_eq "$(tag_value CATEGORY-OPERATOR) $(tag_value CATEGORY-BAND) $(tag_value CATEGORY-POWER)" \
  "SINGLE-OP ALL QRP" "the categories of SOMB QRP"
e2e_expect_eq "$(tag_value CLAIMED-SCORE)" "$score" "CLAIMED-SCORE against the panel"
# Fields 2 (frequency), 7 (serial sent), 8 (own member number), 9 (call),
# 11 (serial received) and 12 (member number received) of each QSO line.
qso=$(LC_ALL=C tr -d '\r' <"$cbr" | awk '/^QSO: / { print $2, $8, $9, $10, $12, $13 }')
expected="14000 001 0042 DL1ABC 007 NM
14000 002 0042 OK1AA 012 0123
14000 003 0042 DL1ABC 009 NM
7000 004 0042 K1AA 0 NM
3500 006 0042 JA1XYZ 005 NM
3500 007 0042 OH2?BH 003 0555"
e2e_expect_eq "$qso" "$expected" "the QSO lines"
cbr_dates=$(LC_ALL=C tr -d '\r' <"$cbr" | awk '/^QSO: / { gsub(/-/, "", $4); print $4 }' | sort -u)
e2e_pass "the Cabrillo file keeps the format, its categories, score and contacts"

# ---- ADIF, read by the npm parser.
adif=$(cd "$npm_dir" && node -e '
  const { AdifParser } = require("adif-parser-ts");
  const text = require("fs").readFileSync(process.argv[1], "latin1");
  const adif = AdifParser.parseAdi(text);
  const h = adif.header;
  console.log([h.adif_ver, h.programid, h.programversion].join(" "));
  for (const r of adif.records)
    console.log([r.call, r.band, r.mode, r.rst_sent, r.rst_rcvd, r.stx, r.srx || "-", r.srx_string || "-",
                 r.stx_string || "-", r.freq || "-"].join(" "));
  console.log([...new Set(adif.records.map(r => r.qso_date))].join(" "));
' "$E2E_WORK/TEST.ADI") || e2e_fail "the ADIF parser could not read TEST.ADI"
version=$(sed -nE 's/^project\([^ ]+ VERSION ([0-9.]+).*/\1/p' "$SOURCE_DIR/CMakeLists.txt")
expected="3.1.4 zkv-logger $version
DL1ABC 20m CW 599 599 1 7 - 0042 -
OK1AA 20m CW 599 599 2 12 0123 0042 -
DL1ABC 20m CW 599 599 3 9 - 0042 -
K1AA 40m CW 599 599 4 - - 0042 -
JA1XYZ 80m CW 599 599 6 5 - 0042 -
OH2BH 80m CW 599 599 7 3 0555 0042 -"
e2e_expect_eq "$(head -n -1 <<<"$adif")" "$expected" "the ADIF header and records"
adif_dates=$(tail -1 <<<"$adif")
[ "$adif_dates" == "$day_before" ] || [ "$adif_dates" == "$day_after" ] || e2e_fail "ADIF dates: $adif_dates"
e2e_expect_eq "$cbr_dates" "$adif_dates" "the contacts' date in both files"
e2e_pass "the ADIF file read by adif-parser-ts: header, exchange, cancelled contact left out"

command_word QUIT
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code after QUIT"

# ---- A second contest: a single band of high power, an own call typed with
# '<' (the form takes it), a call of 13 characters.
{
  printf '%s\r\n' "YU<EOH>" "" "JAN NOVAK" "NOVI SAD" "" SOSB 888
  for i in $(seq 12); do printf 'MSG%s\r\n' "$i"; done
  printf '0\r\n'
} >"$E2E_WORK/OTHER.PAR"
e2e_start "$BUILD_DIR/zkv-logger" OTHER
e2e_logger_to_entry
log_contact 10 DL/OK1ABCD/MM 1
log_contact 11 OK1ABC 2
command_word CABRILLO
e2e_wait_for "CONVERSION READY -> OTHER.CBR !"
command_word ADIF
e2e_wait_for "CONVERSION READY -> OTHER.ADI !"
cbr="$E2E_WORK/OTHER.CBR"
e2e_expect_eq "$(tag_value OPERATORS)|$(tag_value NAME)" "YU<EOH>|JAN NOVAK" "OPERATORS and NAME of OTHER.CBR"
e2e_expect_eq "$(tag_value CATEGORY-BAND)|$(tag_value CATEGORY-POWER)" "20M|" "no power claimed for SOSB"
e2e_expect_eq "$(LC_ALL=C tr -d '\r' <"$cbr" | awk '/^QSO: / { print $10 }' | head -1)" "DL/OK1ABCD/MM" \
  "the long call in OTHER.CBR"
other=$(cd "$npm_dir" && node -e '
  const { AdifParser } = require("adif-parser-ts");
  const adif = AdifParser.parseAdi(require("fs").readFileSync(process.argv[1], "latin1"));
  console.log([adif.header.adif_ver, adif.header.programid].join(" "));
  for (const r of adif.records) console.log([r.call, r.band, r.adif_ver || "-"].join(" "));
' "$E2E_WORK/OTHER.ADI") || e2e_fail "the ADIF parser could not read OTHER.ADI"
e2e_expect_eq "$other" "3.1.4 zkv-logger
DL/OK1ABCD/MM 20m -
OK1ABC 20m -" "OTHER.ADI: the header's tags in the header, the long call whole"
grep -qF ' *** YU?EOH> *** ' "$E2E_WORK/OTHER.ADI" || e2e_fail "the own call's '<' is not replaced in the ADIF header"
e2e_pass "a '<' in the own call leaves the ADIF header whole, a 13-character call goes out whole, SOSB claims no power"
command_word QUIT
e2e_wait_for "Are you sure"
e2e_keys y
e2e_expect_eq "$(e2e_wait_exit)" 0 "exit code after QUIT"
