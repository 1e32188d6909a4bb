// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/port_discovery.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zk {
namespace {

namespace fs = std::filesystem;

// Device names with the given stem, ordered by their number (ttyS2 before ttyS10).
std::vector<std::string> NumberedNames(const fs::path& dir, const std::string& stem) {
  // The number comes first in each pair, so the plain sort below orders by value; the name only
  // decides a tie such as ttyS1 and ttyS01.
  std::vector<std::pair<long, std::string>> found;
  std::error_code ec;
  // The error_code forms keep a missing or unreadable directory from throwing: the loop ends and
  // the names found so far are returned.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // At least one character must follow the stem, because the digit test below accepts an empty
    // string and std::stol would throw on it.
    if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0) continue;
    const std::string digits = name.substr(stem.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    // Six digits at most keep std::stol within the range of long.
    if (digits.size() > 6) continue;
    found.emplace_back(std::stol(digits), name);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& f : found) names.push_back(std::move(f.second));
  return names;
}

// The kernel lists every possible 8250 port; only those with a UART type other than 0 exist.
bool SerialPortPresent(const fs::path& sys_tty, const std::string& name) {
  std::ifstream type_file(sys_tty / name / "type");
  int type = 0;
  // A type file that is missing or holds no number fails the extraction, so the port counts as
  // absent.
  return type_file >> type && type != 0;
}

}  // namespace

PortCandidates FindPortDevices(const std::string& root) {
  const fs::path sys_tty = fs::path(root + "/sys/class/tty");
  const fs::path dev = fs::path(root + "/dev");
  PortCandidates c;
  // The device paths handed back leave root out, even when the directories were searched under it.
  for (const std::string& name : NumberedNames(sys_tty, "ttyS"))
    if (SerialPortPresent(sys_tty, name)) c.serial.push_back("/dev/" + name);
  for (const char* stem : {"ttyUSB", "ttyACM"})
    for (const std::string& name : NumberedNames(dev, stem)) c.serial.push_back("/dev/" + name);
  for (const std::string& name : NumberedNames(dev, "parport")) c.parallel.push_back("/dev/" + name);
  return c;
}

PortTables NumberPorts(const PortCandidates& candidates) {
  PortTables t;
  // Numbers go by position in the list, not by the hardware's real address: with only ttyS0 and
  // ttyUSB0 found, ttyUSB0 becomes COM2 at 0x2F8.
  for (const std::string& device : candidates.serial) {
    if (t.com_count == max_com_ports) break;
    ++t.com_count;
    t.com_base[static_cast<std::size_t>(t.com_count)] = standard_com_base[static_cast<std::size_t>(t.com_count)];
    t.com_device[static_cast<std::size_t>(t.com_count)] = device;
  }
  for (const std::string& device : candidates.parallel) {
    if (t.lpt_count == max_lpt_ports) break;
    ++t.lpt_count;
    t.lpt_base[static_cast<std::size_t>(t.lpt_count)] = standard_lpt_base[static_cast<std::size_t>(t.lpt_count)];
    t.lpt_device[static_cast<std::size_t>(t.lpt_count)] = device;
  }
  return t;
}

PortTables DiscoverPorts() { return NumberPorts(FindPortDevices()); }

std::string PortNameForRegister(const PortTables& ports, std::uint16_t address) {
  std::string name;
  // The loop stops at the count, so the zero base of an unused slot cannot match. Address 0x3FC is
  // 0x3F8 + 4 and gives COM1; 0x37A is 0x378 + 2 and gives LPT1.
  for (int i = 1; i <= ports.com_count; ++i)
    if (ports.com_base[static_cast<std::size_t>(i)] + com_register_offset == address) name = "COM" + std::to_string(i);
  for (int i = 1; i <= ports.lpt_count; ++i)
    if (ports.lpt_base[static_cast<std::size_t>(i)] + lpt_register_offset == address) name = "LPT" + std::to_string(i);
  return name;
}

}  // namespace zk
