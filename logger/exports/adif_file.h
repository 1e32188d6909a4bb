#pragma once
// The ADIF export (.ADI) of the log, for other logging programs.
#include <string>
#include <string_view>

#include "logger/contest/qso_log.h"
#include "platform/core/clock.h"

namespace zk {

// The header line, then two lines per logged contact that counts.
std::string AdifText(const QsoLog& log, std::string_view own_call, const DateTime& today);

// "YYYYMMDD" from a stored "DDMMYY"; years above 90 are of the 1900s.
std::string AdifDate(std::string_view ddmmyy);
// "160" gives "160m", every other band its first two characters and 'm'.
std::string AdifBand(std::string_view band);

// Replaces the contest's file as a whole.
void ExportAdif(const QsoLog& log, std::string_view own_call, std::string_view contest_name,
                const DateTime& today);

}  // namespace zk
