#pragma once
// A GNU gettext message catalogue (".mo" file), read by our own reader so
// that translation never depends on the locales installed on the system.
//
// Both byte orders are read. Lookup is by the exact source text (UTF-8);
// for plural entries the singular source text finds the singular
// translation; entries with a context (msgctxt) are keyed "context\x04text"
// and never match a plain lookup. Empty translations count as missing.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/errors.h"

namespace vrk::runtime {

// A catalogue that cannot be read or is damaged; the text names the file
// and what is wrong.
class ETranslationError : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

class TMoCatalogue {
 public:
  TMoCatalogue() = default;

  // Parses the bytes of a ".mo" file; "name" is used in error texts.
  // Raises ETranslationError on a bad magic number, an unknown major
  // revision, or a table or string that lies outside the data.
  static TMoCatalogue FromBytes(std::string_view bytes, const std::string& name);
  static TMoCatalogue FromFile(const std::filesystem::path& path);

  // The translation of "source", or null when the catalogue has none.
  // The pointer stays valid while the catalogue lives.
  const std::string* Find(std::string_view source) const;
  std::size_t Size() const { return FEntries.size(); }

 private:
  struct THash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  std::unordered_map<std::string, std::string, THash, std::equal_to<>> FEntries;
};

}  // namespace vrk::runtime
