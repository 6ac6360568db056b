#pragma once
// Date-times as day numbers: a TDateTime counts days since 1899-12-30 00:00,
// with the time of day as the fraction. Task infos, the date-time text of
// files and the stored date-time values all use this form; this is the one
// place that knows its epoch and the calendar arithmetic behind it
// (proleptic Gregorian calendar, no time zone inside the number).

#include <cstdint>
#include <string>

namespace vrk::runtime {

using TDateTime = double;

// The day number of 1970-01-01, the start of Unix time.
constexpr std::int64_t kUnixEpochDayNumber = 25569;
constexpr double kSecondsPerDay = 86400.0;

struct TCivilDate {
  std::int64_t Year = 0;
  int Month = 0;  // 1 to 12
  int Day = 0;    // 1 to 31
};

// The day number of a civil date; no range check (month 1 to 12 expected).
std::int64_t DayNumberFromCivil(std::int64_t year, int month, int day);
// The civil date of a day number; the inverse of DayNumberFromCivil.
TCivilDate CivilFromDayNumber(std::int64_t dayNumber);
bool IsLeapYear(std::int64_t year);
// 28 to 31; month 1 to 12.
int DaysInMonth(std::int64_t year, int month);

// Seconds since 1970-01-01 00:00 as a date-time.
TDateTime UnixSecondsToDateTime(double seconds);
// Now: the UTC clock, and the local wall clock (the local date and time
// read as if they were UTC), both to the millisecond at least.
TDateTime NowUtc();
TDateTime NowLocal();
// The local date and time now as "yyyy-mm-ddThh:nn:ss.zzz", the form in
// which files record when they were written.
std::string NowAsLocalISOText();

}  // namespace vrk::runtime
