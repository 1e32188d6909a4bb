// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real lines behind one emulated port register: a serial port's DTR and
// RTS, a parallel port's control lines, or a practice file.
#include <cstdint>
#include <string>
#include <utility>

namespace zk {

// The reason a device call failed: "PATH: WHAT (the system's error text)".
std::string DeviceProblem(const std::string& path, const char* what, int error_number);

class KeyingDevice {
 public:
  explicit KeyingDevice(std::string name) : name_(std::move(name)) {}
  virtual ~KeyingDevice() = default;
  // Makes the lines follow a new register image; at_ns is the monotonic time
  // the change belongs to. Called outside the tick lock. False when the device
  // failed (unplugged, refused): Problem() then says why.
  virtual bool Apply(std::uint8_t image, std::int64_t at_ns) = 0;
  // The lines were moved behind the device's back (a stop signal put the key
  // up): the next Apply sets every line afresh.
  virtual void Forget() {}
  const std::string& Name() const { return name_; }
  const std::string& Problem() const { return problem_; }

 protected:
  std::string name_;
  std::string problem_;
};

}  // namespace zk
