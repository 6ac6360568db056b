#pragma once
// The identifier lookup shared by the name tables of the data model: every
// entry is compared with the text, the ASCII letters A to Z without regard to
// case (other bytes, UTF-8 included, must match exactly), and the highest
// matching position wins. Two empty texts are equal; an empty and a non-empty
// text are not.

#include <cstddef>
#include <string>
#include <string_view>

namespace vrk::model::detail {

inline bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// The highest position of "identifiers" whose entry equals "text", or
// "notFound" when none does.
template <typename TTable>
int FindLastIdentifier(const TTable& identifiers, std::string_view text, int notFound) {
  int result = notFound;
  for (std::size_t i = 0; i < identifiers.size(); ++i)
    if (SameTextAscii(identifiers[i], text)) result = static_cast<int>(i);
  return result;
}

}  // namespace vrk::model::detail
