// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Real nats-server processes for the tests of the shared log: one node, or a
// three-node JetStream cluster with routes, each on free loopback ports with
// a scratch store that goes when the test ends. A node can be killed and
// started again on the same ports and store.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zk::testing {

inline std::string NatsServerProgram() {
  for (const char* dir : {"/usr/sbin", "/usr/bin", "/usr/local/bin", "/usr/local/sbin"}) {
    const std::string path = std::string(dir) + "/nats-server";
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

// A port no one listens on now (the kernel's choice for port 0).
inline int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
    port = ntohs(a.sin_port);
  if (fd >= 0) ::close(fd);
  if (port == 0) throw std::runtime_error("no free loopback port");
  return port;
}

inline bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  if (fd >= 0) ::close(fd);
  return ok;
}

// One nats-server process with its configuration file and store.
class NatsNode {
 public:
  NatsNode(std::filesystem::path dir, std::string config) : dir_(std::move(dir)), config_(std::move(config)) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "server.conf") << config_;
  }
  ~NatsNode() { Kill(); }
  NatsNode(const NatsNode&) = delete;
  NatsNode& operator=(const NatsNode&) = delete;

  // Starts the server (environment settings "NAME=VALUE" added) and waits
  // until it says it is ready and its client port answers (a port that
  // answers alone may be another program's).
  void Start(int client_port, const std::vector<std::string>& environment = {}) {
    port_ = client_port;
    const std::size_t log_before = Log().size();
    const std::string program = NatsServerProgram();
    if (program.empty()) throw std::runtime_error("nats-server is not installed (Debian package nats-server)");
    const std::string conf = (dir_ / "server.conf").string(), log = (dir_ / "server.log").string();
    pid_ = ::fork();
    if (pid_ == 0) {
      for (const std::string& e : environment) ::putenv(const_cast<char*>(e.c_str()));
      if (::chdir(dir_.c_str()) != 0) ::_exit(126);
      std::FILE* out = std::freopen(log.c_str(), "a", stderr);
      if (out == nullptr) ::_exit(126);
      ::dup2(::fileno(stderr), STDOUT_FILENO);
      // ZK_NATS_TRACE=1 has every protocol line logged, to see what a client asks for.
      if (std::getenv("ZK_NATS_TRACE")) ::execl(program.c_str(), "nats-server", "-c", conf.c_str(), "-V", static_cast<char*>(nullptr));
      ::execl(program.c_str(), "nats-server", "-c", conf.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 400; ++i) {
      if (Log().find("Server is ready", log_before) != std::string::npos && Accepts(port_)) return;
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        throw std::runtime_error("nats-server ended at start: " + Log());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    throw std::runtime_error("nats-server did not answer on port " + std::to_string(port_));
  }
  // Ends the process at once, as a crash would.
  void Kill() { End(SIGKILL); }
  void Stop() { End(SIGTERM); }
  bool Running() const { return pid_ > 0; }
  int Port() const { return port_; }
  std::string Url() const { return "nats://127.0.0.1:" + std::to_string(port_); }
  std::string Log() const {
    std::ifstream in(dir_ / "server.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  void End(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  std::filesystem::path dir_;
  std::string config_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// One node, or three with routes to each other, in a scratch folder.
class NatsServers {
 public:
  // extra: configuration added to each node's (accounts, users).
  explicit NatsServers(int nodes = 1, const std::string& extra = "", const std::vector<std::string>& environment = {}) {
    std::string templ = (std::filesystem::temp_directory_path() / "zk_nats_XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("no scratch folder for nats-server");
    root_ = templ;
    std::vector<int> client_ports, route_ports;
    for (int i = 0; i < nodes; ++i) {
      client_ports.push_back(FreeLoopbackPort());
      route_ports.push_back(FreeLoopbackPort());
    }
    for (int i = 0; i < nodes; ++i) {
      const std::string name = "n" + std::to_string(i + 1);
      std::string config = "server_name: " + name + "\nlisten: 127.0.0.1:" + std::to_string(client_ports[i]) +
                           "\njetstream { store_dir: \"" + (root_ / name / "store").string() + "\" }\n";
      if (nodes > 1) {
        config += "cluster {\n  name: zkv\n  listen: 127.0.0.1:" + std::to_string(route_ports[i]) + "\n  routes: [";
        for (int j = 0; j < nodes; ++j)
          if (j != i) config += std::string(config.back() == '[' ? " " : ", ") + "nats://127.0.0.1:" + std::to_string(route_ports[j]);
        config += " ]\n}\n";
      }
      nodes_.push_back(std::make_unique<NatsNode>(root_ / name, config + extra));
    }
    for (int i = 0; i < nodes; ++i) nodes_[i]->Start(client_ports[i], environment);
    environment_ = environment;
  }
  ~NatsServers() {
    nodes_.clear();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  NatsServers(const NatsServers&) = delete;
  NatsServers& operator=(const NatsServers&) = delete;

  NatsNode& Node(int i) { return *nodes_.at(static_cast<std::size_t>(i)); }
  // Starts a killed node again on its ports and store.
  void Restart(int i) { Node(i).Start(Node(i).Port(), environment_); }
  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (const auto& n : nodes_) urls.push_back(n->Url());
    return urls;
  }
  std::string UrlList() const {
    std::string list;
    for (const std::string& u : Urls()) list += (list.empty() ? "" : ",") + u;
    return list;
  }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::vector<std::unique_ptr<NatsNode>> nodes_;
  std::vector<std::string> environment_;
};

}  // namespace zk::testing
