// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for the shared log on loopback, against a nats-server this program
// starts with a scratch store: the time from a contact handed over at one
// computer to it standing in another's duplicate check (with no other
// contacts, and with 40,000 of 20 computers), the start-up of a late joiner
// with those 40,000 contacts and the memory they take, and the per-key cost
// of the call field's completion list with them against a lone log of 2000.
// Prints figures; passes or fails nothing.
//
//   net_bench [MASTER.SCP]   (calls of the contacts; default: hamradio-files)
#include <malloc.h>
#include <nats/nats.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "logger/contest/logger_state.h"
#include "logger/contest/net_screen.h"
#include "logger/contest/rules_context.h"
#include "logger/contest/worked_before.h"
#include "logger/net/net_session.h"
#include "logger/rules/station_rules.h"
#include "platform/core/fatal.h"
#include "tests/support/nats_servers.h"

namespace {

using namespace zk;
using bench::Stopwatch;

constexpr int computers = 20, contacts_each = 2000, latency_runs = 200;

double Ms(Stopwatch::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Us(Stopwatch::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void Report(const char* what, const char* unit, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()))]; };
  std::printf("%s: runs=%zu p50_%s=%.3f p99_%s=%.3f max_%s=%.3f\n", what, v.size(), unit, at(0.5), unit, at(0.99),
              unit, v.back());
}

std::size_t ResidentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}


QsoRecord Record(int n, const std::string& call, int minute) {
  QsoRecord r;
  r.qso_nr = QsoNumberText(n);
  r.qso_date = "070326";
  char hhmm[8];
  std::snprintf(hhmm, sizeof hhmm, "%02d%02d", (minute / 60) % 24, minute % 60);
  r.time_on = hhmm;
  r.band = band_texts[static_cast<std::size_t>(n % band_count + 1)];
  r.call = call;
  r.rst_sent = r.rst_rcvd = "599";
  r.nr_rcvd = PadSerial(std::to_string(n % 1000));
  r.points = 3;
  return r;
}

// One computer's foreground: its mailbox, woken by the link.
struct Foreground {
  NetState net;
  std::mutex mutex;
  std::condition_variable woken;
  bool news = false;

  Foreground(const std::vector<std::string>& urls, const std::string& station) {
    ConfigureNet(net, ReadNetSettings((urls.front()).c_str(), station.c_str()));
  }
  void Start(const QsoLog& log, const std::string& file) {
    OpenNet(net, "BENCH", file, log, {});
    StartNetLink(net, [this] {
      std::lock_guard lock(mutex);
      news = true;
      woken.notify_all();
    });
  }
  // Waits for the link's next news (at most ms).
  void Wait(int ms) {
    std::unique_lock lock(mutex);
    woken.wait_for(lock, std::chrono::milliseconds(ms), [&] { return news; });
    news = false;
  }
};

// Puts the contacts of 20 computers straight into the bucket, as they would be after a contest.
void Preload(const std::string& url, const std::vector<std::string>& calls) {
  natsConnection* nc = nullptr;
  jsCtx* js = nullptr;
  if (natsConnection_ConnectTo(&nc, url.c_str()) != NATS_OK || natsConnection_JetStream(&js, nc, nullptr) != NATS_OK) {
    std::fprintf(stderr, "no connection to %s\n", url.c_str());
    std::exit(1);
  }
  const std::string prefix = "$KV." + BucketName("BENCH") + ".";
  for (int s = 0; s < computers; ++s) {
    const std::string station = "C" + std::to_string(s + 1);
    for (int n = 1; n <= contacts_each; ++n) {
      const std::string& call = calls[static_cast<std::size_t>(s * contacts_each + n) % calls.size()];
      const std::string value = EncodeContact({station, n, 1, 0, Record(n, call, n / 2)}, "BENCH");
      const std::string subject = prefix + ContactKey(station, n);
      js_PublishAsync(js, subject.c_str(), value.data(), static_cast<int>(value.size()), nullptr);
    }
  }
  jsPubOptions po;
  jsPubOptions_Init(&po);
  po.MaxWait = 60000;
  js_PublishAsyncComplete(js, &po);
  jsCtx_Destroy(js);
  natsConnection_Destroy(nc);
}

// Contact n of the sender, handed over, until it stands in the receiver's duplicate check.
double OneContact(Foreground& sender, Foreground& receiver, StationView& view, const QsoLog& receiver_log, int n,
                  const std::string& call) {
  const QsoRecord r = Record(n, call, 1200);
  const auto t0 = Stopwatch::now();
  ShareContact(sender.net, n, r, 0);
  for (;;) {
    receiver.Wait(1000);
    if (TakeNetNews(receiver.net, 0).contacts_changed) {
      IndexStation(view, OtherContacts(receiver.net));
      if (FindStationWorkedBefore(receiver_log, view, call, r.band.view(), 1, receiver_log.next_qso).found.dupe)
        return Ms(Stopwatch::now() - t0);
    }
    if (Ms(Stopwatch::now() - t0) > 10000) {
      std::fprintf(stderr, "contact %d never arrived\n", n);
      std::exit(1);
    }
  }
}

