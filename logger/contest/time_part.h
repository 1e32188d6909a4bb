// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Time, date and contest part: the texts a contact is stamped with, the
// GMT-DATE-PART window, the hand correction of a logged contact, and the part.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/clock.h"
#include "platform/linux/system_clock.h"

namespace zk {

struct LoggerState;

// The logger's own clock offset lives in this file of the current folder:
// one line, the milliseconds the logger's UTC runs ahead of the system clock.
inline constexpr std::string_view clock_offset_file_name = "ZKVCLOCK.DAT";

std::string UtcTimeText(Clock& clock);  // HHMM
std::string UtcDateText(Clock& clock);  // DDMMYY

// The offset file's text and back; nullopt for anything but one number.
std::string FormatClockOffset(std::int64_t offset_ms);
std::optional<std::int64_t> ParseClockOffset(std::string_view text);
// Puts the clock at the system time plus the stored offset, if one is stored.
void RestoreClockOffset(Clock& clock);
// Stores how far the clock runs from the system clock.
void SaveClockOffset(Clock& clock);

// The time and date the window sets. A pair of characters that is not a
// number counts as 0; false when the clock would refuse the value.
bool SetClockTime(Clock& clock, std::string_view hhmm);
bool SetClockDate(Clock& clock, std::string_view ddmmyy);

void TimeDatePartWindow(LoggerState& state);
void EditContactTime(LoggerState& state, int n);
void SetPart(LoggerState& state, int part);

}  // namespace zk
