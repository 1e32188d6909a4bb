#pragma once
// The two exports of the log: the result file (.RES) for the contest's
// evaluation and an ADIF file (.ADI) for other logging programs.
#include <string>
#include <string_view>

#include "logger/contest/qso_log.h"
#include "platform/core/clock.h"

namespace zk {

// One line per logged contact, cancelled ones included.
std::string ResultFileText(const QsoLog& log);
// The header line, then two lines per logged contact.
std::string AdifText(const QsoLog& log, std::string_view own_call, const DateTime& today);

// "YYYYMMDD" from a stored "DDMMYY"; years above 90 are of the 1900s.
std::string AdifDate(std::string_view ddmmyy);
// "160" gives "160m", every other band its first two characters and 'm'.
std::string AdifBand(std::string_view band);

// Each replaces the contest's file as a whole.
void WriteResultFile(const QsoLog& log, std::string_view contest_name);
void ExportAdif(const QsoLog& log, std::string_view own_call, std::string_view contest_name,
                const DateTime& today);

}  // namespace zk
