// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/keyer/macros.h"

#include <algorithm>
#include <array>

#include "logger/keyer/cw_engine.h"

namespace zk {

std::string CutNumbers(std::string_view text, bool abbreviation) {
  std::string out(text);
  if (!abbreviation) return out;
  for (char& c : out) {
    if (c == '9') c = 'N';
    if (c == '0') c = 'T';
  }
  return out;
}

std::string PreparedSerialFor(std::string_view qso_nr, bool abbreviation) {
  std::string digits;
  for (char c : qso_nr)
    if (c != ' ') digits += c;
  while (digits.size() < 3) digits.insert(digits.begin(), '0');
  return CutNumbers(digits, abbreviation);
}

namespace {

// The expansion is built in place: it runs inside the sending step, which
// takes no memory from the heap.
struct QueueBuilder {
  std::array<std::uint8_t, CwQueue::capacity> bytes{};
  std::size_t size = 0;
  void Add(std::uint8_t c) {
    if (size < bytes.size()) bytes[size++] = c;
  }
  void Add(std::string_view text) {
    for (char c : text) Add(static_cast<std::uint8_t>(c));
  }
  void AddCut(std::string_view text, bool abbreviation) {
    for (char c : text) {
      if (abbreviation && c == '9') c = 'N';
      if (abbreviation && c == '0') c = 'T';
      Add(static_cast<std::uint8_t>(c));
    }
  }
};

}  // namespace

void ExpandMacro(Keyer& keyer, std::size_t at) {
  CwQueue& q = keyer.cw_queue;
  const std::size_t taken = q.size() >= at + 2 ? 2 : q.size() - at;
  const char selector = taken == 2 ? static_cast<char>(q[at + 1]) : '\0';
  const MacroFields& contact = keyer.entry_contact;
  QueueBuilder out;
  for (std::size_t i = 0; i < at; ++i) out.Add(q[i]);
  switch (selector) {
    case '1':
      out.Add(contact.call.view());
      break;
    case '2':
      out.AddCut(contact.rst_sent.view(), keyer.abbreviation);
      break;
    case '3': {
      std::array<char, 4> serial{};
      const std::string_view nr = contact.qso_nr.view();
      for (std::size_t i = 0; i < nr.size() && i < serial.size(); ++i)
        serial[i] = (i == 1 || i == 2) && nr[i] == ' ' ? 'T' : nr[i];
      out.AddCut(std::string_view(serial.data(), std::min<std::size_t>(nr.size(), 4)), keyer.abbreviation);
      break;
    }
    default:  // any other selector, or '%' at the very end: nothing
      break;
  }
  for (std::size_t i = at + taken; i < q.size(); ++i) out.Add(q[i]);
  std::copy_n(out.bytes.begin(), out.size, q.chars.begin());
  q.length = static_cast<std::uint8_t>(out.size);
  if (at == 0) keyer.element_index = 0;
}

}  // namespace zk
