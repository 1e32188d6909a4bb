// SPDX-License-Identifier: GPL-3.0-or-later
// An entry of the shared log's bucket as the link decodes it: the first byte
// is the key's length, then the key, then the value. What is taken is exactly
// what the encoder writes for it, under exactly its key; nothing else is.
#include "fuzz/fuzz_support.h"
#include "logger/net/shared_contact.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk;
  const std::string_view bytes = fuzz::Bytes(data, size);
  if (bytes.empty()) return 0;
  const std::size_t key_size = std::min<std::size_t>(static_cast<unsigned char>(bytes[0]), bytes.size() - 1);
  const std::string_view key = bytes.substr(1, key_size), value = bytes.substr(1 + key_size);
  const NetEntry e = DecodeEntry(key, value, "TEST");
  fuzz::Require((e.refusal == NetRefusal::none) == (e.contact.has_value() || e.presence.has_value()),
                "an entry is taken or refused, with a reason");
  fuzz::Require(!(e.contact && e.presence), "one kind at a time");
  if (e.contact) {
    fuzz::Require(EncodeContact(*e.contact, "TEST") == value, "a taken contact is its own value");
    fuzz::Require(ContactKey(e.contact->station, e.contact->number) == key, "a taken contact sits under its key");
    fuzz::Require(DecodeContact(value, "OTHER").refusal == NetRefusal::contest, "no other contest takes it");
  }
  if (e.presence) {
    fuzz::Require(EncodePresence(*e.presence, "TEST") == value, "a taken presence is its own value");
    fuzz::Require(PresenceKey(e.presence->station) == key, "a taken presence sits under its key");
  }
  return 0;
}
