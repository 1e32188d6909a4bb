// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A connection to a server that speaks in lines of text (rigctld). Every wait
// is bounded by a timeout and can be cut short from another thread; a server
// that goes away is a failure with a reason, never a signal that ends the
// program. Failure is a value: false, and Problem() says why.
#include <memory>
#include <string>
#include <string_view>

namespace zk {

class LineConnection {
 public:
  virtual ~LineConnection() = default;
  // Connects to host (a name or a numeric address) and port.
  virtual bool Connect(const std::string& host, int port, int timeout_ms) = 0;
  // Sends the line and a newline.
  virtual bool SendLine(std::string_view line, int timeout_ms) = 0;
  // The next line without its newline (a carriage return before it is dropped).
  virtual bool ReadLine(std::string& line, int timeout_ms) = 0;
  // Safe from any thread: every wait from now on ends at once, and fails.
  virtual void Interrupt() = 0;
  const std::string& Problem() const { return problem_; }

 protected:
  std::string problem_;
};

// Lines longer than this are no answer of the protocol: the read fails.
constexpr std::size_t max_line_length = 256;

// A TCP connection; nothing is opened before Connect.
std::unique_ptr<LineConnection> MakeTcpConnection();

}  // namespace zk
