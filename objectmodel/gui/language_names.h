#pragma once
// The two-letter language codes (ISO 639-1) with their English names, the
// codes tried when looking for interface-language catalogues.

#include <string>
#include <string_view>
#include <vector>

namespace vrk::objectmodel::gui {

struct TLanguageName {
  const char* Code;
  const char* Name;
};

const std::vector<TLanguageName>& IsoLanguageNames();

// The English name of a code ("ja" -> "Japanese"), empty when unknown.
std::string EnglishLanguageName(std::string_view code);

}  // namespace vrk::objectmodel::gui
