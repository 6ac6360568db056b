/*
 * Builds the name in one pass over the bytes of the title, then trims its ends and appends the
 * extension unchanged.
 */
#include "reports/proposed_file_name.h"

namespace vrk::reports {

std::string ProposedFileName(std::string_view title, std::string_view extension) {
  std::string name;
  name.reserve(title.size() + extension.size());
  for (const char c : title) {
    // Unsigned, so that bytes of UTF-8 letters (0x80 and up) are not taken for control characters
    // where char is signed.
    const auto code = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\') {
      name += '-';
    } else if (code < 0x20 || code == 0x7f || std::string_view("#@:*?\"<>|").find(c) != std::string_view::npos) {
      continue;
    } else if (c == ' ' && (name.empty() || name.back() == ' ')) {
      // Tests the output, not the title: "a # b" loses "#" and then the second blank, giving "a
      // b".
      continue;
    } else {
      name += c;
    }
  }
  const std::size_t first = name.find_first_not_of(". ");
  if (first == std::string::npos) return "Untitled" + std::string(extension);
  const std::size_t last = name.find_last_not_of(". ");
  return name.substr(first, last - first + 1) + std::string(extension);
}

}  // namespace vrk::reports
