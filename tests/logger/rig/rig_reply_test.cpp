// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rig/rig_reply.h"

#include <gtest/gtest.h>

#include "logger/log/band_ranges.h"

namespace zk {
namespace {

using Kind = RigReply::Kind;

struct ReplyCase {
  const char* line;
  Kind kind;
  std::uint64_t value;
  int code;
};

void ExpectReplies(RigReply (*parse)(std::string_view), std::initializer_list<ReplyCase> cases) {
  for (const ReplyCase& c : cases) {
    const RigReply r = parse(c.line);
    EXPECT_EQ(r.kind, c.kind) << '"' << c.line << '"';
    EXPECT_EQ(r.value, c.value) << '"' << c.line << '"';
    EXPECT_EQ(r.code, c.code) << '"' << c.line << '"';
  }
}

TEST(RigReply, FrequencyIsADecimalNumberOrAnError) {
  ExpectReplies(ParseFrequencyReply, {
                                         {"14025000", Kind::value, 14025000, 0},
                                         {"7012500.000000", Kind::value, 7012500, 0},
                                         {"145000000", Kind::value, 145000000, 0},
                                         {"RPRT -11", Kind::refused, 0, -11},
                                         {"RPRT 0", Kind::garbage, 0, 0},
                                         {"", Kind::garbage, 0, 0},
                                         {"Frequency: 14025000", Kind::garbage, 0, 0},
                                         {"14025000 ", Kind::garbage, 0, 0},
                                         {" 14025000", Kind::garbage, 0, 0},
                                         {"-14025000", Kind::garbage, 0, 0},
                                         {"+14025000", Kind::garbage, 0, 0},
                                         {"1.4e7", Kind::garbage, 0, 0},
                                         {"14025000.", Kind::garbage, 0, 0},
                                         {".5", Kind::garbage, 0, 0},
                                         {"1402.50.0", Kind::garbage, 0, 0},
                                         {"1234567890123", Kind::garbage, 0, 0},
                                         {"RPRT -x", Kind::garbage, 0, 0},
                                     });
}

TEST(RigReply, ReportAndVfoMode) {
  ExpectReplies(ParseReportReply, {
                                      {"RPRT 0", Kind::value, 0, 0},
                                      {"RPRT -9", Kind::refused, 0, -9},
                                      {"RPRT 1", Kind::garbage, 0, 0},
                                      {"RPRT", Kind::garbage, 0, 0},
                                      {"RPRT -", Kind::garbage, 0, 0},
                                      {"RPRT 00", Kind::garbage, 0, 0},
                                      {"RPRT -0", Kind::garbage, 0, 0},
                                      {"RPRT -011", Kind::garbage, 0, 0},
                                      {"0", Kind::garbage, 0, 0},
                                      {"rprt 0", Kind::garbage, 0, 0},
                                  });
  ExpectReplies(ParseVfoModeReply, {
                                       {"0", Kind::value, 0, 0},
                                       {"1", Kind::value, 1, 0},
                                       {"CHKVFO 1", Kind::value, 1, 0},
                                       {"CHKVFO 0", Kind::value, 0, 0},
                                       {"RPRT -4", Kind::value, 0, 0},  // a server without the command
                                       {"2", Kind::garbage, 0, 0},
                                       {"CHKVFO", Kind::garbage, 0, 0},
                                       {"145000000", Kind::garbage, 0, 0},
                                   });
}

TEST(RigReply, RigSetting) {
  struct Case {
    const char* value;
    const char* host;  // nullptr: refused
    int port;
    const char* text;
  } cases[] = {
      {"rigctld", "127.0.0.1", 4532, "127.0.0.1:4532"},
      {"localhost:4533", "localhost", 4533, "localhost:4533"},
      {"192.168.1.20:4532", "192.168.1.20", 4532, "192.168.1.20:4532"},
      {"[::1]:4532", "::1", 4532, "[::1]:4532"},
      {"shack-pi.local:65535", "shack-pi.local", 65535, "shack-pi.local:65535"},
      {"::1:4532", nullptr, 0, ""},
      {"localhost", nullptr, 0, ""},
      {"localhost:", nullptr, 0, ""},
      {":4532", nullptr, 0, ""},
      {"localhost:0", nullptr, 0, ""},
      {"localhost:65536", nullptr, 0, ""},
      {"localhost:45x", nullptr, 0, ""},
      {"local host:4532", nullptr, 0, ""},
      {"host;rm:4532", nullptr, 0, ""},
      {"RIGCTLD", nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    const auto address = ParseRigSetting(c.value);
    ASSERT_EQ(address.has_value(), c.host != nullptr) << c.value;
    if (!address) continue;
    EXPECT_EQ(address->host, c.host) << c.value;
    EXPECT_EQ(address->port, c.port) << c.value;
    EXPECT_EQ(address->Text(), c.text) << c.value;
  }
}

TEST(RigReply, TypedFrequencyInTheBands) {
  const std::pair<const char*, std::uint64_t> cases[] = {
      {"14025", 14025000},   {"7012.5", 7012500},   {"3512.25", 3512250}, {"21030.125", 21030125},
      {"7012.", 7012000},    {"1800", 1800000},     {"2000", 2000000},    {"29700", 29700000},
      {"14350", 14350000},   {"14350.001", 0},      {"3499.999", 0},      {"3801", 0},
      {"144300", 0},         {"7012.1234", 0},      {"7012.5.5", 0},      {".5", 0},
      {"", 0},               {"14O25", 0},          {"DL1ABC", 0},        {"14025/P", 0},
  };
  for (const auto& [text, hz] : cases) EXPECT_EQ(ParseTypedFrequency(text).value_or(0), hz) << text;
  const std::pair<const char*, bool> forms[] = {{"14400.5", true}, {"7012.", true},  {"14025", false},
                                                {"DL1.AB", false}, {".5", false},    {"1.2.3", false}};
  for (const auto& [text, looks] : forms) EXPECT_EQ(LooksLikeFrequency(text), looks) << text;
}

TEST(RigReply, KilohertzWithOneDecimal) {
  const std::pair<std::uint64_t, const char*> cases[] = {{7012500, "7012.5"},     {14025049, "14025.0"},
                                                         {14025050, "14025.1"},   {1830000, "1830.0"},
                                                         {145000000, "145000.0"}, {0, "0.0"}};
  for (const auto& [hz, text] : cases) EXPECT_EQ(KhzText(hz), text) << hz;
}

TEST(RigBands, EdgesBelongToTheirBand) {
  const std::pair<std::uint64_t, int> cases[] = {
      {1'799'999, 0},  {1'800'000, 1},  {2'000'000, 1},  {2'000'001, 0},   {3'500'000, 2},  {3'800'000, 2},
      {3'800'001, 0},  {7'000'000, 3},  {7'200'000, 3},  {10'120'000, 0},  {14'000'000, 4}, {14'350'000, 4},
      {14'350'001, 0}, {21'450'000, 5}, {28'000'000, 6}, {29'700'000, 6},  {29'700'001, 0}, {145'000'000, 0},
  };
  for (const auto& [hz, band] : cases) EXPECT_EQ(BandOfFrequency(hz), band) << hz;
  const std::pair<int, std::uint64_t> starts[] = {{1, 1'825'000},  {2, 3'525'000},  {3, 7'025'000}, {4, 14'025'000},
                                                  {5, 21'025'000}, {6, 28'025'000}, {0, 0},         {7, 0}};
  for (const auto& [band, hz] : starts) EXPECT_EQ(BandStartFrequency(band), hz) << band;
}

}  // namespace
}  // namespace zk
