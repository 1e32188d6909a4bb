// SPDX-License-Identifier: GPL-3.0-or-later
#include "logger/contest/time_part.h"

#include <charconv>

#include "common/popups.h"
#include "logger/contest/entry_screen.h"
#include "logger/contest/form_field.h"
#include "logger/contest/logger_state.h"
#include "logger/log/text_lines.h"
#include "platform/linux/files.h"
#include "platform/linux/system_clock.h"

namespace zk {
namespace {

constexpr std::int64_t ms_per_day = 86400000;

std::string TwoDigits(int value) {
  std::string s = std::to_string(value % 100);
  return s.size() < 2 ? "0" + s : s;
}

// Characters from..from+1 (1-based) as a number; anything else counts as 0.
int PairValue(std::string_view text, std::size_t from) {
  if (text.size() < from + 1) return 0;
  const char a = text[from - 1], b = text[from];
  if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
  return (a - '0') * 10 + (b - '0');
}

int DaysInMonth(int year, int month) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// The part typed in the window: 1 or 2 (blanks around it allowed), else 0.
int PartValue(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return 0;
  return value == 1 || value == 2 ? value : 0;
}

}  // namespace

std::string UtcTimeText(Clock& clock) {
  const DateTime t = clock.Now();
  return TwoDigits(t.hour) + TwoDigits(t.minute);
}

std::string UtcDateText(Clock& clock) {
  const DateTime t = clock.Now();
  return TwoDigits(t.day) + TwoDigits(t.month) + TwoDigits(t.year);
}

std::string FormatClockOffset(std::int64_t offset_ms) { return std::to_string(offset_ms) + "\r\n"; }

std::optional<std::int64_t> ParseClockOffset(std::string_view text) {
  const std::vector<std::string> lines = TextLines(text);
  if (lines.empty()) return std::nullopt;
  std::string_view line = lines[0];
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (line.empty() || ec != std::errc{} || end != line.data() + line.size()) return std::nullopt;
  // More than a century either way is no clock correction.
  if (value > 100LL * 366 * ms_per_day || value < -100LL * 366 * ms_per_day) return std::nullopt;
  return value;
}

void RestoreClockOffset(Clock& clock) {
  const auto text = ReadFileIfExists(clock_offset_file_name, small_text_file_max_bytes);
  if (!text) return;
  if (const auto offset = ParseClockOffset(*text)) clock.SetNow(MsToDateTime(SystemUtcMs() + *offset));
}

void SaveClockOffset(Clock& clock) {
  ReplaceFile(clock_offset_file_name, FormatClockOffset(DateTimeToMs(clock.Now()) - SystemUtcMs()));
}

bool SetClockTime(Clock& clock, std::string_view hhmm) {
  const int hour = PairValue(hhmm, 1), minute = PairValue(hhmm, 3);
  if (hour > 23 || minute > 59) return false;
  DateTime t = clock.Now();
  t.hour = hour;
  t.minute = minute;
  t.second = 0;
  t.hundredths = 0;
  clock.SetNow(t);
  return true;
}

bool SetClockDate(Clock& clock, std::string_view ddmmyy) {
  const int day = PairValue(ddmmyy, 1), month = PairValue(ddmmyy, 3), yy = PairValue(ddmmyy, 5);
  const int year = yy > 50 ? yy + 1900 : yy + 2000;
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  DateTime t = clock.Now();
  if (t.year == year && t.month == month && t.day == day) return true;
  t.year = year;
  t.month = month;
  t.day = day;
  clock.SetNow(t);
  return true;
}

void TimeDatePartWindow(LoggerState& state) {
  CellScreen& screen = state.console.screen;
  Clock& clock = state.console.clock;
  bool form_changed = false;
  std::string time = UtcTimeText(clock), date = UtcDateText(clock);
  // A field sets the clock only when its text was changed: Enter on a time or
  // date shown before midnight would otherwise put the clock back a day.
  const std::string time_shown = time, date_shown = date;
  std::string part = std::to_string(state.log.current_part);
  screen.SetTextAttr(log_window_attr);
  state.popups.OpenPopup(46, 7, 72, 11, " GMT-DATE-PART ", 10, 11);
  screen.ClearWindow();
  screen.PutText(4, 1, "TIME  :  " + time, screen.TextAttr());
  screen.PutText(4, 2, "DATE  :  " + date, screen.TextAttr());
  screen.PutText(4, 3, "PART  :  " + part, screen.TextAttr());
  enum { time_field, date_field, part_field, closed } field = time_field;
  const std::int64_t offset_before = DateTimeToMs(clock.Now()) - SystemUtcMs();
  bool clock_set = false;
  while (field != closed) {
    if (field == time_field) {
      const int code = EditFormField(state.console, 13, 1, 5, time, form_changed);
      if (code == form_exit::enter) {
        if (time != time_shown) clock_set |= SetClockTime(clock, time);
        field = date_field;
      } else if (code == form_exit::up) {
        field = part_field;
      } else if (code == form_exit::esc) {
        field = closed;
      } else {
        field = date_field;
      }
    } else if (field == date_field) {
      const int code = EditFormField(state.console, 13, 2, 7, date, form_changed);
      if (code == form_exit::enter) {
        if (date != date_shown) clock_set |= SetClockDate(clock, date);
        field = part_field;
      } else if (code == form_exit::up) {
        field = time_field;
      } else if (code == form_exit::esc) {
        field = closed;
      } else {
        field = part_field;
      }
    } else {
      const int code = EditFormField(state.console, 13, 3, 2, part, form_changed);
      if (code == form_exit::enter) {
        if (const int value = PartValue(part)) {
          state.log.current_part = value;
          field = closed;
        }
      } else if (code == form_exit::up) {
        field = date_field;
      } else if (code == form_exit::down) {
        field = time_field;
      } else {
        field = closed;
      }
    }
  }
  state.popups.ClosePopup();
  // The offset outlives the run, as a set PC clock would; only a real change is stored.
  const std::int64_t offset_after = DateTimeToMs(clock.Now()) - SystemUtcMs();
  if (clock_set && (offset_after - offset_before > 999 || offset_before - offset_after > 999))
    SaveClockOffset(clock);
}

void EditContactTime(LoggerState& state, int n) {
  CellScreen& screen = state.console.screen;
  QsoRecord& r = state.log.Slot(n);
  bool changed = false;
  std::string time = r.time_on.str(), date = r.qso_date.str();
  screen.SetTextBackground(5);
  state.popups.OpenPopup(35, 10, 62, 13, " " + r.call.str() + " ", 10, 11);
  screen.ClearWindow();
  screen.PutText(2, 1, "TIME : " + time, screen.TextAttr());
  screen.PutText(2, 2, "DATE : " + date, screen.TextAttr());
  for (;;) {
    const int time_code = EditFormField(state.console, 9, 1, 5, time, changed);
    if (time_code == form_exit::esc) break;
    if (time_code == form_exit::enter) r.time_on = time.substr(0, std::min<std::size_t>(time.size(), 4));
    const int date_code = EditFormField(state.console, 9, 2, 7, date, changed);
    if (date_code == form_exit::enter) r.qso_date = date.substr(0, std::min<std::size_t>(date.size(), 6));
    if (date_code != form_exit::up && date_code != form_exit::down) break;
  }
  state.popups.ClosePopup();
}

void SetPart(LoggerState& state, int part) {
  QsoLog& log = state.log;
  if (log.IsNewContact()) {
    log.current_part = part;
  } else {
    log.Current().part = static_cast<std::uint8_t>(part);
  }
}

}  // namespace zk
