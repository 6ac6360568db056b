#include "plot/xml_lookup.h"

#include <strings.h>

#include "plot/xml_helpers.h"
#include "runtime/number_format.h"

namespace vrk::plot {

pugi::xml_node FindElementNoCase(pugi::xml_node parent, const char* name) {
  // A loop, not a recursion: stored settings may nest deeper than the stack.
  return parent.find_node([name](const pugi::xml_node& node) {
    return node.type() == pugi::node_element && strcasecmp(node.name(), name) == 0;
  });
}

namespace {

template <typename T, typename F>
std::optional<T> ReadElement(pugi::xml_node parent, const char* name, const char* kind, F convert) {
  const pugi::xml_node node = FindElementNoCase(parent, name);
  if (!node) return std::nullopt;
  const std::string text = node.text().get();
  try {
    return static_cast<T>(convert(text));
  } catch (const runtime::EConvertError&) {
    throw runtime::EConvertError(std::string("Cannot convert value to ") + kind + ": element \"" + name + "\" holds '" +
                                 text + "'");
  }
}

}  // namespace

std::optional<bool> ReadBoolElement(pugi::xml_node parent, const char* name) {
  return ReadElement<bool>(parent, name, "bool", XmlTextToBool);
}

std::optional<double> ReadFloatElement(pugi::xml_node parent, const char* name) {
  return ReadElement<double>(parent, name, "float", XmlTextToFloat);
}

std::optional<std::int64_t> ReadIntegerElement(pugi::xml_node parent, const char* name) {
  return ReadElement<std::int64_t>(parent, name, "integer", XmlTextToInteger);
}

}  // namespace vrk::plot
