// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/port_registers.h"

namespace zk {

PortRegisters::Register* PortRegisters::Find(std::uint16_t address) {
  const int n = count_.load();
  for (int i = 0; i < n; ++i)
    if (registers_[i].address == address) return &registers_[i];
  return nullptr;
}

const PortRegisters::Register* PortRegisters::Find(std::uint16_t address) const {
  const int n = count_.load();
  for (int i = 0; i < n; ++i)
    if (registers_[i].address == address) return &registers_[i];
  return nullptr;
}

void PortRegisters::AddRegister(std::uint16_t address, std::uint8_t image) {
  if (Find(address) != nullptr) return;
  const int n = count_.load();
  if (n >= max_registers) return;
  registers_[n].address = address;
  registers_[n].image.store(image);
  count_.store(n + 1);
}

bool PortRegisters::HasRegister(std::uint16_t address) const { return Find(address) != nullptr; }

std::uint8_t PortRegisters::ReadPort(std::uint16_t address) const {
  const Register* r = Find(address);
  return r != nullptr ? r->image.load() : 0xFF;
}

void PortRegisters::WritePort(std::uint16_t address, std::uint8_t value) {
  if (Register* r = Find(address)) r->image.store(value);
}

void PortRegisters::AttachDevice(std::uint16_t address, KeyingDevice* device) {
  std::lock_guard lock(flush_mutex_);
  if (Register* r = Find(address)) {
    r->device.store(device);
    r->applied = -1;
  }
}

KeyingDevice* PortRegisters::DeviceAt(std::uint16_t address) const {
  const Register* r = Find(address);
  return r != nullptr ? r->device.load() : nullptr;
}

void PortRegisters::Flush(std::int64_t at_ns) {
  std::lock_guard lock(flush_mutex_);
  const int n = count_.load();
  for (int i = 0; i < n; ++i) {
    Register& r = registers_[i];
    KeyingDevice* device = r.device.load();
    if (device == nullptr) continue;
    const std::uint8_t image = r.image.load();
    if (image == r.applied) continue;
    if (device->Apply(image, at_ns)) {
      r.applied = image;
    } else {
      if (problem_.empty()) problem_ = device->Problem();
      r.device.store(nullptr);
    }
  }
}

void PortRegisters::ForgetApplied() {
  std::lock_guard lock(flush_mutex_);
  const int n = count_.load();
  for (int i = 0; i < n; ++i) {
    Register& r = registers_[i];
    r.applied = -1;
    if (KeyingDevice* device = r.device.load()) device->Forget();
  }
}

std::string PortRegisters::TakeProblem() {
  std::lock_guard lock(flush_mutex_);
  std::string p;
  p.swap(problem_);
  return p;
}

}  // namespace zk
