// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real tick thread and Morse engine for a while, keying into a
// recording device, and reports how late each key edge reached the device
// against the tick it belongs to, and the CPU the process used.
//
//   keyer_bench [seconds]      (default 20)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "logger/keyer/keyer_runtime.h"
#include "logger/keyer/keying_drivers.h"
#include "logger/keyer/keying_ports.h"
#include "platform/core/cell_screen.h"
#include "platform/fake/recording_devices.h"
#include "platform/linux/system_clock.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const std::size_t i = std::min(sorted.size() - 1, static_cast<std::size_t>(p * (sorted.size() - 1) + 0.5));
  return sorted[i];
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zk;
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

  KeyerState state;
  PortTables ports;
  ports.com_count = 1;
  ports.com_base[1] = 0x3F8;
  InstallPortRegisters(state, ports);
  state.keyer.cw_port_address = 0x3FC;
  state.cw_enabled = true;
  state.keyer.driver = &com_driver;
  RecordingKeyingDevice device("recording", MonotonicNowNs);
  device.changes.reserve(static_cast<std::size_t>(seconds) * 200);
  state.keyer.ports.AttachDevice(0x3FC, &device);

  CellScreen screen;
  SystemClock clock;
  const double cpu_start = CpuSeconds();
  const auto wall_start = std::chrono::steady_clock::now();
  state.ticker.Start(fast_tick_divisor,
                     [&](std::int64_t deadline, std::int64_t skipped) { RunTick(state, screen, clock, deadline, skipped); });

  // The foreground keeps text queued, as an operator's messages would.
  const auto end = wall_start + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    {
      TickGuard guard(state.tick_lock);
      if (state.keyer.cw_queue.size() < 40) AppendToQueue(state.keyer, "CQ TEST DE Q9ZZ Q9ZZ 5NN 012 ");
    }
    screen.ApplyPosted();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  state.ticker.Stop();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  const double cpu = CpuSeconds() - cpu_start;
  state.keyer.ports.AttachDevice(0x3FC, nullptr);

  std::vector<double> late_us;
  // The first change is the line state the device is given when it is attached, not an edge.
  for (std::size_t i = 1; i < device.changes.size(); ++i)
    late_us.push_back(static_cast<double>(device.changes[i].applied_ns - device.changes[i].at_ns) / 1000.0);
  std::sort(late_us.begin(), late_us.end());
  std::printf("tick thread real-time priority: %s\n", state.ticker.Realtime() ? "yes" : "no");
  std::printf("keyer: edges=%zu p50_us=%.1f p99_us=%.1f max_us=%.1f cpu_pct=%.2f\n", late_us.size(),
              Percentile(late_us, 0.50), Percentile(late_us, 0.99), late_us.empty() ? 0.0 : late_us.back(),
              100.0 * cpu / wall);
  return 0;
}
