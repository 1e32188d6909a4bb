// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A loopback port that relays every connection to another port, and can be
// cut (its connections closed, the port refusing) and put back, so one
// computer loses its server while the others keep theirs.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zk::testing {

class TcpRelay {
 public:
  // On a free port, or on the one given.
  explicit TcpRelay(int target_port, int port = 0) : target_(target_port) { Open(port); }
  ~TcpRelay() { Cut(); }
  TcpRelay(const TcpRelay&) = delete;
  TcpRelay& operator=(const TcpRelay&) = delete;

  int Port() const { return port_; }
  std::string Url() const { return "nats://127.0.0.1:" + std::to_string(port_); }

  // Closes the port and every relayed connection.
  void Cut() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
    for (int fd : fds_) ::close(fd);
    fds_.clear();
    if (listen_fd_ >= 0) ::close(listen_fd_);
    listen_fd_ = -1;
  }
  // Opens the same port again.
  void Restore() { Open(port_); }

 private:
  static sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    return a;
  }

  void Open(int port) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a = Loopback(port);
    socklen_t size = sizeof a;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_fd_, 16) != 0 ||
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
      throw std::runtime_error("relay port not opened");
    port_ = ntohs(a.sin_port);
    running_ = true;
    thread_ = std::thread([this] { Run(); });
  }

  // Pairs of descriptors in fds_: client, server, client, server, ...
  void Run() {
    char buffer[65536];
    while (running_) {
      std::vector<pollfd> polled{{listen_fd_, POLLIN, 0}};
      for (int fd : fds_) polled.push_back({fd, POLLIN, 0});
      if (::poll(polled.data(), polled.size(), 20) <= 0) continue;
      if (polled[0].revents & POLLIN) {
        const int client = ::accept(listen_fd_, nullptr, nullptr);
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Loopback(target_);
        if (client >= 0 && server >= 0 && ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
          fds_.push_back(client);
          fds_.push_back(server);
        } else {
          if (client >= 0) ::close(client);
          if (server >= 0) ::close(server);
        }
        continue;
      }
      for (std::size_t i = 1; i < polled.size(); ++i) {
        if (!(polled[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const std::size_t k = i - 1, other = k ^ 1;
        const ssize_t got = ::read(fds_[k], buffer, sizeof buffer);
        if (got <= 0 || ::send(fds_[other], buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL) != got) {
          ::close(fds_[k & ~std::size_t{1}]);
          ::close(fds_[k | 1]);
          fds_.erase(fds_.begin() + static_cast<std::ptrdiff_t>(k & ~std::size_t{1}),
                     fds_.begin() + static_cast<std::ptrdiff_t>((k & ~std::size_t{1}) + 2));
          break;
        }
      }
    }
  }

  int target_;
  int port_ = 0;
  int listen_fd_ = -1;
  std::atomic<bool> running_{false};
  std::thread thread_;
  std::vector<int> fds_;
};

}  // namespace zk::testing
