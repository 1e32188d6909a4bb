// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/rig/rig_link.h"

#include <chrono>
#include <thread>

namespace zk {
namespace {

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool SameReport(const RigReport& a, const RigReport& b) {
  return a.link == b.link && a.hz == b.hz && a.problem == b.problem && a.tunes_done == b.tunes_done &&
         a.tune_refusals == b.tune_refusals && a.tune_problem == b.tune_problem;
}

// An answer as a notice may show it: printable ASCII, cut short.
std::string Shown(const std::string& answer) {
  std::string s;
  for (char c : answer.substr(0, 16)) s.push_back(c >= ' ' && c <= '~' ? c : '?');
  return "\"" + s + (answer.size() > 16 ? "...\"" : "\"");
}

}  // namespace

RigReport RigMailbox::Latest() const {
  std::lock_guard lock(mutex_);
  return report_;
}

std::uint64_t RigMailbox::RequestTune(std::uint64_t hz) {
  std::lock_guard lock(mutex_);
  tune_hz_ = hz;
  ++tunes_requested_;
  wake_.notify_all();
  return tunes_requested_;
}

std::uint64_t RigMailbox::TunesRequested() const {
  std::lock_guard lock(mutex_);
  return tunes_requested_;
}

void RigMailbox::Publish(RigReport report) {
  {
    std::lock_guard lock(mutex_);
    if (SameReport(report, report_) && report_.sequence != 0) return;
    report.sequence = report_.sequence + 1;
    report_ = std::move(report);
  }
  if (on_change) on_change();
}

bool RigMailbox::TakeTune(std::uint64_t& hz, std::uint64_t& number) {
  std::lock_guard lock(mutex_);
  if (tunes_taken_ == tunes_requested_) return false;
  hz = tune_hz_;
  number = tunes_taken_ = tunes_requested_;
  return true;
}

bool RigMailbox::Wait(int ms) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, std::chrono::milliseconds(ms),
                 [&] { return stopped_ || tunes_taken_ != tunes_requested_; });
  return !stopped_;
}

void RigMailbox::Stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  if (active_) active_->Interrupt();
  wake_.notify_all();
}

bool RigMailbox::Stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

bool RigMailbox::SetActive(LineConnection* connection) {
  std::lock_guard lock(mutex_);
  if (stopped_ && connection != nullptr) return false;
  active_ = connection;
  return true;
}

bool RigProtocol::Open(const RigAddress& address, int connect_ms) {
  if (!connection_.Connect(address.host, address.port, connect_ms)) {
    problem_ = connection_.Problem();
    return false;
  }
  std::string answer;
  const std::string command = "\\chk_vfo";
  if (!Ask(command, answer)) return false;
  const RigReply reply = ParseVfoModeReply(answer);
  if (reply.kind == RigReply::Kind::garbage) return Garbage(command, answer);
  vfo_mode_ = reply.value == 1;
  return true;
}

bool RigProtocol::ReadFrequency(std::uint64_t& hz) {
  std::string answer;
  const std::string command = vfo_mode_ ? "f currVFO" : "f";
  if (!Ask(command, answer)) return false;
  const RigReply reply = ParseFrequencyReply(answer);
  if (reply.kind == RigReply::Kind::refused) {
    problem_ = "refuses to tell the frequency (RPRT " + std::to_string(reply.code) + ")";
    return false;
  }
  if (reply.kind == RigReply::Kind::garbage) return Garbage(command, answer);
  hz = reply.value;
  return true;
}

bool RigProtocol::SetFrequency(std::uint64_t hz, bool& refused) {
  std::string answer;
  const std::string command = (vfo_mode_ ? "F currVFO " : "F ") + std::to_string(hz);
  refused = false;
  if (!Ask(command, answer)) return false;
  const RigReply reply = ParseReportReply(answer);
  if (reply.kind == RigReply::Kind::garbage) return Garbage("F", answer);
  if (reply.kind == RigReply::Kind::refused) {
    refused = true;
    problem_ = "refused " + KhzText(hz) + " kHz (RPRT " + std::to_string(reply.code) + ")";
  }
  return true;
}

