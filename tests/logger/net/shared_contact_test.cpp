// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/net/shared_contact.h"

#include <gtest/gtest.h>

#include "tests/logger/net/net_fixture.h"

namespace zk {
namespace {

SharedContact Sample() {
  return SharedContact{"RUN1", 12, 3, 14025000, testing::Contact(12, "DL1ABC")};
}

TEST(SharedContact, ValueLayout) {
  const std::string v = EncodeContact(Sample(), "TEST");
  ASSERT_EQ(v.size(), contact_value_size);
  EXPECT_EQ(v.substr(0, 4), "ZKC1");
  EXPECT_EQ(v.substr(4, 9), std::string("\x04TEST\0\0\0\0", 9));
  EXPECT_EQ(v.substr(13, 9), std::string("\x04RUN1\0\0\0\0", 9));
  EXPECT_EQ(v.substr(22, 2), std::string("\x00\x0C", 2));
  EXPECT_EQ(v.substr(24, 4), std::string("\x00\x00\x00\x03", 4));
  EXPECT_EQ(v.substr(28, 8), std::string("\x00\x00\x00\x00\x00\xD6\x01\x28", 8));
  const QsoBytes record = Sample().record.Encode();
  EXPECT_EQ(v.substr(36), std::string(reinterpret_cast<const char*>(record.data()), record.size()));
  EXPECT_EQ(ContactKey("RUN1", 12), "RUN1.12");
  EXPECT_EQ(PresenceKey("RUN1"), "RUN1.HERE");
}

TEST(SharedContact, RoundTripsAndDropsBytesPastTheTexts) {
  SharedContact c = Sample();
  c.record.call = "DL1ABCDEF";
  c.record.call = "DL1AB";  // leaves "CDEF" behind its length
  const NetEntry e = DecodeEntry("RUN1.12", EncodeContact(c, "TEST"), "TEST");
  ASSERT_TRUE(e.contact) << RefusalText(e.refusal);
  EXPECT_EQ(*e.contact, c);
  EXPECT_EQ(e.contact->record.call.chars[5], 0);
  SharedContact cancelled = c;
  cancelled.record.qso_nr = cancelled_mark;
  EXPECT_TRUE(DecodeEntry("RUN1.12", EncodeContact(cancelled, "TEST"), "TEST").contact);

  const StationPresence p{"MULT", 3, 417, 9};
  const std::string pv = EncodePresence(p, "TEST");
  EXPECT_EQ(pv.size(), presence_value_size);
  const NetEntry pe = DecodeEntry("MULT.HERE", pv, "TEST");
  ASSERT_TRUE(pe.presence);
  EXPECT_EQ(*pe.presence, p);
}

TEST(SharedContact, RefusesWhatIsNoContactOfThisContest) {
  const std::string good = EncodeContact(Sample(), "TEST");
  auto with = [&](std::size_t at, std::string_view bytes) {
    std::string v = good;
    v.replace(at, bytes.size(), bytes);
    return v;
  };
  auto record_with = [&](auto change) {
    SharedContact c = Sample();
    change(c.record);
    return EncodeContact(c, "TEST");
  };
  struct Case {
    std::string key, value;
    NetRefusal refusal;
  };
  const Case cases[] = {
      {"RUN1.12", good.substr(0, 98), NetRefusal::size},
      {"RUN1.12", good + "x", NetRefusal::size},
      {"RUN1.12", with(0, "ZKC2"), NetRefusal::kind},
      {"RUN1.12", EncodeContact(Sample(), "OTHER"), NetRefusal::contest},
      {"RUN1.12", with(4, std::string("\x04TESTX", 6)), NetRefusal::contest},
      {"RUN1.12", with(13, std::string("\x04run1", 5)), NetRefusal::station},
      {"RUN1.12", with(13, std::string("\x09", 1)), NetRefusal::station},
      {"RUN2.12", good, NetRefusal::station},
      {"RUN1.13", good, NetRefusal::number},
      {"RUN1.012", good, NetRefusal::key},
      {"RUN1.2001", good, NetRefusal::key},
      {"RUN1", good, NetRefusal::key},
      {"run1.12", good, NetRefusal::key},
      {"RUN1.12.3", good, NetRefusal::key},
      {"RUN1.12", with(22, std::string("\x07\xD1", 2)), NetRefusal::number},
      {"RUN1.12", with(24, std::string(4, '\0')), NetRefusal::version},
      {"RUN1.12", with(28, std::string("\x00\x00\x00\x17\x48\x76\xE8\x00", 8)), NetRefusal::frequency},
      {"RUN1.12", record_with([](QsoRecord& r) { r.qso_nr = "  13"; }), NetRefusal::record},
      {"RUN1.12", record_with([](QsoRecord& r) { r.band = "12 "; }), NetRefusal::record},
      {"RUN1.12", record_with([](QsoRecord& r) { r.part = 3; }), NetRefusal::record},
      {"RUN1.12", record_with([](QsoRecord& r) { r.points = 10; }), NetRefusal::record},
      {"RUN1.12", record_with([](QsoRecord& r) { r.time_on = "12:0"; }), NetRefusal::record},
      {"RUN1.12", record_with([](QsoRecord& r) { r.qso_date = "15032"; }), NetRefusal::record},
      {"RUN1.12", with(36 + 21, "\x0F"), NetRefusal::record},            // a call longer than its room
      {"RUN1.12", with(36 + 21 + 1 + 6, "X"), NetRefusal::record},       // a byte past the call's length
      {"RUN1.HERE", good, NetRefusal::size},
      {"RUN1.HERE", EncodePresence({"RUN2", 3, 1, 1}, "TEST"), NetRefusal::station},
      {"RUN1.HERE", EncodePresence({"RUN1", 7, 1, 1}, "TEST"), NetRefusal::record},
      {"RUN1.HERE", EncodePresence({"RUN1", 3, 1, 1}, "OTHER"), NetRefusal::contest},
  };
  for (const Case& c : cases) {
    const NetEntry e = DecodeEntry(c.key, c.value, "TEST");
    EXPECT_EQ(e.refusal, c.refusal) << c.key << " refused as " << RefusalText(e.refusal);
    EXPECT_FALSE(e.contact || e.presence) << c.key;
  }
}

}  // namespace
}  // namespace zk
