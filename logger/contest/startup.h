// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// From the start of the logger to the entry loop: the command line, the
// country prefix file, the contest chosen or created, the log read back and
// the entry screen prepared.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logger/log/contest_files.h"

namespace zk {

struct LoggerState;

inline constexpr std::string_view cw_parameter = "ZYKB";
inline constexpr std::string_view missing_country_file_line = "File ZKVCTY.DAT missing program aborted...";
// The line after it: how the file is made from the country file Debian ships.
inline constexpr std::string_view country_file_hint_line =
    "Run: zkv-ctyconv /usr/share/hamradio-files/cty.dat && mv ZKVCTY.NEW ZKVCTY.DAT";
// Both lines, as the logger ends with them.
std::string MissingCountryFileText();

constexpr std::size_t max_contest_name_length = 8;

struct CommandLine {
  std::optional<std::string> contest_name;  // parameter 1, upper-cased, at most 8 characters
  bool cw_enabled = false;                  // some parameter is the hidden one
  std::string refusal;                      // why the contest name cannot be used, if it cannot
};
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The rule for a name typed at the prompt: not empty, none of the blank and ( ) * + , . / : ; < = > ? [ \ ].
bool PassesNameRule(std::string_view name);

// Slots of the log and of the member database for a free memory block.
int MemberCapacityFor(std::uint64_t free_bytes, int log_capacity);

// The framed list of archived contests for the pattern; returns the screen
// row below its frame.
int ShowArchiveListing(LoggerState& state, std::string_view pattern);
// The listing and the name prompt, until a name passes the rule; nullopt
// when the operator leaves the prompt with Esc or Ctrl-C.
std::optional<std::string> PromptContestName(LoggerState& state);

// What start-up says of a NAME.FRQ that is no regular file, with rig control.
std::string FrequencyFileRefusal(const ContestFiles& files);

// Binds the contest's file names.
void SetContestName(LoggerState& state, std::string_view name);
// Keeps the contest's files and the member database to this logger, by the
// files themselves (another logger writing one through a link, a hard link
// or another folder refuses this one): empty when they are kept, else the
// line that ends the start.
std::string HoldContestFiles(std::string_view contest_name);

// Every start-up step up to the entry loop. Throws ProgramExit where the
// program ends instead (no country file, Esc in the form, a refused log).
void StartLogger(LoggerState& state, const CommandLine& command_line, std::uint64_t free_bytes);

}  // namespace zk
