// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the logger up to the entry screen with a full-size country file
// (converted from CTY.DAT), a 5500-entry member file and a 2000-contact log,
// without and with MASTER.SCP in the folder (runs taken in turns), and the
// time of one logged contact including its flush to disk. Prints figures;
// passes or fails nothing.
//
//   logger_startup_bench [CTY.DAT] [MASTER.SCP] [runs]
//   (default: the files of the Debian package hamradio-files, 20 runs)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/popups.h"
#include "ctyconv/cty_conversion.h"
#include "logger/contest/entry_loop.h"
#include "logger/contest/logger_state.h"
#include "logger/contest/startup.h"
#include "logger/log/log_file.h"
#include "platform/fake/fixed_clock.h"
#include "platform/fake/scripted_keyboard.h"
#include "platform/linux/files.h"

namespace {

using namespace zk;
using bench::ReadFile;
using bench::Stopwatch;

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A member file of n lines: a call padded to 14 characters, then its number.
std::string MemberFileBytes(int n) {
  std::string bytes;
  for (int k = 0; k < n; ++k) {
    std::string call = "DL" + std::to_string(k % 10) + static_cast<char>('A' + k % 26) +
                       static_cast<char>('A' + k / 26 % 26) + static_cast<char>('A' + k / 676 % 26);
    call.resize(14, ' ');
    bytes += call + std::to_string(k % 10000) + "\r\n";
  }
  return bytes;
}

// A log of n contacts spread over the bands and a few countries.
std::string LogBytes(int n) {
  static const char* calls[] = {"DL1", "OK1", "SP5", "G3", "K1", "JA1", "VK2", "UA3", "F5", "I2", "OH2", "LA9"};
  std::string bytes;
  for (int k = 1; k <= n; ++k) {
    QsoRecord r;
    r.qso_nr = QsoNumberText(k);
    r.qso_date = "070326";
    r.time_on = "1405";
    r.band = band_texts[static_cast<std::size_t>(k % band_count + 1)];
    r.call = std::string(calls[k % 12]) + static_cast<char>('A' + k % 26) + static_cast<char>('A' + k / 26 % 26);
    r.rst_sent = "599";
    r.rst_rcvd = "599";
    r.nr_rcvd = PadSerial(std::to_string(k % 1000));
    r.points = 1;
    const QsoBytes b = r.Encode();
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return bytes;
}

struct Harness {
  CellScreen screen;
  ScriptedKeyboard keys;
  FixedClock clock{DateTime{2026, 3, 7, 14, 5, 30, 0, 6}};
  Console console{screen, keys, clock};
  PopupStack popups{screen};
  LoggerState state{console, popups};
  Harness() {
    // Every waiting screen of the start-up is answered: Esc closes a pop-up, Enter goes on.
    keys.on_empty = [this] { keys.Add(popups.Empty() ? key_enter : key_esc); };
  }
};

double Ms(Stopwatch::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%s: runs=%zu min_ms=%.3f p50_ms=%.3f max_ms=%.3f\n", what, ms.size(), ms.front(), ms[ms.size() / 2],
              ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string cty_path = argc > 1 ? argv[1] : "/usr/share/hamradio-files/cty.dat";
  const std::string scp_path = argc > 2 ? argv[2] : "/usr/share/hamradio-files/MASTER.SCP";
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
  const std::string cty = ReadFile(cty_path);
  const std::string scp = ReadFile(scp_path);
  if (cty.empty() || scp.empty()) {
    std::fprintf(stderr, "needs %s and %s (Debian package hamradio-files)\n", cty_path.c_str(), scp_path.c_str());
    return 1;
  }
  const CtyConversion conversion = ConvertCtyDat(std::string_view(cty), DateTime{});
  if (!conversion.output) {
    std::fprintf(stderr, "%s did not convert\n", cty_path.c_str());
    return 1;
  }

  std::string folder = (std::filesystem::temp_directory_path() / "zk_bench_XXXXXX").string();
  if (!::mkdtemp(folder.data())) return 1;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  WriteFile("ZKVCTY.DAT", *conversion.output);
  ContestParams params;
  params.own_call = "LA1ABC";
  params.category = "SOSB";
  SetDefaultMessages(params);
  WriteParamFile(params, "TEST.PAR");
  WriteFile("CALL_ZKV.DAT", MemberFileBytes(max_member_capacity));
  const std::string full_log = LogBytes(max_log_capacity);

  std::vector<double> startup, startup_scp, logging;
  int prefixes = 0, members = 0;
  std::size_t scp_calls = 0;
  for (int run = 0; run < 2 * runs; ++run) {
    const bool with_scp = run % 2 == 1;
    if (with_scp) WriteFile("MASTER.SCP", scp);
    else std::filesystem::remove("MASTER.SCP");
    WriteFile("TEST.LOG", full_log);
    Harness h;
    const auto t0 = Stopwatch::now();
    StartLogger(h.state, ParseCommandLine({"TEST"}), std::uint64_t{1} << 30);
    (with_scp ? startup_scp : startup).push_back(Ms(Stopwatch::now() - t0));
    prefixes = h.state.prefixes.prefix_count();
    members = h.state.rules.members.member_count();
    if (with_scp) scp_calls = h.state.scp.index.size();
  }
  std::filesystem::remove("MASTER.SCP");
  for (int run = 0; run < runs; ++run) {
    WriteFile("TEST.LOG", full_log.substr(0, (max_log_capacity - 1) * qso_record_size));
    Harness h;
    StartLogger(h.state, ParseCommandLine({"TEST"}), std::uint64_t{1} << 30);
    h.keys.on_empty = nullptr;
    h.keys.Type("OK1XYZ 42\r");
    const auto t0 = Stopwatch::now();
    EntryStep(h.state);
    logging.push_back(Ms(Stopwatch::now() - t0));
    if (h.state.log.next_qso != max_log_capacity + 1) std::fprintf(stderr, "contact not logged\n");
  }
  std::printf("country file: %d prefixes; member file: %d entries; log: %d contacts; MASTER.SCP: %zu calls\n",
              prefixes, members, max_log_capacity, scp_calls);
  Report("startup_to_entry_screen", startup);
  Report("startup_to_entry_screen_with_scp", startup_scp);
  Report("log_one_contact_with_flush", logging);
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}
