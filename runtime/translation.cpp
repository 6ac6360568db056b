/*
 * Looks up interface texts in one process-wide catalogue and expands their escapes. The active
 * flag is an atomic read without the lock, while a reader-writer lock guards the catalogue
 * pointer, so several threads can translate at once and an install waits for them. Loading a
 * language installs the catalogue first and raises the flag afterwards.
 */
#include "runtime/translation.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace vrk::runtime {

namespace {

struct TTranslationState {
  std::atomic<bool> Active{false};
  std::shared_mutex Mutex;
  std::shared_ptr<const TMoCatalogue> Catalogue;
};

TTranslationState& State() {
  static TTranslationState state;
  return state;
}

// Works in a single pass, so a doubled backslash before "n" becomes one backslash and a line
// break. Other escapes and a final lone backslash are copied as they are.
std::string ExpandEscapes(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 't')) {
      result.push_back(text[i + 1] == 'n' ? '\n' : '\t');
      ++i;
    } else {
      result.push_back(text[i]);
    }
  }
  return result;
}

}  // namespace

std::string TranslateUiText(std::string_view text) {
  // In gettext catalogues the empty key holds the header entry, which must not appear as a text.
  if (text.empty()) return {};
  TTranslationState& state = State();
  if (state.Active.load(std::memory_order_acquire)) {
    // Held until the expanded copy is made, because the pointer from Find may not outlive the
    // catalogue.
    std::shared_lock lock(state.Mutex);
    if (state.Catalogue)
      if (const std::string* translation = state.Catalogue->Find(text)) return ExpandEscapes(*translation);
  }
  return ExpandEscapes(text);
}

bool TranslationActive() { return State().Active.load(std::memory_order_acquire); }

void SetTranslationActive(bool active) { State().Active.store(active, std::memory_order_release); }

void InstallTranslationCatalogue(std::shared_ptr<const TMoCatalogue> catalogue) {
  std::unique_lock lock(State().Mutex);
  State().Catalogue = std::move(catalogue);
}

std::filesystem::path TranslationCatalogueFile(const std::filesystem::path& directory, std::string_view language) {
  return directory / std::string(language) / "LC_MESSAGES" / "default.mo";
}

bool LoadTranslationLanguage(const std::filesystem::path& directory, std::string_view language) {
  const std::filesystem::path file = TranslationCatalogueFile(directory, language);
  std::error_code error;
  if (language.empty() || !std::filesystem::is_regular_file(file, error)) return false;
  InstallTranslationCatalogue(std::make_shared<const TMoCatalogue>(TMoCatalogue::FromFile(file)));
  SetTranslationActive(true);
  return true;
}

}  // namespace vrk::runtime
