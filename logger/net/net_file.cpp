// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/net/net_file.h"

#include <array>
#include <optional>

#include "platform/linux/files.h"

namespace zk {
namespace {

// Keeps shared contacts in a file of checksummed records and brings them back into the store at
// start-up. Load must run before Add on an existing file, because it sets records_, the place
// where Add writes next. Both turn to Rewrite when the file has grown too long, and Load also when
// it finds damage; Rewrite replaces the file with one record per stored contact. The table holds
// the CRC-32 step for each byte value, computed at compile time.
constexpr std::array<std::uint32_t, 256> crc_table = [] {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}();

std::string CrcBytes(std::uint32_t crc) {
  // Shifting fixes the order whatever the machine's own: 0x12345678 is written as 12 34 56 78.
  return {static_cast<char>(crc >> 24), static_cast<char>((crc >> 16) & 0xFF), static_cast<char>((crc >> 8) & 0xFF),
          static_cast<char>(crc & 0xFF)};
}

// A file with far more records than the store has contacts (corrections
// pile up behind) is written again with one record per contact.
bool TooLong(std::size_t records, const StationStore& store) {
  // For 100 contacts the limit is 200 + 2000 = 2200 records, so the 2201st calls for a rewrite.
  return records > 2 * store.Size() + (max_net_file_records - 2 * max_shared_contacts);
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (char b : bytes) c = crc_table[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string NetFileRecord(const SharedContact& contact, std::string_view contest) {
  const std::string value = EncodeContact(contact, contest);
  return value + CrcBytes(Crc32(value));
}

NetFileImage ParseNetFile(std::string_view bytes, std::string_view contest) {
  NetFileImage image;
  image.records = bytes.size() / net_file_record_size;
  image.tail_bytes = bytes.size() % net_file_record_size;
  for (std::size_t k = 0; k < image.records; ++k) {
    const std::string_view record = bytes.substr(k * net_file_record_size, net_file_record_size);
    const std::string_view value = record.substr(0, contact_value_size);
    NetEntry entry;
    // A wrong checksum leaves the entry without a contact, so it is counted as damaged just like a
    // value that DecodeContact gives no contact for.
    if (record.substr(contact_value_size) == CrcBytes(Crc32(value))) entry = DecodeContact(value, contest);
    if (entry.contact) {
      image.contacts.push_back(std::move(*entry.contact));
    } else {
      ++image.damaged;
    }
  }
  return image;
}

NetFileImage NetFile::Load(StationStore& store) {
  const std::optional<std::string> bytes = ReadOptionalFile(name_, max_net_file_bytes);
  NetFileImage image = bytes ? ParseNetFile(*bytes, contest_) : NetFileImage{};
  for (const SharedContact& c : image.contacts) store.Merge(c);
  records_ = image.records;
  // A read that fills the limit may have left records behind it, so the file is treated as cut
  // off.
  const bool cut = bytes && bytes->size() == max_net_file_bytes;
  if (image.damaged > 0 || image.tail_bytes > 0 || cut || TooLong(records_, store)) Rewrite(store);
  return image;
}

void NetFile::Add(const std::vector<SharedContact>& taken, const StationStore& store) {
  if (taken.empty()) return;
  // The store already holds the taken contacts, so the rewrite includes them and nothing is left
  // to append.
  if (TooLong(records_ + taken.size(), store)) {
    Rewrite(store);
    return;
  }
  std::string bytes;
  bytes.reserve(taken.size() * net_file_record_size);
  for (const SharedContact& c : taken) bytes += NetFileRecord(c, contest_);
  // The position comes from records_ and not from the file's size, so the two must agree; the
  // count rises only after the write has returned.
  WriteAt(name_, static_cast<std::uint64_t>(records_) * net_file_record_size, bytes);
  records_ += taken.size();
}

void NetFile::Rewrite(const StationStore& store) {
  std::string bytes;
  bytes.reserve(store.Size() * net_file_record_size);
  for (const SharedContact& c : store.Contacts()) bytes += NetFileRecord(c, contest_);
  ReplaceFile(name_, bytes);
  records_ = store.Size();
}

}  // namespace zk
