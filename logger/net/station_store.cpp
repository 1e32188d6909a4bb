// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/net/station_store.h"

#include <algorithm>

namespace zk {

bool Newer(const SharedContact& a, const SharedContact& b) {
  if (a.version != b.version) return a.version > b.version;
  return EncodeContact(a, "") > EncodeContact(b, "");
}

MergeResult StationStore::Merge(const SharedContact& contact) {
  const std::string key = ContactKey(contact.station, contact.number);
  const auto found = index_.find(key);
  if (found == index_.end()) {
    if (contacts_.size() >= max_shared_contacts) return MergeResult::full;
    index_.emplace(key, contacts_.size());
    contacts_.push_back(contact);
    contacts_.back().record = CanonicalRecord(contact.record);
    ++generation_;
    return MergeResult::added;
  }
  SharedContact& kept = contacts_[found->second];
  if (!Newer(contact, kept)) return MergeResult::kept;
  kept = contact;
  kept.record = CanonicalRecord(contact.record);
  ++generation_;
  return MergeResult::replaced;
}

const SharedContact* StationStore::Find(std::string_view station, int number) const {
  const auto found = index_.find(ContactKey(station, number));
  return found == index_.end() ? nullptr : &contacts_[found->second];
}

std::vector<SharedContact> StationStore::OfStation(std::string_view station) const {
  std::vector<SharedContact> found;
  for (const SharedContact& c : contacts_)
    if (c.station == station) found.push_back(c);
  std::sort(found.begin(), found.end(), [](const SharedContact& a, const SharedContact& b) { return a.number < b.number; });
  return found;
}

}  // namespace zk
