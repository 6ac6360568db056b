#pragma once
// Reading the settings elements stored with a view: names compare without
// regard to ASCII case and are looked up at any depth, depth first in
// document order. A value that cannot be read raises runtime::EConvertError
// naming the element, the text and what was expected ("Cannot convert value
// to bool", "... to float", "... to integer").

#include <cstdint>
#include <optional>
#include <string>

#include <pugixml.hpp>

namespace vrk::plot {

// The first element named "name" below "parent" (any depth, searched without
// recursion); empty when none.
pugi::xml_node FindElementNoCase(pugi::xml_node parent, const char* name);

// The element's value when it exists below "parent"; nothing when missing.
std::optional<bool> ReadBoolElement(pugi::xml_node parent, const char* name);
std::optional<double> ReadFloatElement(pugi::xml_node parent, const char* name);
std::optional<std::int64_t> ReadIntegerElement(pugi::xml_node parent, const char* name);

}  // namespace vrk::plot
