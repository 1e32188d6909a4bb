// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC port registers that keying writes (a UART's modem control register,
// a parallel port's control register), kept as byte images. A real device
// behind a register follows the image when Flush runs, outside the tick lock,
// so that slow line changes never hold the tick off.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/linux/keying_device.h"

namespace zk {

class PortRegisters {
 public:
  static constexpr int max_registers = 8;

  // Adds a register with its start image; an address added twice keeps the first.
  void AddRegister(std::uint16_t address, std::uint8_t image);
  bool HasRegister(std::uint16_t address) const;
  // 0xFF (a floating bus) for an address without a register.
  std::uint8_t ReadPort(std::uint16_t address) const;
  // Ignored for an address without a register.
  void WritePort(std::uint16_t address, std::uint8_t value);

  // Puts a device behind a register; it is given the current image at the next Flush.
  void AttachDevice(std::uint16_t address, KeyingDevice* device);
  KeyingDevice* DeviceAt(std::uint16_t address) const;
  // Brings every device to its register's image. A device that fails is
  // dropped and its problem kept for TakeProblem.
  void Flush(std::int64_t at_ns);
  // After the lines were moved behind the devices' backs (a stop signal put
  // the key up): every device takes its whole register image at the next Flush.
  void ForgetApplied();
  // The first problem not yet taken, empty when none.
  std::string TakeProblem();

 private:
  struct Register {
    std::uint16_t address = 0;
    std::atomic<std::uint8_t> image{0};
    std::atomic<KeyingDevice*> device{nullptr};
    int applied = -1;  // image the device last took, -1 before the first
  };
  Register* Find(std::uint16_t address);
  const Register* Find(std::uint16_t address) const;

  std::array<Register, max_registers> registers_;
  std::atomic<int> count_{0};
  std::mutex flush_mutex_;
  std::string problem_;
};

}  // namespace zk
