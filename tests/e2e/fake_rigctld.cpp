// SPDX-License-Identifier: GPL-3.0-or-later
// A test-only stand-in for a broken rigctld on a loopback port: "hang"
// accepts every connection and never answers, "garbage" answers every line
// with a line that is no answer of the protocol. It writes the port it got
// to the file named, then serves until it is killed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "hang") != 0 && std::strcmp(argv[1], "garbage") != 0)) {
    std::fprintf(stderr, "usage: fake_rigctld hang|garbage PORT_FILE\n");
    return 2;
  }
  const bool garbage = std::strcmp(argv[1], "garbage") == 0;
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&a), size) != 0 || ::listen(listener, 8) != 0) return 1;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size);
  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) return 1;
  std::fprintf(out, "%d\n", ntohs(a.sin_port));
  std::fclose(out);
  std::vector<pollfd> fds{{listener, POLLIN, 0}};
  for (;;) {
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents & POLLIN) {
      const int fd = ::accept(listener, nullptr, nullptr);
      if (fd >= 0) fds.push_back({fd, POLLIN, 0});
    }
    for (std::size_t i = 1; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[256];
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        ::close(fds[i].fd);
        fds.erase(fds.begin() + static_cast<long>(i--));
      } else if (garbage) {
        const char line[] = "Frequency: plenty\n";
        ::send(fds[i].fd, line, sizeof line - 1, MSG_NOSIGNAL);
      }
    }
  }
}
