// SPDX-License-Identifier: GPL-3.0-or-later
// CALL_ZKV.DAT through the member database reader: look-ups and learning on
// what it read, and the saved text read back to the same table.
#include "fuzz/fuzz_support.h"
#include "logger/rules/member_db.h"

namespace {

constexpr std::size_t looked_up_entries = 50;

void CheckTable(std::string_view text, int capacity) {
  using namespace zk;
  MemberDb db;
  db.member_capacity = capacity;
  ReadMemberLines(db, text);
  fuzz::Require(db.member_count() <= capacity, "never more entries than the table holds");

  for (std::size_t i = 0; i < std::min(db.member_table.size(), looked_up_entries); ++i) {
    const std::string entry = db.member_table[i].str();
    const std::string call = entry.substr(0, std::min(entry.size(), member_call_width));
    (void)FindMemberNumber(db, call);
    fuzz::Require(db.member_found || call.size() < member_call_width, "a full-width call finds its own entry");
  }

  MemberDb again;
  again.member_capacity = capacity;
  ReadMemberLines(again, MemberFileText(db));
  fuzz::Require(again.member_table == db.member_table, "the saved file reads back to the same table");

  LearnMember(db, "ZZ9ZZZ", "9999");
  fuzz::Require(db.member_count() <= capacity, "learning stops at a full table");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = zk::fuzz::Bytes(data, size);
  CheckTable(text, zk::max_member_capacity);
  CheckTable(text, 3);  // a small memory block gives a small table
  return 0;
}
