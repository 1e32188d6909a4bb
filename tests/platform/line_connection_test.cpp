// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/line_connection.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace zk {
namespace {

using Clock = std::chrono::steady_clock;

// A loopback server on a free port; serve runs on its own thread with the
// accepted connection's descriptor (closed when serve returns).
class LoopbackServer {
 public:
  explicit LoopbackServer(std::function<void(int)> serve) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    EXPECT_EQ(::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), size), 0);
    EXPECT_EQ(::listen(listen_fd_, 4), 0);
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this, serve] {
      const int fd = ::accept(listen_fd_, nullptr, nullptr);
      if (fd < 0) return;
      serve(fd);
      ::close(fd);
    });
  }
  ~LoopbackServer() {
    ::shutdown(listen_fd_, SHUT_RDWR);
    thread_.join();
    ::close(listen_fd_);
  }
  int Port() const { return port_; }

 private:
  int listen_fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

void Send(int fd, std::string_view bytes) { ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size())); }

std::string ReadSome(int fd) {
  char buf[256];
  const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// A free port nobody listens on.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), size);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
  ::close(fd);
  return ntohs(a.sin_port);
}

TEST(LineConnection, LinesBothWays) {
  std::string received;
  {
    LoopbackServer server([&](int fd) {
      received = ReadSome(fd);
      Send(fd, "14025000\r\nRPRT 0\n");  // two lines in one piece, one ending in CR LF
      ReadSome(fd);
    });
    auto c = MakeTcpConnection();
    ASSERT_TRUE(c->Connect("127.0.0.1", server.Port(), 1000)) << c->Problem();
    ASSERT_TRUE(c->SendLine("f", 1000));
    std::string line;
    ASSERT_TRUE(c->ReadLine(line, 1000)) << c->Problem();
    EXPECT_EQ(line, "14025000");
    ASSERT_TRUE(c->ReadLine(line, 1000)) << c->Problem();
    EXPECT_EQ(line, "RPRT 0");
  }
  EXPECT_EQ(received, "f\n");
}

TEST(LineConnection, FaultsEndInTimeWithAReason) {
  struct Case {
    const char* name;
    std::function<void(int)> serve;
    const char* problem;
  } cases[] = {
      {"hangs", [](int fd) { ReadSome(fd); ReadSome(fd); }, "gives no answer"},
      {"goes away", [](int fd) { ReadSome(fd); }, "closed the connection"},
      {"endless line", [](int fd) { ReadSome(fd); Send(fd, std::string(300, '1')); ReadSome(fd); },
       "answered a line too long"},
      {"part of a line, then silence", [](int fd) { ReadSome(fd); Send(fd, "1402"); ReadSome(fd); },
       "gives no answer"},
  };
  for (Case& c : cases) {
    LoopbackServer server(c.serve);
    auto connection = MakeTcpConnection();
    ASSERT_TRUE(connection->Connect("127.0.0.1", server.Port(), 1000)) << c.name;
    ASSERT_TRUE(connection->SendLine("f", 1000)) << c.name;
    std::string line;
    const auto start = Clock::now();
    EXPECT_FALSE(connection->ReadLine(line, 150)) << c.name;
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000)) << c.name;
    EXPECT_EQ(connection->Problem(), c.problem) << c.name;
    connection->Interrupt();  // lets the server's second read end with the socket
    connection.reset();
  }
}

TEST(LineConnection, RefusedAndUnknown) {
  auto c = MakeTcpConnection();
  EXPECT_FALSE(c->Connect("127.0.0.1", ClosedPort(), 1000));
  EXPECT_EQ(c->Problem(), "cannot connect (Connection refused)");
  EXPECT_FALSE(c->SendLine("f", 100));
  EXPECT_EQ(c->Problem(), "not connected");
  EXPECT_FALSE(c->Connect("no-such-host.invalid", 4532, 1000));
  EXPECT_EQ(c->Problem().rfind("unknown host", 0), 0u) << c->Problem();
}

TEST(LineConnection, SendingToAClosedPeerIsAFailureNotASignal) {
  LoopbackServer server([](int) {});
  auto c = MakeTcpConnection();
  ASSERT_TRUE(c->Connect("127.0.0.1", server.Port(), 1000));
  std::string line;
  EXPECT_FALSE(c->ReadLine(line, 1000));  // the server has closed
  // Without MSG_NOSIGNAL one of these would raise SIGPIPE and end the test program.
  bool failed = false;
  for (int i = 0; i < 20 && !failed; ++i) failed = !c->SendLine("f", 100);
  EXPECT_TRUE(failed);
  EXPECT_NE(c->Problem().find("cannot send"), std::string::npos) << c->Problem();
}

TEST(LineConnection, InterruptEndsAWaitAtOnce) {
  LoopbackServer server([](int fd) { ReadSome(fd); });
  auto c = MakeTcpConnection();
  ASSERT_TRUE(c->Connect("127.0.0.1", server.Port(), 1000));
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    c->Interrupt();
  });
  const auto start = Clock::now();
  std::string line;
  EXPECT_FALSE(c->ReadLine(line, 5000));
  stopper.join();
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
  EXPECT_EQ(c->Problem(), "stopped");
  c.reset();
}

}  // namespace
}  // namespace zk
