#include "runtime/translation.h"

namespace vrk::runtime {

std::string TranslateUiText(std::string_view text) {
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

}  // namespace vrk::runtime
