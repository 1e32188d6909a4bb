// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/scp/scp_file.h"

#include "platform/linux/files.h"

namespace zk {

void LoadScp(ScpState& scp, const char* path_setting) {
  std::optional<FileHead> head;
  if (path_setting && *path_setting) {
    head = ReadFileHead(path_setting, scp_max_file_bytes);
    if (!head) scp.setting_problem = "ZK_SCP=" + std::string(path_setting) + ": no such file";
  } else if (const std::optional<std::string> found = FindFile(scp_file_name)) {
    head = ReadFileHead(*found, scp_max_file_bytes);
  }
  if (head) SetScpList(scp, head->bytes, head->cut);
}

void SetScpList(ScpState& scp, std::string_view bytes, bool cut) {
  // The last line of a file read only in part is not whole.
  if (cut) bytes = bytes.substr(0, bytes.find_last_of("\r\n") + 1);
  ScpList list = ParseScpList(bytes);
  if (cut && list.damage == ScpDamage::none) list.damage = ScpDamage::too_big;
  scp.index = ScpIndex(list.Calls());
  scp.on = scp.Loaded();
  scp.notice = list.damage == ScpDamage::none ? "" : ScpDamageNotice(scp.index.size());
}

std::string ScpDamageNotice(std::size_t calls) {
  return "SCP file damaged: " + std::to_string(calls) + " calls read";
}

}  // namespace zk
