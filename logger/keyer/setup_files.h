// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Setup files: an operator's keyer settings (speed, acceleration,
// abbreviation, sidetone, weighting, the F1 loop) as nine text lines in
// NAME.SET; DEFAULT.SET is read at start-up.
#include <cstdint>
#include <string>
#include <string_view>

#include "logger/keyer/keyer_state.h"

namespace zk {


inline constexpr std::string_view default_setup_name = "DEFAULT.SET";

struct SetupValues {
  std::uint8_t speed = 22;
  std::uint8_t acceleration = 0;
  bool abbreviation = true;
  bool sidetone_on = true;
  std::uint16_t sidetone_frequency = 500;
  double dot_space_ratio = 1.0;
  std::uint16_t dash_factor = 600;
  bool loop_on = false;
  std::int32_t loop_interval = 0;
};

// A real as the file writes it: 17 characters, a blank or '-', one digit,
// '.', ten digits, 'E', the exponent's sign and two digits.
std::string SetupRealText(double value);
// The nine lines, each ended by CR LF.
std::string FormatSetup(const SetupValues& values);
// Reads the nine lines (CR LF or LF alone). A number line that holds no
// number ends the program through FatalError naming the file and line; a
// boolean is true only for exactly "TRUE". Numbers too large for their value
// are held at its largest.
SetupValues ParseSetup(std::string_view text, std::string_view file_name);

// Values that would make the element lengths meaningless are brought into
// range: the speed into 10..60, the acceleration so that speed plus
// acceleration stays within 60, the dash factor into 400..1200 and the
// dot/space ratio into 0.5..1.6. The rest are taken as they are.
SetupValues LimitedSetup(SetupValues values);

SetupValues CurrentSetup(const Keyer& keyer);
// Takes the settings over (the loop on comes back suspended, F1 starts it; a
// loop off leaves suspended as it was; the loop counter is not touched) and
// recomputes the lengths. The caller holds the tick lock.
void ApplySetup(Keyer& keyer, const SetupValues& values);

// Reads a setup file into the keyer (values out of range are brought into
// range); a line that is no number ends the program naming the file.
void ReadSetupFile(KeyerState& state, const std::string& file_name);
void WriteSetupFile(const Keyer& keyer, const std::string& file_name);

}  // namespace zk
