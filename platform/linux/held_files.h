// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files kept to one program for its whole run, whatever name they are
// reached by: a symbolic link, a hard link, another folder. Each is locked
// (flock) on the file itself, so that a second logger writing the same file
// by another path is refused as one in the same folder is. A file that does
// not exist yet is locked as this program creates it, and a file that a save
// replaces (files.h) passes its lock to the new file before the new file
// takes the name. The kernel lets go of every lock however the program ends.
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// Takes the files of these names in the current folder (found without regard
// to case), in place of any taken before. Empty when they are taken; else
// nothing is taken and the text is the one line to show: it names the file
// and the program that holds it (its process id and folder, where they can
// be read).
std::string HoldFiles(const std::vector<std::string>& names);
// Lets go of every file taken.
void ReleaseHeldFiles();

// For the writers of files.cpp. A file just opened for writing at path under
// a held name is locked if it is not yet; another holder makes that fatal
// before anything is written.
void HoldCreatedFile(std::string_view name, const std::string& path, int fd);
// A replacement at temp_path, about to be renamed over the held file of that
// name, is locked first: the descriptor that holds it, -1 when the name is
// not held. After the rename ReplacementInPlace keeps it and lets go of the
// old file.
int HoldReplacement(std::string_view name, const std::string& temp_path);
void ReplacementInPlace(std::string_view name, int held_fd);

}  // namespace zk
