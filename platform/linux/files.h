#pragma once
// Files in the current folder. Every operation is checked: a failure ends the
// program through FatalError, naming the error number and the file.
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

// Whole-file read; nullopt when the file does not exist; any other failure is fatal.
std::optional<std::string> ReadFileIfExists(std::string_view name);
// The same for a file named by a path, taken as it is (letter case included),
// such as an input named on the command line.
std::optional<std::string> ReadPathIfExists(std::string_view path);
std::optional<DateTime> PathModificationDate(std::string_view path);
// Whole-file read of a file that must exist.
std::string ReadWholeFile(std::string_view name);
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

// Replaces the whole file: a temporary file in the same folder is written,
// flushed and renamed over the old one, so a failure never leaves a half file.
void ReplaceFile(std::string_view name, std::string_view bytes);
// Writes bytes at an offset of a file (created when missing) and flushes it to disk.
void WriteAt(std::string_view name, std::uint64_t offset, std::string_view bytes);
// Appends bytes to a file (created when missing) and flushes it to disk.
void AppendToFile(std::string_view name, std::string_view bytes);
void RemoveFile(std::string_view name);

}  // namespace zk
