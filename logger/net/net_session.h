// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shared log as the foreground uses it: switched on by ZK_NET and
// ZK_STATION, the other computers' contacts kept in the store and in
// NAME.NET, this computer's contacts handed to the link, what the link
// reports taken in, and the texts the screens show of it. What the operator
// is to be told comes back as text.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logger/log/contact_frequencies.h"
#include "logger/log/qso_log.h"
#include "logger/log/station_contacts.h"
#include "logger/net/net_file.h"
#include "logger/net/net_link.h"
#include "logger/net/net_settings.h"
#include "logger/net/station_store.h"

namespace zk {

// A computer heard from: what it last said of itself, and when (this
// computer's monotonic clock) that changed.
struct ComputerHeard {
  StationPresence presence;
  std::int64_t heard_ms = 0;
};

struct NetState {
  bool on = false;  // ZK_NET was given and is sound: without it nothing of this is used
  NetSettings settings;
  std::shared_ptr<NetMailbox> mailbox;
  std::unique_ptr<NetLink> link;  // the threads; tests fill the mailbox themselves
  std::string contest;
  StationStore store;
  std::unique_ptr<NetFile> file;  // NAME.NET
  std::map<std::string, ComputerHeard> computers;

  int presence_ms = 0;              // how often each computer tells of itself

  std::uint64_t seen_sequence = 0;  // the last report the foreground took in
  NetReport seen;
  bool loss_told = false;
  std::string problem_told;
  std::uint64_t refusals_told = 0;
  bool full_told = false;
};

// On with sound settings of ZK_NET and ZK_STATION (ReadNetSettings), else off.
void ConfigureNet(NetState& net, const NetSettingsResult& settings);
// Start-up, with the own log read back: NAME.NET into the store, and the
// mailbox told what the server held of this computer's contacts and what the
// own log holds now.
void OpenNet(NetState& net, std::string_view contest, std::string_view net_file_name, const QsoLog& log,
             const ContactFrequencies& frequencies);
// Starts the link; wake is called from its threads after each change.
void StartNetLink(NetState& net, std::function<void()> wake, NetTiming timing = {});

// Contact n of the own log as it now is on disk goes to the other computers.
void ShareContact(NetState& net, int n, const QsoRecord& record, std::uint64_t hz);
// The entry line's band and the logged contacts, for the other computers' NET list.
void ShareStatus(NetState& net, int band, int contacts);

// What the link brought since the foreground last looked.
struct NetNews {
  bool contacts_changed = false;    // the store took a new contact or a newer version
  bool report_changed = false;      // the link's state or the count of waiting contacts
  std::vector<std::string> notices;  // each to be told once
  bool linked_again = false;        // a loss that was told is over
};
NetNews TakeNetNews(NetState& net, std::int64_t now_ms);

// The other computers' contacts as the station's (views into the store).
std::vector<StationContact> OtherContacts(const NetState& net);

// The short indicator of the entry screen: linked or offline, and how many
// of this computer's contacts wait to be sent.
std::string NetIndicatorText(const NetReport& report);
// The lines of the NET list: a heading, then one line per computer (this one
// first, then by name): name, current band, contacts, last heard, linked or not.
std::vector<std::string> NetListLines(const NetState& net, int own_band, int own_contacts, std::int64_t now_ms);

}  // namespace zk
