#pragma once
// The translation call: every user-visible text passes through
// TranslateUiText, which looks it up in the loaded gettext catalogue and
// turns the escapes "\n" and "\t" into line breaks and tabs.

#include <string>
#include <string_view>

namespace vrk::runtime {

// Returns the translation of "text" (UTF-8) in the current interface
// language, or "text" itself when no catalogue holds it, with the escape
// sequences "\n" and "\t" replaced by line breaks and tabs.
std::string TranslateUiText(std::string_view text);

}  // namespace vrk::runtime
