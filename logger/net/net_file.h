// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// NAME.NET beside the log: the other computers' contacts (and this one's as
// the server acknowledged them), so that a logger started while the server is
// down still knows them. One 103-byte record per value taken: the 99-byte
// value of the contact, then the CRC-32 of those bytes, big-endian. Later
// records of a key are newer versions; a record that is torn, damaged or of
// another contest is passed over.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logger/net/station_store.h"

namespace zk {

constexpr std::size_t net_file_record_size = contact_value_size + 4;
// A file is written again whole once it holds twice its contacts and 2000
// records more; more than that is never read.
constexpr std::size_t max_net_file_records = 2 * max_shared_contacts + 2000;
constexpr std::size_t max_net_file_bytes = max_net_file_records * net_file_record_size;

std::uint32_t Crc32(std::string_view bytes);
std::string NetFileRecord(const SharedContact& contact, std::string_view contest);

struct NetFileImage {
  std::vector<SharedContact> contacts;  // the sound records, in file order
  std::size_t records = 0;              // whole records
  std::size_t damaged = 0;              // whole records passed over
  std::size_t tail_bytes = 0;           // bytes after the last whole record
};
NetFileImage ParseNetFile(std::string_view bytes, std::string_view contest);

// The file as this run keeps it. Every write is checked (a failure ends the
// program as any file's does); a rewrite goes through a temporary file.
class NetFile {
 public:
  NetFile(std::string name, std::string contest) : name_(std::move(name)), contest_(std::move(contest)) {}
  // Start-up: the file's contacts into the store. A file that is torn,
  // holds damaged records or far more records than contacts is rewritten
  // from the store at once, so that later records land on whole places.
  NetFileImage Load(StationStore& store);
  // Contacts the store just took, written and flushed behind the others; a
  // file grown that long is rewritten from the store instead.
  void Add(const std::vector<SharedContact>& taken, const StationStore& store);
  std::size_t Records() const { return records_; }
  const std::string& Name() const { return name_; }

 private:
  void Rewrite(const StationStore& store);

  std::string name_, contest_;
  std::size_t records_ = 0;  // whole records on disk
};

}  // namespace zk
