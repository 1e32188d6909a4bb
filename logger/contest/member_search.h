// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search window of the member database (Alt-D).
#include "common/popups.h"
#include "logger/rules/member_db.h"
#include "platform/core/console.h"

namespace zk {

// Asks for a text and lists every entry that contains it, 22 lines a page.
void SearchMemberDb(Console& console, PopupStack& popups, const MemberDb& db);

}  // namespace zk
