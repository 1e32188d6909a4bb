// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for the super-check-partial list at full size: reading and indexing
// MASTER.SCP, the memory the index adds, and the completion list of one
// keystroke with the list on (a 2000-contact log of real calls behind it):
// typed prefixes that find calls, and miscopied calls that find only the
// calls one character away. Prints figures; passes or fails nothing.
//
//   scp_bench [MASTER.SCP] [runs]
//   (default: the file of the Debian package hamradio-files, 5 runs)
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/popups.h"
#include "logger/contest/logger_state.h"
#include "logger/contest/rules_context.h"
#include "logger/contest/worked_before.h"
#include "logger/rules/dupe_check.h"
#include "logger/scp/scp_file.h"
#include "logger/scp/scp_matches.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"

namespace {

using namespace zk;
using bench::ReadFile;
using bench::Stopwatch;

double Us(Stopwatch::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void Report(const char* what, std::vector<double> us) {
  std::sort(us.begin(), us.end());
  const auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * us.size()))]; };
  std::printf("%s: runs=%zu p50_us=%.2f p99_us=%.2f max_us=%.2f\n", what, us.size(), at(0.5), at(0.99), us.back());
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

using Harness = bench::LoggerHarness;

// A text no call contains, one character changed from a call: the last
// character replaced by the first one that leaves no call containing it.
std::string Miscopied(const ScpIndex& index, std::string_view call) {
  std::string text(call);
  for (char c : std::string_view("QZXJ0123456789")) {
    text.back() = c;
    if (index.Containing(text).empty()) return text;
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "/usr/share/hamradio-files/MASTER.SCP";
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const std::string bytes = ReadFile(path);
  if (bytes.empty()) {
    std::fprintf(stderr, "no MASTER.SCP at %s (Debian package hamradio-files)\n", path.c_str());
    return 1;
  }

  Harness h;
  LoggerState& state = h.state;
  std::vector<double> load_ms;
  std::size_t heap_added = 0;
  for (int run = 0; run < runs; ++run) {
    ScpState scp;
    const std::size_t heap_before = HeapInUse();
    const auto t0 = Stopwatch::now();
    SetScpList(scp, bytes, false);
    load_ms.push_back(Us(Stopwatch::now() - t0) / 1000);
    heap_added = HeapInUse() - heap_before;
    if (run + 1 == runs) state.scp = std::move(scp);
  }
  const ScpIndex& index = state.scp.index;
  std::sort(load_ms.begin(), load_ms.end());

  // 2000 logged contacts of calls spread over the list.
  InitLog(state.log, max_log_capacity);
  const std::size_t step = index.size() / max_log_capacity;
  for (int k = 1; k <= max_log_capacity; ++k) {
    QsoRecord& q = state.log.Slot(k);
    q.call = index.Call(static_cast<std::size_t>(k - 1) * step + step / 2);
    q.band = band_texts[static_cast<std::size_t>(k % band_count + 1)];
  }
  state.log.next_qso = state.log.current_qso = max_log_capacity + 1;

  // Every prefix from two characters on of 300 calls spread over the list,
  // as they are typed; and 300 miscopied calls.
  std::vector<std::string> typed, busted;
  for (std::size_t i = 0; i < 300; ++i) {
    const std::string_view call = index.Call(i * index.size() / 300);
    for (std::size_t n = scp_shortest_text; n <= call.size(); ++n) typed.emplace_back(call.substr(0, n));
    if (call.size() >= scp_shortest_busted_text)
      if (std::string text = Miscopied(index, call); !text.empty()) busted.push_back(text);
  }

  const RulesContext ctx = RulesFor(state);
  std::vector<double> partial_us, busted_us;
  std::size_t busted_found = 0;
  for (int run = 0; run < runs; ++run) {
    for (const std::string& text : typed) {
      const auto t0 = Stopwatch::now();
      ShowCallCompletions(ctx, text);
      partial_us.push_back(Us(Stopwatch::now() - t0));
    }
    for (const std::string& text : busted) {
      const auto t0 = Stopwatch::now();
      ShowCallCompletions(ctx, text);
      busted_us.push_back(Us(Stopwatch::now() - t0));
      if (run == 0) busted_found += index.OneAway(text).size();
    }
  }

  std::printf("scp list: %zu calls from %zu bytes; %zu typed prefixes, %zu miscopied calls (%zu calls one away)\n",
              index.size(), bytes.size(), typed.size(), busted.size(), busted_found);
  std::printf("scp_read_and_index: runs=%zu min_ms=%.3f p50_ms=%.3f max_ms=%.3f\n", load_ms.size(), load_ms.front(),
              load_ms[load_ms.size() / 2], load_ms.back());
  std::printf("scp_extra_memory: heap_bytes=%zu index_bytes=%zu\n", heap_added, index.MemoryBytes());
  Report("scp_partial_per_keystroke", partial_us);
  Report("scp_busted_per_keystroke", busted_us);
}
