// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/net/station_store.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/logger/net/net_fixture.h"

namespace zk {
namespace {

using testing::Contact;

TEST(StationStore, TheNewestVersionWinsInAnyOrder) {
  const std::vector<SharedContact> versions = {
      {"RUN1", 5, 1, 0, Contact(5, "DL1ABC")},
      {"RUN1", 5, 2, 0, Contact(5, "DL1ABD")},
      {"RUN1", 5, 3, 7012000, Contact(5, "DL1ABD", "40 ")},
      {"RUN2", 5, 1, 0, Contact(5, "OK1XYZ")},
  };
  std::vector<int> order = {0, 1, 2, 3};
  do {
    StationStore store;
    for (int i : order) store.Merge(versions[static_cast<std::size_t>(i)]);
    for (int i : order) store.Merge(versions[static_cast<std::size_t>(i)]);  // the whole replay once more
    ASSERT_EQ(store.Size(), 2u);
    ASSERT_NE(store.Find("RUN1", 5), nullptr);
    EXPECT_EQ(*store.Find("RUN1", 5), versions[2]);
    EXPECT_EQ(*store.Find("RUN2", 5), versions[3]);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(StationStore, TellsWhatAMergeDid) {
  StationStore store;
  const SharedContact v1{"RUN1", 1, 1, 0, Contact(1, "DL1ABC")};
  SharedContact v2 = v1;
  v2.version = 2;
  v2.record.call = "DL1ABD";
  EXPECT_EQ(store.Merge(v1), MergeResult::added);
  const std::uint64_t generation = store.Generation();
  EXPECT_EQ(store.Merge(v1), MergeResult::kept);
  EXPECT_EQ(store.Generation(), generation);
  EXPECT_EQ(store.Merge(v2), MergeResult::replaced);
  EXPECT_EQ(store.Merge(v1), MergeResult::kept);
  EXPECT_GT(store.Generation(), generation);
  // The same version with other contents (two computers under one name):
  // every computer keeps the same one, whichever came first.
  SharedContact twin = v2;
  twin.record.call = "ZZ9ZZ";
  StationStore other;
  other.Merge(twin);
  other.Merge(v2);
  store.Merge(twin);
  EXPECT_EQ(*store.Find("RUN1", 1), *other.Find("RUN1", 1));
}

TEST(StationStore, KeepsItsPlaceOrderAndRefusesBeyondItsRoom) {
  StationStore store;
  for (int station = 0; station < 50; ++station)
    for (int n = 1; n <= 2000; ++n)
      ASSERT_EQ(store.Merge({"S" + std::to_string(station), n, 1, 0, Contact(n, "DL1ABC")}), MergeResult::added);
  EXPECT_EQ(store.Size(), max_shared_contacts);
  EXPECT_EQ(store.Merge({"LATE", 1, 1, 0, Contact(1, "DL1ABC")}), MergeResult::full);
  EXPECT_EQ(store.Merge({"S0", 1, 2, 0, Contact(1, "DL2ABC")}), MergeResult::replaced);
  EXPECT_EQ(store.Contacts().front().record.call, "DL2ABC");
  EXPECT_EQ(store.OfStation("S7").size(), 2000u);
  EXPECT_EQ(store.OfStation("S7")[1999].number, 2000);
}

}  // namespace
}  // namespace zk
