// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scratch folder that is the current folder while a test runs (the programs
// keep their files in the current folder), file helpers, and fatal errors that
// throw instead of ending the test program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/core/fatal.h"

namespace zk::testing {


class ScratchFolder {
 public:
  ScratchFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "zk_core_XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("no scratch folder");
    path_ = templ;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_, previous_;
};

inline std::string ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string DataFile(const std::string& relative) { return ReadBytes(std::string(TEST_DATA_DIR) + "/" + relative); }

// Fatal errors throw instead of ending the test program.
struct ThrowOnFatal {
  ThrowOnFatal() {
    SetFatalHandler([](int error, const std::string& what) -> void { throw FatalErrorThrown(error, what); });
  }
  ~ThrowOnFatal() { SetFatalHandler(nullptr); }
};

}  // namespace zk::testing