bool RigProtocol::Ask(const std::string& command, std::string& answer) {
  if (connection_.SendLine(command, reply_ms_) && connection_.ReadLine(answer, reply_ms_)) return true;
  problem_ = connection_.Problem();
  return false;
}

bool RigProtocol::Garbage(const std::string& command, const std::string& answer) {
  problem_ = "answers garbage to " + command + ": " + Shown(answer);
  return false;
}

RigPoller::~RigPoller() { mailbox_.SetActive(nullptr); }

int RigPoller::Step(std::int64_t now_ms) {
  if (!protocol_) {
    if (now_ms < retry_at_) return static_cast<int>(retry_at_ - now_ms);
    connection_ = make_();
    if (!mailbox_.SetActive(connection_.get())) {
      connection_.reset();
      return timing_.retry_ms;
    }
    protocol_ = std::make_unique<RigProtocol>(*connection_, timing_.reply_ms);
    if (!protocol_->Open(address_, timing_.connect_ms)) return Lose(now_ms, protocol_->Problem());
    // A tune asked for while the link was down is not made late.
    std::uint64_t stale_hz = 0, stale = 0;
    if (mailbox_.TakeTune(stale_hz, stale)) report_.tunes_done = stale;
  }
  std::uint64_t hz = 0, number = 0;
  if (mailbox_.TakeTune(hz, number)) {
    bool refused = false;
    if (!protocol_->SetFrequency(hz, refused)) return Lose(now_ms, protocol_->Problem());
    if (refused) {
      ++report_.tune_refusals;
      report_.tune_problem = protocol_->Problem();
    }
    report_.tunes_done = number;
  }
  if (!protocol_->ReadFrequency(hz)) return Lose(now_ms, protocol_->Problem());
  report_.link = RigReport::Link::connected;
  report_.problem.clear();
  report_.hz = hz;
  mailbox_.Publish(report_);
  return timing_.poll_ms;
}

int RigPoller::Lose(std::int64_t now_ms, const std::string& problem) {
  report_.problem = problem;  // copied before the protocol goes
  mailbox_.SetActive(nullptr);
  protocol_.reset();
  connection_.reset();
  report_.link = RigReport::Link::lost;
  report_.hz = 0;
  std::uint64_t hz = 0, number = 0;
  if (mailbox_.TakeTune(hz, number)) report_.tunes_done = number;
  mailbox_.Publish(report_);
  retry_at_ = now_ms + timing_.retry_ms;
  return timing_.retry_ms;
}

struct RigLink::Shared {
  std::shared_ptr<RigMailbox> mailbox;
  RigPoller poller;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::thread thread;
};

RigLink::RigLink(RigAddress address, RigPoller::ConnectionMaker make, std::shared_ptr<RigMailbox> mailbox,
                 RigTiming timing)
    : shared_(new Shared{mailbox, RigPoller(std::move(address), std::move(make), *mailbox, timing), {}, {}, false,
                         {}}) {
  shared_->thread = std::thread([shared = shared_] {
    while (!shared->mailbox->Stopped()) {
      const int wait_ms = shared->poller.Step(NowMs());
      if (!shared->mailbox->Wait(wait_ms)) break;
    }
    std::lock_guard lock(shared->mutex);
    shared->done = true;
    shared->ended.notify_all();
  });
}

void RigLink::Stop() {
  if (!shared_ || !shared_->thread.joinable()) return;
  shared_->mailbox->Stop();
  std::unique_lock lock(shared_->mutex);
  const bool ended = shared_->ended.wait_for(lock, std::chrono::milliseconds(500), [&] { return shared_->done; });
  lock.unlock();
  if (ended) {
    shared_->thread.join();
  } else {
    shared_->thread.detach();
  }
}

RigLink::~RigLink() { Stop(); }

}  // namespace zk
