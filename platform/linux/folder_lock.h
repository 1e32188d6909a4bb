// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One logger per contest folder: an exclusive flock on a lock file of the
// folder, held for the whole run. The kernel lets go of it however the
// process ends (a crash or kill -9 included), so a file left behind locks
// nothing. The holder's process id stands in the file, for the refusal of
// the next logger.
#include <memory>
#include <string>

namespace zk {

class FolderLock {
 public:
  // Takes the lock of the current folder, writing nothing when it is taken.
  // Null when it cannot: refusal is then the one line to show, naming the
  // folder and the holder's process id (where it can be read), or the
  // run-time error report when the lock file cannot be made.
  static std::unique_ptr<FolderLock> Take(std::string& refusal);
  // Removes the lock file and lets go of the lock; an ending through the
  // fatal path or a crash does the same.
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd);
  void Release();

  int fd_;
  int exit_hook_ = 0;
};

}  // namespace zk
