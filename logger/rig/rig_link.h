// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rig thread: it keeps a connection to rigctld, reads the frequency about
// five times a second and tunes when the foreground asks, and leaves what it
// found in the mailbox, waking the foreground when that changed. It never
// touches the screen or the log; a fault only loses the link, which is
// tried again every few seconds.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "logger/rig/rig_reply.h"
#include "platform/linux/line_connection.h"

namespace zk {

// What the thread last found, as the foreground reads it.
struct RigReport {
  enum class Link { connecting, connected, lost };
  Link link = Link::connecting;
  std::uint64_t hz = 0;          // while connected
  std::string problem;           // why the link was lost
  std::uint64_t tunes_done = 0;  // tune requests handled before hz was read
  std::uint64_t tune_refusals = 0;  // grows with every tune the rig refused
  std::string tune_problem;         // why the last one was refused
  std::uint64_t sequence = 0;       // grows with every change of the above
};

// The one place the thread and the foreground share, under one mutex.
class RigMailbox {
 public:
  // The foreground.
  RigReport Latest() const;
  // Asks for the rig to be tuned (the newest request wins); its number.
  std::uint64_t RequestTune(std::uint64_t hz);
  std::uint64_t TunesRequested() const;
  // The thread.
  void Publish(RigReport report);  // numbered and announced only when it changed
  // The frequency to tune to with its request number, if one is waiting.
  bool TakeTune(std::uint64_t& hz, std::uint64_t& number);
  // Waits up to ms for a tune request or a stop; false once stopped.
  bool Wait(int ms);
  // Ends the thread's waits for good; safe from any thread.
  void Stop();
  bool Stopped() const;
  // The connection the thread waits on, interrupted by Stop.
  bool SetActive(LineConnection* connection);

  // Called (from the thread) after every published change.
  std::function<void()> on_change;

 private:
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  RigReport report_;
  std::uint64_t tune_hz_ = 0, tunes_requested_ = 0, tunes_taken_ = 0;
  bool stopped_ = false;
  LineConnection* active_ = nullptr;
};

// The rigctld line protocol over one connection.
class RigProtocol {
 public:
  RigProtocol(LineConnection& connection, int reply_ms) : connection_(connection), reply_ms_(reply_ms) {}
  // Connects and asks whether the server wants a VFO in every command.
  bool Open(const RigAddress& address, int connect_ms);
  bool ReadFrequency(std::uint64_t& hz);
  // False when the link failed; a refusal is no link failure: refused is set.
  bool SetFrequency(std::uint64_t hz, bool& refused);
  const std::string& Problem() const { return problem_; }

 private:
  bool Ask(const std::string& command, std::string& answer);
  bool Garbage(const std::string& command, const std::string& answer);

  LineConnection& connection_;
  int reply_ms_;
  bool vfo_mode_ = false;
  std::string problem_;
};

struct RigTiming {
  int poll_ms = 200;
  int connect_ms = 1000;
  int reply_ms = 1000;
  int retry_ms = 3000;
};

// The thread's work, one step at a time, so tests step it without a thread.
class RigPoller {
 public:
  using ConnectionMaker = std::function<std::unique_ptr<LineConnection>()>;
  RigPoller(RigAddress address, ConnectionMaker make, RigMailbox& mailbox, RigTiming timing = {})
      : address_(std::move(address)), make_(std::move(make)), mailbox_(mailbox), timing_(timing) {}
  ~RigPoller();
  // Connects, tunes or reads as due at now_ms; the ms until the next step.
  int Step(std::int64_t now_ms);

 private:
  int Lose(std::int64_t now_ms, const std::string& problem);

  RigAddress address_;
  ConnectionMaker make_;
  RigMailbox& mailbox_;
  RigTiming timing_;
  std::unique_ptr<LineConnection> connection_;
  std::unique_ptr<RigProtocol> protocol_;
  std::int64_t retry_at_ = 0;
  RigReport report_;
};

// The thread around a poller. Stop (and the destructor) end it promptly:
// the waits of the connection are interrupted. A thread still caught in a
// name look-up is left to end by itself: it holds the mailbox it writes to.
class RigLink {
 public:
  RigLink(RigAddress address, RigPoller::ConnectionMaker make, std::shared_ptr<RigMailbox> mailbox,
          RigTiming timing = {});
  ~RigLink();
  RigLink(const RigLink&) = delete;
  RigLink& operator=(const RigLink&) = delete;
  void Stop();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace zk
