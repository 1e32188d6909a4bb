// SPDX-License-Identifier: GPL-3.0-or-later
// A loopback port that relays every connection to another one, for the
// end-to-end tests of the shared log: ending it cuts one computer off its
// server while the others keep theirs; started again on the same port, the
// computer is back.
//
//   tcp_relay LISTEN_PORT TARGET_PORT
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/support/tcp_relay.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tcp_relay LISTEN_PORT TARGET_PORT\n");
    return 2;
  }
  ::signal(SIGPIPE, SIG_IGN);
  try {
    zk::testing::TcpRelay relay(std::atoi(argv[2]), std::atoi(argv[1]));
    for (;;) ::pause();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tcp_relay: %s\n", e.what());
    return 1;
  }
}
