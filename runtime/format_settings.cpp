#include "runtime/format_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <mutex>

#include "runtime/errors.h"

namespace vrk::runtime {

namespace {

TFormatSettings& UserSettingsSlot() {
  static TFormatSettings settings = [] {
    try {
      return FormatSettingsForLocale("");
    } catch (const ERuntimeError&) {
      return TFormatSettings{};  // an unusable environment locale: the C locale's dot
    }
  }();
  return settings;
}

}  // namespace

const TFormatSettings& DotFormatSettings() {
  static const TFormatSettings settings{".", ",", ":", "-"};
  return settings;
}

const TFormatSettings& UserFormatSettings() { return UserSettingsSlot(); }

void SetUserFormatSettings(const TFormatSettings& settings) { UserSettingsSlot() = settings; }

TFormatSettings FormatSettingsForLocale(std::string_view locale_name) {
  const std::string name(locale_name);
  locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) throw ERuntimeError("Locale \"" + name + "\" is not installed");
  TFormatSettings settings;
  const char* decimal = nl_langinfo_l(RADIXCHAR, locale);
  const char* thousands = nl_langinfo_l(THOUSEP, locale);
  settings.DecimalSeparator = decimal && *decimal ? decimal : ".";
  settings.ThousandSeparator = thousands ? thousands : "";
  // The time and date separators are taken from the locale's time and date
  // formats: the first character that is not part of a conversion.
  auto separator_of = [](const char* format, const char* fallback) -> std::string {
    if (!format) return fallback;
    std::string_view text(format);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '%') {
        ++i;
        continue;
      }
      return std::string(1, text[i]);
    }
    return fallback;
  };
  settings.TimeSeparator = separator_of(nl_langinfo_l(T_FMT, locale), ":");
  settings.DateSeparator = separator_of(nl_langinfo_l(D_FMT, locale), "-");
  freelocale(locale);
  return settings;
}

}  // namespace vrk::runtime
