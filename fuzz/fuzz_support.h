// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets share: fatal errors that throw instead of ending the
// process, a scratch folder as the current folder for readers that take a
// file name, and a check that turns a broken promise into a crash libFuzzer
// records with its input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/core/fatal.h"

namespace zk::fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A reader's promise that does not hold for this input.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Called once per process: FatalError throws FatalErrorThrown, which the
// targets catch as the reader's orderly refusal of a bad file.
inline void ThrowOnFatal() {
  SetFatalHandler([](int error, const std::string& what) -> void { throw FatalErrorThrown(error, what); });
}

// A fresh folder under the temp dir, made the current folder for the whole
// run and removed at the end. libFuzzer must then be given absolute paths for
// its corpus and artifacts, as tools/fuzz.sh does.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "zk_fuzz_XXXXXX").string();
    Require(::mkdtemp(templ.data()) != nullptr, "scratch folder created");
    path_ = templ;
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::current_path(path_.parent_path(), ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Removes whatever the last input left behind.
  void Clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(entry.path());
  }

 private:
  std::filesystem::path path_;
};

inline void PutFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  Require(out.good(), "input written to the scratch folder");
}

inline std::string FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  Require(in.good(), "file readable");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace zk::fuzz
