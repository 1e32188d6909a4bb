// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The contacts of every computer of the station as this computer knows them:
// one per key STATION.NUMBER, the newest version winning whatever the order
// they come in, so taking the same value twice, or an older one after a
// newer, changes nothing.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "logger/net/shared_contact.h"

namespace zk {

// Fifty computers with full logs; a store never holds more.
constexpr std::size_t max_shared_contacts = 50 * 2000;

enum class MergeResult { added, replaced, kept, full };

// Whether a should replace b, for the same key: the higher version, and for
// the same version (which only a misconfigured station can make) the greater
// value, so that every computer keeps the same one.
bool Newer(const SharedContact& a, const SharedContact& b);

class StationStore {
 public:
  MergeResult Merge(const SharedContact& contact);
  const SharedContact* Find(std::string_view station, int number) const;
  // In the order they were first added; a replaced contact keeps its place.
  const std::vector<SharedContact>& Contacts() const { return contacts_; }
  std::size_t Size() const { return contacts_.size(); }
  // The contacts of one station, by number.
  std::vector<SharedContact> OfStation(std::string_view station) const;
  // Grows with every change, so a reader sees whether to count again.
  std::uint64_t Generation() const { return generation_; }

 private:
  std::vector<SharedContact> contacts_;
  std::unordered_map<std::string, std::size_t> index_;  // ContactKey -> place in contacts_
  std::uint64_t generation_ = 0;
};

}  // namespace zk
