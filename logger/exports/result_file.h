// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result file (.RES) for the contest's evaluation: one fixed-layout line
// per contact.
#include <string>
#include <string_view>

#include "logger/log/qso_log.h"

namespace zk {

// One line per logged contact that counts (cancelled ones are left out),
// numbered with its contact number.
std::string ResultFileText(const QsoLog& log);
// Replaces the contest's file as a whole.
void WriteResultFile(const QsoLog& log, std::string_view contest_name);

}  // namespace zk
