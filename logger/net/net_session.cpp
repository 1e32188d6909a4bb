// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/net/net_session.h"

#include <algorithm>

#include "common/text_utils.h"

namespace zk {
namespace {

// A computer is taken as linked while its presence was heard within this many of its periods.
constexpr int periods_heard = 3;
// The most computers the NET list keeps track of; a station has 2 to 20.
constexpr std::size_t max_computers_heard = 64;

// Whole units, rounded down: 59999 ms gives "59 s", 125000 ms gives "2 min". A negative age counts
// as 0.
std::string HeardText(std::int64_t ago_ms) {
  const std::int64_t s = std::max<std::int64_t>(ago_ms, 0) / 1000;
  if (s < 60) return std::to_string(s) + " s";
  if (s < 3600) return std::to_string(s / 60) + " min";
  return std::to_string(s / 3600) + " h";
}

std::string ListLine(std::string_view name, std::string_view band, std::string_view contacts, std::string_view heard,
                     std::string_view linked) {
  return PadRight(name, 9) + PadRight(band, 5) + PadLeft(contacts, 5) + "  " + PadRight(heard, 9) + std::string(linked);
}

}  // namespace

void ConfigureNet(NetState& net, const NetSettingsResult& settings) {
  net.on = settings.settings.has_value();
  if (net.on) net.settings = *settings.settings;
}

void OpenNet(NetState& net, std::string_view contest, std::string_view net_file_name, const QsoLog& log,
             const ContactFrequencies& frequencies) {
  if (!net.on) return;
  net.contest = std::string(contest);
  net.file = std::make_unique<NetFile>(std::string(net_file_name), net.contest);
  // The store has to be filled before the loop below looks in it for this computer's contacts.
  net.file->Load(net.store);
  net.mailbox = std::make_shared<NetMailbox>(net.settings.station);
  for (const SharedContact& c : net.store.Contacts())
    if (c.station == net.settings.station) net.mailbox->Known(c);
  // next_qso is the first free number: at 4, contacts 1 to 3 are handed over; at 1, none.
  for (int n = 1; n < log.next_qso; ++n) net.mailbox->SetOwn(n, log.Slot(n), frequencies.At(n));
  net.seen = net.mailbox->Latest();
}

void StartNetLink(NetState& net, std::function<void()> wake, NetTiming timing) {
  if (!net.on || !net.mailbox) return;
  net.presence_ms = timing.presence_ms;
  // Set before the link is made, as NetLink's constructor starts the threads and they read
  // on_change without the mutex.
  net.mailbox->on_change = std::move(wake);
  net.link = std::make_unique<NetLink>(net.settings, net.contest, net.mailbox, timing);
}

void ShareContact(NetState& net, int n, const QsoRecord& record, std::uint64_t hz) {
  if (net.on && net.mailbox) net.mailbox->SetOwn(n, record, hz);
}

void ShareStatus(NetState& net, int band, int contacts) {
  if (net.on && net.mailbox) net.mailbox->SetPresence(band, contacts);
}

NetNews TakeNetNews(NetState& net, std::int64_t now_ms) {
  NetNews news;
  if (!net.on || !net.mailbox) return news;
  NetArrivals arrivals = net.mailbox->TakeArrivals();
  std::vector<SharedContact> taken;
  for (const SharedContact& c : arrivals.contacts) {
    const MergeResult merged = net.store.Merge(c);
    // Only what altered the store goes to the file and counts as news; a contact the store did not
    // take up is dropped here.
    if (merged == MergeResult::added || merged == MergeResult::replaced) taken.push_back(c);
    if (merged == MergeResult::full && !net.full_told) {
      news.notices.push_back("net: " + std::to_string(max_shared_contacts) + " contacts kept, no room for more");
      net.full_told = true;
    }
  }
  if (!taken.empty()) {
    net.file->Add(taken, net.store);
    news.contacts_changed = true;
  }
  for (const StationPresence& p : arrivals.presences) {
    // The link watches every key, so this computer's own presence comes back too.
    if (p.station == net.settings.station) continue;
    // At the limit, computers already known are still kept up to date; only new names are passed
    // over.
    if (!net.computers.contains(p.station) && net.computers.size() >= max_computers_heard) continue;
    ComputerHeard& heard = net.computers[p.station];
    // A fresh watch brings the stored presence again with the same beat, which is no sign of life:
    // beat 7 heard at 20000 and delivered again at 90000 stays heard at 20000. Any different beat
    // counts, a lower one included.
    if (heard.heard_ms == 0 || heard.presence.beat != p.beat) heard.heard_ms = now_ms;
    heard.presence = p;
  }

  if (net.mailbox->Sequence() == net.seen_sequence) return news;
  const NetReport r = net.mailbox->Latest();
  // Taken from the copy, not from the check above, as a thread may have published again in
  // between.
  net.seen_sequence = r.sequence;
  net.seen = r;
  news.report_changed = true;
  // One notice for each loss: a new reason while still offline is not told, and linking again arms
  // the notice for the next loss.
  if (r.link == NetReport::Link::offline && !net.loss_told) {
    news.notices.push_back("net: " + r.problem + ", contacts wait: " + net.settings.shown);
    net.loss_told = true;
  } else if (r.link == NetReport::Link::linked && net.loss_told) {
    news.linked_again = true;
    net.loss_told = false;
  }
  if (r.link == NetReport::Link::linked && !r.problem.empty() && r.problem != net.problem_told) {
    news.notices.push_back("net: " + r.problem);
  }
  // Kept even when empty, so a failure that repeats is told once, but the same failure after a
  // good send is told again.
  net.problem_told = r.problem;
  // Told for the first refusal only; refusals_told is never 0 afterwards.
  if (r.refused > 0 && net.refusals_told == 0) {
    news.notices.push_back("net: refused " + std::string(RefusalText(r.last_refusal)) + ", see NET");
    net.refusals_told = r.refused;
  }
  return news;
}

// Each entry points at a record in the store, so the list is to be built again once the store has
// changed.
std::vector<StationContact> OtherContacts(const NetState& net) {
  std::vector<StationContact> others;
  others.reserve(net.store.Size());
  for (const SharedContact& c : net.store.Contacts())
    if (c.station != net.settings.station) others.push_back({c.station, c.number, &c.record, c.hz});
  return others;
}

std::string NetIndicatorText(const NetReport& report) {
  std::string text;
  switch (report.link) {
    // Linked counts as "linking" until the first sync is through. With that done and 3 contacts
    // waiting the text is "NET linked, 3 wait".
    case NetReport::Link::linked: text = report.synced ? "NET linked" : "NET linking"; break;
    case NetReport::Link::offline: text = "NET offline"; break;
    default: text = "NET linking"; break;
  }
  if (report.waiting > 0) text += ", " + std::to_string(report.waiting) + " wait";
  return text;
}

std::vector<std::string> NetListLines(const NetState& net, int own_band, int own_contacts, std::int64_t now_ms) {
  std::vector<std::string> lines = {ListLine("COMPUTER", "BAND", "QSO", "HEARD", "LINK")};
  const bool linked = net.seen.link == NetReport::Link::linked;
  lines.push_back(ListLine(net.settings.station, band_texts[static_cast<std::size_t>(std::clamp(own_band, 0, band_count))],
                           std::to_string(own_contacts), "now", linked ? "linked" : "offline"));
  std::map<std::string, int> contacts;
  for (const SharedContact& c : net.store.Contacts())
    if (c.station != net.settings.station && !c.record.Cancelled()) ++contacts[c.station];
  // Adds computers heard from that have no contacts, leaving the counts above untouched. The map
  // keeps the lines in order of name.
  for (const auto& [name, heard] : net.computers) contacts.try_emplace(name, 0);
  for (const auto& [name, count] : contacts) {
    const auto heard = net.computers.find(name);
    // Known by its contacts alone, with no presence heard in this run.
    if (heard == net.computers.end()) {
      lines.push_back(ListLine(name, "", std::to_string(count), "-", "-"));
      continue;
    }
    const std::int64_t ago = now_ms - heard->second.heard_ms;
    // With a period of 10000 ms a computer heard 30000 ms ago is still linked, at 30001 no longer.
    // While this computer is itself offline, no other is shown as linked.
    const bool recent = linked && ago <= periods_heard * static_cast<std::int64_t>(net.presence_ms);
    // The band came over the network and is used as an index, so it is held to 0 to band_count.
    const int band = std::clamp(heard->second.presence.band, 0, band_count);
    lines.push_back(ListLine(name, band_texts[static_cast<std::size_t>(band)], std::to_string(count), HeardText(ago),
                             recent ? "linked" : "-"));
  }
  return lines;
}

}  // namespace zk
