// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole conversion of CTY.DAT into ZKVCTY.NEW: the screen lines and the
// bytes of the new file, from the input bytes and the input's date.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"

namespace zk {

constexpr std::string_view cty_input_name = "CTY.DAT";
constexpr std::string_view cty_output_name = "ZKVCTY.NEW";
// Today's CTY.DAT holds about 330 kB.
constexpr std::uint64_t cty_input_max_bytes = 4 * 1024 * 1024;
constexpr std::string_view cty_title_line = "Conversion of CTY.DAT for Vesterlog";

struct CtyConversion {
  std::vector<std::string> lines_before_writing;  // from the title on, shown before the new file is written
  std::optional<std::string> output;              // ZKVCTY.NEW, when one is to be written
  std::vector<std::string> lines_after_writing;
  std::size_t prefix_count = 0;
};

// Day and month with two digits, the year in full: "05.03.1998".
std::string DateStampText(const DateTime& date);

// The comment header of the new file, CR LF ended lines.
std::string CountryFileHeader(const DateTime& stamp);

// input is nullopt when CTY.DAT (or the file named input_name) is missing;
// stamp is its last-modification date. A conversion too big for the logger
// to read (more than country_file_max_bytes) gives no output.
CtyConversion ConvertCtyDat(std::optional<std::string_view> input, const DateTime& stamp,
                            std::string_view input_name = cty_input_name);

}  // namespace zk
