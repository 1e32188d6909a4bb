// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/line_connection.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace zk {
namespace {

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class TcpConnection : public LineConnection {
 public:
  TcpConnection() : cancel_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~TcpConnection() override {
    if (fd_ >= 0) ::close(fd_);
    if (cancel_fd_ >= 0) ::close(cancel_fd_);
  }
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  bool Connect(const std::string& host, int port, int timeout_ms) override {
    if (cancel_fd_ < 0) return Fail("no event descriptor", errno);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int gai = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (gai != 0) {
      problem_ = std::string("unknown host (") + ::gai_strerror(gai) + ")";
      return false;
    }
    const std::int64_t deadline = NowMs() + timeout_ms;
    bool connected = false;
    for (addrinfo* a = found; a != nullptr && !connected; a = a->ai_next) connected = ConnectTo(*a, deadline);
    ::freeaddrinfo(found);
    if (!connected) {
      ::close(fd_);
      fd_ = -1;
      return false;
    }
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return true;
  }

  bool SendLine(std::string_view line, int timeout_ms) override {
    if (fd_ < 0) return Fail("not connected", 0);
    const std::string bytes = std::string(line) + "\n";
    const std::int64_t deadline = NowMs() + timeout_ms;
    std::size_t done = 0;
    while (done < bytes.size()) {
      if (!WaitFor(POLLOUT, deadline, "no room to send")) return false;
      // MSG_NOSIGNAL: a closed peer gives EPIPE here instead of SIGPIPE.
      const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      if (n < 0) return Fail("cannot send", errno);
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  bool ReadLine(std::string& line, int timeout_ms) override {
    if (fd_ < 0) return Fail("not connected", 0);
    const std::int64_t deadline = NowMs() + timeout_ms;
    for (;;) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > max_line_length) return Fail("answered a line too long", 0);
        return true;
      }
      if (buffer_.size() > max_line_length) return Fail("answered a line too long", 0);
      if (!WaitFor(POLLIN, deadline, "gives no answer")) return false;
      char chunk[512];
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      if (n < 0) return Fail("cannot read", errno);
      if (n == 0) return Fail("closed the connection", 0);
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  void Interrupt() override {
    const std::uint64_t one = 1;
    if (cancel_fd_ >= 0 && ::write(cancel_fd_, &one, sizeof one) < 0) {
      // A full counter is still readable: the waits end all the same.
    }
  }

 private:
  bool Fail(std::string what, int error) {
    problem_ = error != 0 ? what + " (" + std::strerror(error) + ")" : what;
    return false;
  }

  // Waits until the socket is ready for events, the deadline passes (false,
  // with the reason given) or Interrupt is called (false).
  bool WaitFor(short events, std::int64_t deadline, const char* late) {
    for (;;) {
      const std::int64_t left = deadline - NowMs();
      if (left <= 0) return Fail(late, 0);
      pollfd fds[2] = {{fd_, events, 0}, {cancel_fd_, POLLIN, 0}};
      const int n = ::poll(fds, 2, static_cast<int>(left));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Fail("cannot wait", errno);
      if (fds[1].revents != 0) return Fail("stopped", 0);
      if (n > 0) return true;
    }
  }

  bool ConnectTo(const addrinfo& a, std::int64_t deadline) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (fd_ < 0) return Fail("cannot open a socket", errno);
    if (::connect(fd_, a.ai_addr, a.ai_addrlen) == 0) return true;
    if (errno != EINPROGRESS) return Fail("cannot connect", errno);
    if (!WaitFor(POLLOUT, deadline, "cannot connect (no answer)")) return false;
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return Fail("cannot connect", errno);
    if (error != 0) return Fail("cannot connect", error);
    return true;
  }

  int fd_ = -1;
  int cancel_fd_ = -1;
  std::string buffer_;
};

}  // namespace

std::unique_ptr<LineConnection> MakeTcpConnection() { return std::make_unique<TcpConnection>(); }

}  // namespace zk
