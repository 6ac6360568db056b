#include "runtime/date_time.h"

#include <chrono>
#include <ctime>

#include "runtime/text_utils.h"

namespace vrk::runtime {

std::int64_t DayNumberFromCivil(std::int64_t year, int month, int day) {
  // Days from 1970-01-01 by the era arithmetic of 400-year cycles (146097
  // days each, starting on 0000-03-01, so the leap day ends a year).
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468 + kUnixEpochDayNumber;
}

TCivilDate CivilFromDayNumber(std::int64_t dayNumber) {
  const std::int64_t z = dayNumber - kUnixEpochDayNumber + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  TCivilDate date;
  date.Day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  date.Month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  date.Year = yearOfEra + era * 400 + (date.Month <= 2 ? 1 : 0);
  return date;
}

bool IsLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(std::int64_t year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

TDateTime UnixSecondsToDateTime(double seconds) {
  return seconds / kSecondsPerDay + static_cast<double>(kUnixEpochDayNumber);
}

TDateTime NowUtc() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return UnixSecondsToDateTime(std::chrono::duration<double>(sinceEpoch).count());
}

TDateTime NowLocal() {
  const auto now = std::chrono::system_clock::now();
  const std::int64_t millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Whole milliseconds: the text form shows no more, and so the text never
  // rounds up into the next second.
  return UnixSecondsToDateTime(static_cast<double>(seconds + local.tm_gmtoff) +
                               static_cast<double>(millis % 1000) / 1000.0);
}

std::string NowAsLocalISOText() { return DateTimeToISOText(NowLocal(), DotFormatSettings()); }

}  // namespace vrk::runtime
