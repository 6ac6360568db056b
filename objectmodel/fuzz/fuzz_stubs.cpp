// The fuzz build links only the storage and the number texts; the hidden
// toggles of the full library are replaced by "every toggle off".

#include <string_view>

namespace vrk::objectmodel {

bool HiddenSettingEnabled(std::string_view) { return false; }

}  // namespace vrk::objectmodel
