// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builders of CTY.DAT lines with the columns the converter reads.
#include <string>
#include <string_view>

namespace zk::test {

// A country line with ':' in columns 29, 34 and 48, the continent field in
// columns 37-39 and the main prefix field from column 70.
inline std::string CountryLine(std::string_view name, std::string_view continent, std::string_view main_field) {
  std::string line = "                          14:  27:  EU:   41.90:   -12.43:    -1.0:  ";
  line.replace(0, name.size(), name);
  line.replace(36, continent.size(), continent);
  return line + std::string(main_field);
}

}  // namespace zk::test
