// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files in the current folder. Every operation is checked: a failure ends the
// program through FatalError, naming the error number and the file. Every
// file is opened without waiting (a FIFO or a device named like one of the
// programs' files never blocks) and used only when it is a regular file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"

namespace zk {

// The name as it stands in the current folder, found without regard to case.
std::optional<std::string> FindFile(std::string_view name);
bool FileExists(std::string_view name);
// The name to create: the existing file's own name, else the name in upper case.
std::string NameForWriting(std::string_view name);
// Names in the current folder matching a DOS pattern such as "*.PAR", sorted.
std::vector<std::string> ListFiles(std::string_view pattern);
// Free bytes of the current folder's file system.
std::uint64_t FreeSpace();
std::optional<DateTime> ModificationDate(std::string_view name);

// The most that is read of a small text file (parameters, setups, the
// operator file, the clock correction): far more than any of them can use.
inline constexpr std::uint64_t small_text_file_max_bytes = 64 * 1024;

// Size in bytes of an existing regular file.
std::optional<std::uint64_t> FileSize(std::string_view name);
// Whether the name in the current folder leads to something that is no
// regular file (a folder, a FIFO, a device).
bool NamesNoRegularFile(std::string_view name);

// Whole-file read of a file of at most max_bytes; nullopt when the file does
// not exist; a bigger file, or any other failure, is fatal.
std::optional<std::string> ReadFileIfExists(std::string_view name, std::uint64_t max_bytes);
// The same for a file named by a path, taken as it is (letter case included),
// such as an input named on the command line.
std::optional<std::string> ReadPathIfExists(std::string_view path, std::uint64_t max_bytes);
std::optional<DateTime> PathModificationDate(std::string_view path);
// Whole-file read of a file that must exist.
std::string ReadWholeFile(std::string_view name, std::uint64_t max_bytes);
// The first max_bytes of a file (all of a smaller one); nullopt when it does not exist.
std::optional<std::string> ReadFileStart(std::string_view name, std::uint64_t max_bytes);
// The first max_bytes of a file whose loss is no error (a companion that only
// adds to another): nullopt when it is missing or cannot be read.
std::optional<std::string> ReadOptionalFile(std::string_view name, std::size_t max_bytes);

// The first max_bytes of a file named by a path (not only in the current
// folder); cut tells that the file goes on. nullopt when it does not exist;
// something that is no regular file (a folder, a FIFO, a device) or a failed
// read is fatal.
struct FileHead {
  std::string bytes;
  bool cut = false;
};
std::optional<FileHead> ReadFileHead(std::string_view path, std::size_t max_bytes);

// A write beyond the file-size limit fails like any other (EFBIG) instead of
// ending the program by SIGXFSZ. Every writer here makes sure of it; the
// programs do it before their first write of all (program_start.h).
void FailWritesBeyondSizeLimit();

// Replaces the whole file: a temporary file NAME.$$$ beside it is written,
// flushed and renamed over the old one, so a failure never leaves a half file.
// A name that is a symbolic link is saved into the file the link leads to, in
// that file's folder; the link stays as it is.
void ReplaceFile(std::string_view name, std::string_view bytes);
// Writes bytes at an offset of a file (created when missing) and flushes it to disk.
void WriteAt(std::string_view name, std::uint64_t offset, std::string_view bytes);
// Appends bytes to a file (created when missing) and flushes it to disk.
void AppendToFile(std::string_view name, std::string_view bytes);
void RemoveFile(std::string_view name);

}  // namespace zk
