#pragma once
// The translation call: every user-visible text passes through
// TranslateUiText, which looks it up in the installed gettext catalogue
// (when translation is active) and turns the escapes "\n" and "\t" into
// line breaks and tabs.
//
// Catalogues are GNU ".mo" files read by our own reader (runtime/
// mo_catalogue.h), so the system's locales play no part. The set-up at
// start-up decides whether translation is active and which language's
// catalogue is installed; until then texts stay English. The set-up runs on
// the main thread before other threads start; TranslateUiText may then be
// called from any thread.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/mo_catalogue.h"

namespace vrk::runtime {

// Returns the translation of "text" (UTF-8) when translation is active and
// the catalogue holds it, else "text" itself (an empty text stays empty);
// then every backslash followed by a lower-case "n" becomes a line break and
// every backslash followed by a lower-case "t" a tab. Catalogue keys hold
// the escapes unexpanded, as the source texts do.
std::string TranslateUiText(std::string_view text);

// Whether texts are looked up at all (false until a language is set up).
bool TranslationActive();
void SetTranslationActive(bool active);

// Installs "catalogue" as the one TranslateUiText reads (null removes it).
void InstallTranslationCatalogue(std::shared_ptr<const TMoCatalogue> catalogue);

// The catalogue file of a language: "<directory>/<language>/LC_MESSAGES/default.mo"
// (the text domain is "default").
std::filesystem::path TranslationCatalogueFile(const std::filesystem::path& directory, std::string_view language);

// Installs the catalogue of "language" from "directory" and activates
// translation. Returns false, changing nothing, when there is no such file;
// raises ETranslationError when the file is damaged.
bool LoadTranslationLanguage(const std::filesystem::path& directory, std::string_view language);

}  // namespace vrk::runtime