std::vector<double> Latencies(Foreground& sender, Foreground& receiver, const QsoLog& log,
                              const std::vector<std::string>& calls, int first) {
  StationView view;
  view.on = true;
  std::vector<double> ms;
  for (int k = 0; k < latency_runs; ++k) {
    const int n = first + k;
    ms.push_back(OneContact(sender, receiver, view, log, n, calls[static_cast<std::size_t>(n * 7) % calls.size()] + "X"));
  }
  return ms;
}

// The completion list of every prefix of 300 calls, as they are typed.
std::vector<double> PerKey(LoggerState& state, const std::vector<std::string>& calls) {
  std::vector<double> us;
  for (int run = 0; run < 3; ++run)
    for (std::size_t i = 0; i < 300; ++i) {
      const std::string& call = calls[i * 97 % calls.size()];
      for (std::size_t len = 1; len <= call.size(); ++len) {
        const auto t0 = Stopwatch::now();
        CheckNet(state);
        ShowCallCompletions(RulesFor(state), std::string_view(call).substr(0, len));
        us.push_back(Us(Stopwatch::now() - t0));
      }
    }
  return us;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "/usr/share/hamradio-files/MASTER.SCP";
  const std::vector<std::string> calls = bench::CallList(bench::ReadFile(path));
  if (calls.size() < 1000) {
    std::fprintf(stderr, "no MASTER.SCP at %s (Debian package hamradio-files)\n", path.c_str());
    return 1;
  }
  SetFatalHandler([](int error, const std::string& what) -> void { throw FatalErrorThrown(error, what); });
  const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("zk_net_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  std::filesystem::current_path(scratch);
  {
    testing::NatsServers servers;
    QsoLog empty_log;
    InitLog(empty_log, max_log_capacity);

    // The time from one computer to another's duplicate check, the station empty.
    Foreground run1(servers.Urls(), "RUN1"), run2(servers.Urls(), "RUN2");
    run1.Start(empty_log, "RUN1.NET");
    run2.Start(empty_log, "RUN2.NET");
    while (!run1.net.mailbox->Latest().synced || !run2.net.mailbox->Latest().synced) run1.Wait(50);
    Report("net_enter_to_dupe_check_empty_station", "ms", Latencies(run1, run2, empty_log, calls, 1));

    // A late joiner with 20 computers of 2000 contacts each in the bucket.
    Preload(servers.Urls()[0], calls);
    const std::size_t resident_before = ResidentBytes();
    const std::size_t heap_before = mallinfo2().uordblks;
    const auto t0 = Stopwatch::now();
    Foreground late(servers.Urls(), "LATE");
    late.Start(empty_log, "LATE.NET");
    StationView view;
    view.on = true;
    for (;;) {
      late.Wait(100);
      TakeNetNews(late.net, 0);
      if (late.net.seen.synced && late.net.store.Size() >= static_cast<std::size_t>(computers * contacts_each + 200))
        break;
    }
    IndexStation(view, OtherContacts(late.net));
    const double startup_ms = Ms(Stopwatch::now() - t0);
    std::printf("net_late_joiner_startup: computers=%d contacts=%zu ms=%.1f net_file_bytes=%ju\n", computers,
                late.net.store.Size(), startup_ms, static_cast<std::uintmax_t>(std::filesystem::file_size("LATE.NET")));
    std::printf("net_late_joiner_memory: resident_added_bytes=%zu heap_added_bytes=%zu\n",
                ResidentBytes() - resident_before, mallinfo2().uordblks - heap_before);

    // The time to the duplicate check again, the receiver holding the 40,000.
    Report("net_enter_to_dupe_check_40000_shared", "ms", Latencies(run1, late, empty_log, calls, 1001));

    // The call field: its completion list per keystroke, a lone log of 2000
    // against the same log beside 40,000 shared contacts.
    bench::LoggerHarness lone, station;
    for (LoggerState* s : {&lone.state, &station.state}) {
      InitLog(s->log, max_log_capacity);
      for (int n = 1; n <= max_log_capacity; ++n) s->log.Slot(n) = Record(n, calls[static_cast<std::size_t>(n * 31) % calls.size()], n);
      s->log.next_qso = s->log.current_qso = max_log_capacity + 1;
    }
    station.state.net = std::move(late.net);
    IndexStation(station.state.rules.station, OtherContacts(station.state.net));
    station.state.rules.station.on = true;
    station.state.station_indexed = station.state.net.store.Generation();
    const std::vector<double> lone_us = PerKey(lone.state, calls), station_us = PerKey(station.state, calls);
    Report("call_field_per_key_lone_log", "us", lone_us);
    Report("call_field_per_key_40000_shared", "us", station_us);
    std::vector<double> sorted_lone = lone_us, sorted_station = station_us;
    std::sort(sorted_lone.begin(), sorted_lone.end());
    std::sort(sorted_station.begin(), sorted_station.end());
    std::printf("call_field_per_key_ratio: p50=%.2f p99=%.2f\n", sorted_station[sorted_station.size() / 2] / sorted_lone[sorted_lone.size() / 2],
                sorted_station[sorted_station.size() * 99 / 100] / sorted_lone[sorted_lone.size() * 99 / 100]);
    station.state.net.link.reset();
  }
  std::filesystem::current_path(scratch.parent_path());
  std::filesystem::remove_all(scratch);
}
