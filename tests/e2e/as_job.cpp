// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program as a job-control shell runs a job in the foreground: in a
// process group of its own that owns the terminal, with SIGTSTP, SIGTTIN and
// SIGTTOU at their default actions. Only then do these signals stop it: the
// kernel drops them for a process group no shell could continue, such as a
// program started by the plain shell of a tmux pane.
//   as_job PIDFILE PROGRAM [ARG...]
// Writes the program's process id to PIDFILE, waits until it has ended (a
// stop is no end) and ends with its exit code, or 128 + the signal that ended it.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <initializer_list>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: as_job PIDFILE PROGRAM [ARG...]\n");
    return 2;
  }
  std::signal(SIGTTOU, SIG_IGN);  // the terminal is handed over from a background group
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    for (int s : {SIGTSTP, SIGTTIN, SIGTTOU}) std::signal(s, SIG_DFL);
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  setpgid(child, child);  // here too: whichever of the two runs first
  if (std::FILE* pid_file = std::fopen(argv[1], "w")) {
    std::fprintf(pid_file, "%d\n", static_cast<int>(child));
    std::fclose(pid_file);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  tcsetpgrp(STDIN_FILENO, getpgrp());
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
