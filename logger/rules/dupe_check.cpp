// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rules/dupe_check.h"

#include <algorithm>
#include <array>

#include "common/text_utils.h"

namespace zk {

namespace {

// DDMMYY as DD.MM.YY.
std::string DottedDate(std::string_view date) {
  auto part = [&](std::size_t from, std::size_t count) {
    return from < date.size() ? std::string(date.substr(from, count)) : std::string();
  };
  return part(0, 2) + "." + part(2, 2) + "." + part(4, 2);
}

// What a station signs behind its call when not at home, besides a call area
// digit: portable, mobile, maritime and aeronautical mobile, low power, and
// the A and B some countries add for a second place of operation.
constexpr std::array<std::string_view, 7> portable_suffixes = {"P", "M", "MM", "AM", "QRP", "A", "B"};

bool IsPortableSuffix(std::string_view text) {
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return true;
  return std::find(portable_suffixes.begin(), portable_suffixes.end(), text) != portable_suffixes.end();
}

}  // namespace

std::string WorkedLine(const QsoRecord& q) {
  return PadLeft(q.qso_nr.view(), 4) + "  " + DottedDate(q.qso_date.view()) + " " + q.time_on.str() + " " +
         q.call.str() + " " + q.rst_sent.str() + " " + q.rst_rcvd.str() + q.nr_rcvd.str() + " " + q.member_nr.str() +
         " " + NumberText(q.points) + " " + q.mult.str() + " (" + NumberText(q.part) + ")";
}

std::string NormalizeCall(std::string_view call) {
  std::string text(call.substr(0, std::min<std::size_t>(call.size(), 14)));
  // The portable suffixes go, and only they, whatever the length of the call
  // before them.
  for (std::size_t slash = text.rfind('/'); slash != std::string::npos && slash > 0;) {
    if (!IsPortableSuffix(std::string_view(text).substr(slash + 1))) break;
    text.erase(slash);
    slash = text.rfind('/');
  }
  // Any other "/" joins what stands on its sides: a prefix (DL/OK1ABC) or
  // another text behind the call is kept, so the call differs from the home
  // call alone. A "/" in front of everything stays.
  for (std::size_t p = text.size(); p >= 2; --p)
    if (text[p - 1] == '/') text.erase(p - 1, 1);
  return text;
}

WorkedBefore FindWorkedBefore(const QsoLog& log, std::string_view call, std::string_view band, int part, int before) {
  WorkedBefore found;
  const std::string wanted = NormalizeCall(call);
  for (int i = 1; !wanted.empty() && i < before; ++i) {
    const QsoRecord& earlier = log.Slot(i);
    // A cancelled contact is no contact: it makes nothing a duplicate.
    if (earlier.Cancelled() || NormalizeCall(earlier.call.view()) != wanted) continue;
    const bool same = earlier.band.view() == band && earlier.part == part;
    found.dupe = found.dupe || same;
    const auto row = static_cast<std::size_t>(BandIndex(earlier.band.view()));
    if (row == 0) continue;
    found.last[row] = &earlier;
    found.same[row] = same;
  }
  return found;
}

std::vector<std::string_view> CallCompletions(const QsoLog& log, std::string_view text, int skip, std::size_t places) {
  std::vector<std::string_view> listed;
  for (int i = 1; !text.empty() && i < log.next_qso && listed.size() < places; ++i) {
    if (i == skip) continue;
    const std::string_view logged = log.Slot(i).call.view();
    if (logged.starts_with(text)) listed.push_back(logged);
  }
  return listed;
}

}  // namespace zk
