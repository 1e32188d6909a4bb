// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open contest's parameters and its 20-line parameter file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/short_text.h"
#include "platform/linux/port_discovery.h"

namespace zk {

constexpr int cw_message_count = 12;
constexpr std::uint16_t start_port_address = 744;  // 2E8h, until a parameter file says otherwise

struct ContestParams {
  ShortText<35> own_call;
  ShortText<4> own_member_nr;
  ShortText<35> operator_name;  // "operator" is a C++ keyword
  ShortText<35> home_address;
  ShortText<35> portable_address;
  ShortText<14> category;
  std::uint16_t cw_port_address = start_port_address;
  std::array<ShortText<35>, cw_message_count> cw_messages;  // F1..F12 messages, index 0 = message 1
  std::int32_t operating_ticks = 0;
};

struct Category {
  std::string_view list_text;
  std::string_view stored;
};
inline constexpr std::array<Category, 6> categories = {{
    {"1. SOSB", "SOSB"},
    {"2. SOMB SINGLE-TX", "SOMB SINGLE-TX"},
    {"3. SOMB MULTI-TX", "SOMB MULTI-TX"},
    {"4. SOMB QRP", "SOMB QRP"},
    {"5. MOMB SINGLE-TX", "MOMB SINGLE-TX"},
    {"6. MOMB MULTI-TX", "MOMB MULTI-TX"},
}};

// The file's text, 20 lines each ended by CR LF.
std::string FormatParamFile(const ContestParams& params);
// Reads the file's text (lines may end in CR LF or LF alone). A line 7 or 20
// that is not a number, or a file with fewer than 20 lines, ends the program
// through FatalError naming the file.
ContestParams ParseParamFile(std::string_view text, std::string_view file_name);
// Keeps an address that is a discovered COM port's base + 4 or LPT port's
// base + 2; anything else becomes the first LPT port's base + 2.
std::uint16_t CheckedPortAddress(std::uint16_t address, const PortTables& ports);
// Overwrites the twelve messages with the defaults built from the own call
// and member number.
void SetDefaultMessages(ContestParams& params);

void ReadParamFile(ContestParams& params, std::string_view file_name, const PortTables& ports);
void WriteParamFile(const ContestParams& params, std::string_view file_name);

}  // namespace zk
