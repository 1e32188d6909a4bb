// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PRINTLOG: the dialog for the rig description and the page length, then the
// print-out written to NAME.FIL.
#include <string_view>

#include "common/popups.h"
#include "logger/rules/report_print.h"
#include "platform/core/console.h"

namespace zk {

// The dialog; it cannot be cancelled and asks again until the lines per page are 30..70.
RigDescription AskRigDescription(Console& console, PopupStack& popups);
void PrintLog(Console& console, PopupStack& popups, const PrintoutSource& source, std::string_view contest_name);

}  // namespace zk
