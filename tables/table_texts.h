#pragma once
// The translation call as the tables' sources write it.

#include <string>
#include <string_view>

#include "runtime/translation.h"

namespace vrk::tables {

inline std::string Tr(std::string_view text) { return runtime::TranslateUiText(text); }

}  // namespace vrk::tables
