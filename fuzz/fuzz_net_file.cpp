// SPDX-License-Identifier: GPL-3.0-or-later
// A contest's .NET file as start-up reads it: every whole record is either
// taken, as the record its contact writes, or passed over and counted.
#include "fuzz/fuzz_support.h"
#include "logger/net/net_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk;
  const std::string_view bytes = fuzz::Bytes(data, size);
  const NetFileImage image = ParseNetFile(bytes, "TEST");
  fuzz::Require(image.records == bytes.size() / net_file_record_size, "every whole record is looked at");
  fuzz::Require(image.tail_bytes == bytes.size() % net_file_record_size, "the torn end is counted");
  fuzz::Require(image.contacts.size() + image.damaged == image.records, "each record taken or passed over");
  std::size_t k = 0;
  for (const SharedContact& c : image.contacts) {
    const std::string record = NetFileRecord(c, "TEST");
    while (k < image.records && bytes.substr(k * net_file_record_size, net_file_record_size) != record) ++k;
    fuzz::Require(k < image.records, "a taken contact is a record of the file, in file order");
    ++k;
  }
  return 0;
}
