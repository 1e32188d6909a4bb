// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/sidetone_select.h"

#include "platform/linux/sidetone_alsa.h"
#include "platform/linux/sidetone_console.h"

namespace zk {
namespace {

struct Choice {
  std::string kind;
  std::string where;  // empty: the kind's default
};

Choice ParseChoice(const std::string& setting) {
  const std::size_t colon = setting.find(':');
  if (colon == std::string::npos) return {setting, ""};
  return {setting.substr(0, colon), setting.substr(colon + 1)};
}

std::unique_ptr<ToneOutput> OpenKind(const Choice& c, SysCalls& calls, std::string& error) {
  if (c.kind == "console") return ConsoleToneOutput::Open(calls, c.where.empty() ? "/dev/tty" : c.where, error);
  if (c.kind == "pcspkr") return PcSpeakerToneOutput::Open(calls, c.where.empty() ? pcspkr_default_path : c.where, error);
  if (c.kind == "alsa") {
    const std::string device = c.where.empty() ? "default" : c.where;
    return SoundCardToneOutput::Open(MakeAlsaSink(device), device, error);
  }
  if (c.kind == "none") return std::make_unique<SilentToneOutput>();
  error = "sidetone \"" + c.kind + "\" is unknown (console, pcspkr, alsa or none)";
  return nullptr;
}

}  // namespace

std::unique_ptr<ToneOutput> OpenToneOutput(const std::string& setting, SysCalls& calls, std::string& message) {
  if (setting.empty() || setting == "auto") {
    for (const char* kind : {"console", "pcspkr", "alsa"}) {
      std::string ignored;
      if (auto output = OpenKind({kind, ""}, calls, ignored)) return output;
    }
    return std::make_unique<SilentToneOutput>();
  }
  std::string error;
  if (auto output = OpenKind(ParseChoice(setting), calls, error)) return output;
  message = error + "; no sidetone";
  return std::make_unique<SilentToneOutput>();
}

}  // namespace zk
