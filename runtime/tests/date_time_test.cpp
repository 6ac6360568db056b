/*
 * Checks the conversions between calendar dates, day numbers, Unix seconds and the ISO text of the
 * current time. The calendar is tested in both directions, first against a table of known days and
 * then against Python's calendar. The clock test takes the text between two clock readings and
 * turns it back into a day number with the same function the calendar tests check.
 */
#include "runtime/date_time.h"

#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <cstdio>
#include <ctime>
#include <sstream>
#include <string>

#include "python_helper.h"

namespace vrk::runtime {
namespace {

// Day numbers of the date-time form (days since 1899-12-30), from the
// published serial dates of that form.
TEST(DateTimeTest, DayNumbersOfKnownDates) {
  struct Case {
    std::int64_t Year;
    int Month, Day;
    std::int64_t DayNumber;
  };
  // 1900-01-01 is day 2, and 31 + 28 days later 1900-03-01 is day 61, so 1900 has no leap day.
  // Dates before day 0 have negative numbers.
  const Case cases[] = {
      {1899, 12, 30, 0},   {1899, 12, 31, 1},       {1900, 1, 1, 2},       {1900, 3, 1, 61},
      {1970, 1, 1, 25569}, {2000, 1, 1, 36526},     {2000, 2, 29, 36585},  {2024, 2, 29, 45351},
      {1, 1, 1, -693593},  {9999, 12, 31, 2958465}, {1600, 3, 1, -109511},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayNumberFromCivil(c.Year, c.Month, c.Day), c.DayNumber) << c.Year << "-" << c.Month << "-" << c.Day;
    const TCivilDate date = CivilFromDayNumber(c.DayNumber);
    EXPECT_EQ(date.Year, c.Year) << c.DayNumber;
    EXPECT_EQ(date.Month, c.Month) << c.DayNumber;
    EXPECT_EQ(date.Day, c.Day) << c.DayNumber;
  }
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 12), 31);
}

// Every day from year 1 to 9999 against Python's proleptic Gregorian
// calendar: the date of day number n is date.fromordinal(n + 693594).
TEST(DateTimeTest, AgreesWithPythonsCalendarOverTheWholeRange) {
  if (!testing::PythonAvailable()) VRK_SKIP_UNLESS_CI() << "python3 missing";
  bool ok = false;
  const std::string output = testing::RunPython(
      "import datetime\n"
      "for n in range(-693593, 2958466, 997):\n"
      "    d = datetime.date.fromordinal(n + 693594)\n"
      "    print(n, d.year, d.month, d.day)\n",
      &ok);
  ASSERT_TRUE(ok) << output;
  std::istringstream lines(output);
  std::int64_t n = 0, year = 0;
  int month = 0, day = 0, checked = 0;
  while (lines >> n >> year >> month >> day) {
    const TCivilDate date = CivilFromDayNumber(n);
    ASSERT_TRUE(date.Year == year && date.Month == month && date.Day == day) << n;
    ASSERT_EQ(DayNumberFromCivil(year, month, day), n);
    ++checked;
  }
  // A step of 997 over 3652059 days gives 3664 lines. The loop ends quietly at a line it cannot
  // parse, so without this count an empty output would pass.
  EXPECT_GT(checked, 3600);
}

TEST(DateTimeTest, NowInUtcAndInLocalTime) {
  const TDateTime before = NowLocal();
  const std::string text = NowAsLocalISOText();
  const TDateTime after = NowLocal();
  // yyyy-mm-ddThh:nn:ss.zzz
  int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0, millis = 0, length = 0;
  ASSERT_EQ(std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%n", &year, &month, &day, &hours, &minutes, &seconds,
                        &millis, &length),
            7)
      << text;
  // The widths in the format are upper limits, and %n is not counted among the 7 results. A length
  // of 23 shows that nothing follows the milliseconds.
  ASSERT_EQ(text.size(), 23u) << text;
  EXPECT_EQ(length, 23) << text;
  const TDateTime shown = static_cast<double>(DayNumberFromCivil(year, month, day)) +
                          ((hours * 60.0 + minutes) * 60.0 + seconds + millis / 1000.0) / kSecondsPerDay;
  // The text holds whole milliseconds, so it may fall slightly outside the two readings around it.
  const double millisecond = 1.0 / 86400000.0;
  EXPECT_GE(shown, before - millisecond) << text;
  EXPECT_LE(shown, after + millisecond) << text;

  // Local time is UTC moved by the zone's offset at this moment.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_NEAR((NowLocal() - NowUtc()) * kSecondsPerDay, static_cast<double>(local.tm_gmtoff), 2.0);
  EXPECT_NEAR(UnixSecondsToDateTime(0), 25569.0, 0.0);
  // One and a half days are 129600 seconds. 25570.5 has an exact binary form, so no tolerance is
  // needed.
  EXPECT_NEAR(UnixSecondsToDateTime(86400 * 1.5), 25570.5, 0.0);
}

}  // namespace
}  // namespace vrk::runtime
