// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machine's keying ports as a PC would number them: up to four COM ports
// and two LPT ports, each with the standard PC base address of its number and
// the Linux device that stands behind it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zk {

constexpr int max_com_ports = 4;
constexpr int max_lpt_ports = 2;
inline constexpr std::array<std::uint16_t, max_com_ports + 1> standard_com_base = {0, 0x3F8, 0x2F8, 0x3E8, 0x2E8};
inline constexpr std::array<std::uint16_t, max_lpt_ports + 1> standard_lpt_base = {0, 0x378, 0x278};
constexpr std::uint16_t com_register_offset = 4;  // modem control register
constexpr std::uint16_t lpt_register_offset = 2;  // control register

// Indexes 1..count are used; slots beyond the count stay 0 / empty.
struct PortTables {
  int com_count = 0;
  std::array<std::uint16_t, 5> com_base{};
  std::array<std::string, 5> com_device;
  int lpt_count = 0;
  std::array<std::uint16_t, 5> lpt_base{};
  std::array<std::string, 5> lpt_device;
};

// What the machine offers, as device paths in the order they are numbered.
struct PortCandidates {
  std::vector<std::string> serial;
  std::vector<std::string> parallel;
};

// Serial devices: the built-in ports the kernel reports as present, then USB
// adapters; parallel devices: the ppdev ports. `root` prefixes /sys and /dev
// (empty for the real machine, a scratch folder in tests).
PortCandidates FindPortDevices(const std::string& root = "");
PortTables NumberPorts(const PortCandidates& candidates);
PortTables DiscoverPorts();

// "COM1".."COM4", "LPT1", "LPT2" for a keying register address, or "" when it
// matches no discovered port.
std::string PortNameForRegister(const PortTables& ports, std::uint16_t address);

}  // namespace zk
