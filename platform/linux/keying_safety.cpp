// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/keying_safety.h"

#include <linux/input.h>
#include <linux/kd.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <time.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/linux/keying_practice.h"
#include "platform/linux/keying_winkeyer.h"

namespace zk {
namespace {

struct Slot {
  std::atomic<SafetyAction> action{SafetyAction::none};
  std::atomic<int> fd{-1};
  std::atomic<std::uint8_t> value{0};
  std::atomic<std::int64_t> origin_ns{0};
  std::atomic<SysCalls*> calls{nullptr};
};

std::array<Slot, 16> slots;

void RunOne(Slot& slot, SafetyMoment moment) {
  SysCalls* calls = slot.calls.load();
  const int fd = slot.fd.load();
  if (calls == nullptr || fd < 0) return;
  switch (slot.action.load()) {
    case SafetyAction::serial_lines_low: {
      int lines = TIOCM_DTR | TIOCM_RTS;
      calls->Ioctl(fd, TIOCMBIC, &lines);
      break;
    }
    case SafetyAction::parport_control: {
      unsigned char control = slot.value.load();
      calls->Ioctl(fd, PPWCONTROL, &control);
      break;
    }
    case SafetyAction::console_tone_off:
      calls->IoctlValue(fd, KIOCSOUND, 0);
      break;
    case SafetyAction::pcspkr_tone_off: {
      input_event event;
      std::memset(&event, 0, sizeof event);
      event.type = EV_SND;
      event.code = SND_TONE;
      event.value = 0;
      calls->Write(fd, &event, sizeof event);
      break;
    }
    case SafetyAction::practice_key_up: {
      if (slot.value.exchange(0) == 0) break;  // the key is up already
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      const std::int64_t now_ns = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
      const std::int64_t origin = slot.origin_ns.load();
      PracticeLine line;
      const std::size_t n = FormatPracticeLine(now_ns > origin ? (now_ns - origin) / 1000 : 0, false, line);
      calls->Write(fd, line.data(), n);
      break;
    }
    case SafetyAction::winkeyer_stop: {
      const std::string_view bytes = moment == SafetyMoment::ending ? winkeyer_ending_bytes : winkeyer_stop_bytes;
      calls->Write(fd, bytes.data(), bytes.size());
      break;
    }
    case SafetyAction::none:
      break;
  }
}

}  // namespace

int AddSafetyAction(SysCalls& calls, SafetyAction action, int fd, std::uint8_t value, std::int64_t origin_ns) {
  static std::mutex add_mutex;
  std::lock_guard lock(add_mutex);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    Slot& slot = slots[i];
    if (slot.action.load() != SafetyAction::none) continue;
    slot.calls.store(&calls);
    slot.fd.store(fd);
    slot.value.store(value);
    slot.origin_ns.store(origin_ns);
    slot.action.store(action);
    return static_cast<int>(i);
  }
  return -1;
}

void SetSafetyValue(int slot, std::uint8_t value) {
  if (slot >= 0 && slot < static_cast<int>(slots.size())) slots[static_cast<std::size_t>(slot)].value.store(value);
}

std::uint8_t SafetyValue(int slot) {
  return slot >= 0 && slot < static_cast<int>(slots.size()) ? slots[static_cast<std::size_t>(slot)].value.load() : 0;
}

void RemoveSafetyAction(int slot) {
  if (slot < 0 || slot >= static_cast<int>(slots.size())) return;
  Slot& s = slots[static_cast<std::size_t>(slot)];
  s.action.store(SafetyAction::none);
  s.fd.store(-1);
  s.calls.store(nullptr);
}

void RunSafetyActions(SafetyMoment moment) {
  for (Slot& slot : slots) RunOne(slot, moment);
}

}  // namespace zk
