#pragma once
// Format settings: the separators used when numbers, dates and times are
// turned into text and back.
//
// Two records matter to the program. DotFormatSettings() is fixed (decimal
// point ".", thousands separator ",") and is used for every number in files,
// logs, scripts and other machine-readable text, whatever the user's locale.
// UserFormatSettings() follows the user's locale and is used only for
// numbers shown to the user.
//
// None of the program's conversions read the C library's global locale, so a
// GUI toolkit that calls setlocale() cannot change how files are written.

#include <string>
#include <string_view>

namespace vrk::runtime {

struct TFormatSettings {
  std::string DecimalSeparator = ".";
  std::string ThousandSeparator = ",";
  std::string TimeSeparator = ":";
  std::string DateSeparator = "-";
};

// The fixed settings for machine-readable text. Never changes; safe to read
// from any thread.
const TFormatSettings& DotFormatSettings();

// The user's locale settings, read on first use from the locale the
// environment names (LC_ALL, LC_NUMERIC, LC_TIME, LANG), without touching
// the C library's global locale. Read from any thread; changed only through
// SetUserFormatSettings, which must not run while other threads format.
const TFormatSettings& UserFormatSettings();
void SetUserFormatSettings(const TFormatSettings& settings);

// Settings of a named locale ("de_DE.UTF-8"); the empty name means the
// environment's locale. Raises ERuntimeError when the locale is not
// installed.
TFormatSettings FormatSettingsForLocale(std::string_view locale_name);

}  // namespace vrk::runtime
