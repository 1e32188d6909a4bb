// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small text, number and timing routines and the screen saver.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/console.h"

namespace zk {

std::string RemoveChar(std::string_view text, char ch);
// A whole number right-aligned in a minimum width.
std::string NumberText(long long value, int width = 0);
// The text padded with blanks to a width (never cut).
std::string PadLeft(std::string_view text, std::size_t width);
std::string PadRight(std::string_view text, std::size_t width);
// Only a-z become A-Z; every other byte stays.
std::string UpperText(std::string_view text);
// Fixed point when decimals < width, scientific otherwise; decimals 0 gives the
// value rounded half away from zero. Right-aligned in width (wider if needed).
std::string FormatReal(double value, int width, int decimals);
void WaitMs(Clock& clock, std::uint32_t ms);
// Falling text until a key is waiting; the screen and start_attr come back after.
// The key stays waiting for the caller.
void ScreenSaver(Console& console, std::string_view text, std::uint8_t start_attr);

}  // namespace zk
