// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/net/net_file.h"

#include <gtest/gtest.h>

#include "tests/logger/net/net_fixture.h"
#include "tests/support/scratch_folder.h"

namespace zk {
namespace {

using testing::Contact;

class NetFileTest : public ::testing::Test {
 protected:
  testing::ScratchFolder folder;
  testing::ThrowOnFatal fatal;
  const SharedContact a1{"RUN2", 1, 1, 14025000, Contact(1, "DL1ABC")};
  const SharedContact a2{"RUN2", 2, 1, 0, Contact(2, "OK1XYZ")};
  const SharedContact b1{"MULT", 1, 1, 0, Contact(1, "SP1AAA", "40 ")};
};

TEST_F(NetFileTest, KeepsWhatCameInAndReadsItBack) {
  {
    StationStore store;
    NetFile file("TEST.NET", "TEST");
    file.Load(store);
    EXPECT_FALSE(testing::ReadBytes("TEST.NET").size());
    store.Merge(a1);
    store.Merge(b1);
    file.Add({a1, b1}, store);
    SharedContact corrected = a1;
    corrected.version = 2;
    corrected.record.call = "DL1ABD";
    store.Merge(corrected);
    file.Add({corrected}, store);
    EXPECT_EQ(testing::ReadBytes("TEST.NET"),
              NetFileRecord(a1, "TEST") + NetFileRecord(b1, "TEST") + NetFileRecord(corrected, "TEST"));
  }
  StationStore store;
  NetFile file("test.net", "TEST");
  const NetFileImage image = file.Load(store);
  EXPECT_EQ(image.records, 3u);
  EXPECT_EQ(image.damaged, 0u);
  EXPECT_EQ(store.Size(), 2u);
  EXPECT_EQ(store.Find("RUN2", 1)->record.call, "DL1ABD");
  EXPECT_EQ(file.Records(), 3u);
}

TEST_F(NetFileTest, PassesOverTornAndDamagedRecordsAndMendsTheFile) {
  std::string bytes = NetFileRecord(a1, "TEST") + NetFileRecord(a2, "TEST") + NetFileRecord(b1, "OTHER") +
                      NetFileRecord(b1, "TEST");
  bytes[net_file_record_size + 30] ^= 0x01;  // a bit flipped in a2's value: its check sum no longer fits
  bytes += NetFileRecord(a2, "TEST").substr(0, 50);  // torn at the end
  testing::WriteBytes("TEST.NET", bytes);
  StationStore store;
  NetFile file("TEST.NET", "TEST");
  const NetFileImage image = file.Load(store);
  EXPECT_EQ(image.records, 4u);
  EXPECT_EQ(image.damaged, 2u);
  EXPECT_EQ(image.tail_bytes, 50u);
  EXPECT_EQ(store.Size(), 2u);
  EXPECT_EQ(store.Find("RUN2", 2), nullptr);
  // Rewritten at once, whole records only, so what follows lands in place.
  EXPECT_EQ(testing::ReadBytes("TEST.NET"), NetFileRecord(a1, "TEST") + NetFileRecord(b1, "TEST"));
  store.Merge(a2);
  file.Add({a2}, store);
  StationStore again;
  NetFile("TEST.NET", "TEST").Load(again);
  EXPECT_EQ(again.Size(), 3u);
}

TEST_F(NetFileTest, IsWrittenAgainWholeWhenCorrectionsPileUp) {
  StationStore store;
  NetFile file("TEST.NET", "TEST");
  file.Load(store);
  SharedContact c = a1;
  for (std::uint32_t v = 1; v <= 2100; ++v) {
    c.version = v;
    store.Merge(c);
    file.Add({c}, store);
  }
  EXPECT_LT(file.Records(), 2100u);
  EXPECT_EQ(testing::ReadBytes("TEST.NET").size(), file.Records() * net_file_record_size);
  StationStore again;
  NetFile("TEST.NET", "TEST").Load(again);
  EXPECT_EQ(again.Find("RUN2", 1)->version, 2100u);
}

TEST_F(NetFileTest, AFileThatCannotBeReadKnowsNothing) {
  std::filesystem::create_directory("TEST.NET");
  StationStore store;
  NetFile file("TEST.NET", "TEST");
  EXPECT_EQ(file.Load(store).records, 0u);
  EXPECT_EQ(store.Size(), 0u);
}

TEST(NetFileCrc, IsTheUsualCrc32) { EXPECT_EQ(Crc32("123456789"), 0xCBF43926u); }

}  // namespace
}  // namespace zk
