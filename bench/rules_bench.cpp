// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for the contest rules at full size: prefix resolution per call with
// the country file converted from CTY.DAT, the multiplier rebuild (also with
// two bands taken afresh from the calls, as after a correction), the
// duplicate scan and the statistics over 2000 contacts, and the member
// look-up in a table of 5500 entries. Prints figures; passes or fails nothing.
//
//   rules_bench [CTY.DAT] [MASTER.SCP] [runs]
//   (default: the files of the Debian package hamradio-files, 20 runs)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/popups.h"
#include "common/text_utils.h"
#include "ctyconv/cty_conversion.h"
#include "logger/contest/country_lookup.h"
#include "logger/contest/info_area.h"
#include "logger/contest/logger_state.h"
#include "logger/contest/mult_updates.h"
#include "logger/contest/rules_context.h"
#include "logger/contest/statistics_panel.h"
#include "logger/contest/worked_before.h"
#include "logger/rules/dupe_check.h"
#include "logger/rules/member_db.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"

namespace {

using namespace zk;
using bench::CallList;
using bench::ReadFile;
using bench::Stopwatch;


double Ns(Stopwatch::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

void Report(const char* what, std::vector<double> ns, double per) {
  std::sort(ns.begin(), ns.end());
  std::printf("%-34s runs=%zu min_us=%.3f p50_us=%.3f max_us=%.3f\n", what, ns.size(), ns.front() / per / 1000,
              ns[ns.size() / 2] / per / 1000, ns.back() / per / 1000);
}

using Harness = bench::LoggerHarness;

}  // namespace

int main(int argc, char** argv) {
  const std::string cty_path = argc > 1 ? argv[1] : "/usr/share/hamradio-files/cty.dat";
  const std::string scp_path = argc > 2 ? argv[2] : "/usr/share/hamradio-files/MASTER.SCP";
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
  const CtyConversion conversion = ConvertCtyDat(ReadFile(cty_path), DateTime{});
  const std::vector<std::string> calls = CallList(ReadFile(scp_path));
  if (!conversion.output || calls.size() < static_cast<std::size_t>(max_member_capacity)) {
    std::fprintf(stderr, "needs %s and %s (Debian package hamradio-files)\n", cty_path.c_str(), scp_path.c_str());
    return 1;
  }

  Harness h;
  LoggerState& state = h.state;
  state.prefixes = ParseCountryFile(*conversion.output);
  InitLog(state.log, max_log_capacity);
  // 2000 contacts of real calls, spread over the bands, resolved and registered.
  const std::size_t step = calls.size() / max_log_capacity;
  for (int k = 1; k <= max_log_capacity; ++k) {
    QsoRecord& q = state.log.Slot(k);
    q.call = calls[static_cast<std::size_t>(k - 1) * step];
    q.band = band_texts[static_cast<std::size_t>(k % band_count + 1)];
    ResolvePrefix(state, k, false, q.mult, q.points);
  }
  state.log.next_qso = state.log.current_qso = max_log_capacity + 1;
  for (int i = 0; i < max_member_capacity; ++i)
    state.rules.members.member_table.emplace_back(PadRight(calls[static_cast<std::size_t>(i) * 7 % calls.size()], 14) +
                                                   std::to_string(i % 10000));

  // A call the table knows, for the look-up that finds its entry.
  const std::string known_call = calls[100 * 7 % calls.size()];
  std::vector<double> resolve, recount, recount_again, dupe, stats, lookup_miss, lookup_hit;
  // A contact moved from 20 m to 40 m: both bands take their countries from the calls again.
  BandSet moved{};
  moved[3] = moved[4] = true;
  ShortText<6> prefix;
  std::uint8_t points = 0;
  for (int run = 0; run < runs; ++run) {
    auto t0 = Stopwatch::now();
    for (int k = 1; k <= max_log_capacity; ++k) ResolvePrefix(state, k, false, prefix, points);
    resolve.push_back(Ns(Stopwatch::now() - t0));

    t0 = Stopwatch::now();
    RecountMults(RulesFor(state), state.log.current_qso);
    recount.push_back(Ns(Stopwatch::now() - t0));

    t0 = Stopwatch::now();
    RecountMults(RulesFor(state), state.log.current_qso, moved);
    recount_again.push_back(Ns(Stopwatch::now() - t0));

    t0 = Stopwatch::now();
    CheckDupe(RulesFor(state), state.log.Slot(1).call.view(), "20 ", 1);
    dupe.push_back(Ns(Stopwatch::now() - t0));

    t0 = Stopwatch::now();
    ShowStatistics(RulesFor(state));
    stats.push_back(Ns(Stopwatch::now() - t0));

    t0 = Stopwatch::now();
    LookupMember(state.rules.members, state.log, "Q9QQQ");
    lookup_miss.push_back(Ns(Stopwatch::now() - t0));
    t0 = Stopwatch::now();
    LookupMember(state.rules.members, state.log, known_call);
    lookup_hit.push_back(Ns(Stopwatch::now() - t0));
  }
  int mults = 0;
  for (int b = 1; b <= band_count; ++b) mults += state.rules.mults.BandMultCount(b);
  std::printf("country file: %d prefixes; log: %d contacts, %d multipliers; member table: %d entries\n",
              state.prefixes.prefix_count(), state.log.LoggedCount(), mults, state.rules.members.member_count());
  std::printf("look-up of %s: %s\n", known_call.c_str(), state.rules.members.member_found ? "found" : "not found");
  Report("resolve_prefix_per_call", resolve, max_log_capacity);
  Report("recount_mults_2000_contacts", recount, 1);
  Report("recount_mults_two_bands_resolved", recount_again, 1);
  Report("check_dupe_2000_contacts", dupe, 1);
  Report("show_statistics", stats, 1);
  Report("lookup_member_5500_not_found", lookup_miss, 1);
  Report("lookup_member_5500_found", lookup_hit, 1);
}
