/*
 * Finds elements in an XML tree, measures its nesting and converts between element text and
 * numbers, Booleans and points. The readers trim the text first, and the point functions are built
 * on the element and number helpers. Integer and Boolean text that cannot be read raises
 * EConvertError.
 */
#include "plot/xml_helpers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "runtime/number_format.h"

namespace vrk::plot {

namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

// pugixml's search walks the tree in a loop, in document order: a stored
// file may nest far deeper than the stack could follow.
pugi::xml_node FindElementDeep(pugi::xml_node parent, const char* name) {
  return parent.find_node([name](const pugi::xml_node& node) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
  });
}

// Walks the tree without recursion; depth counts the open elements between the parent and the
// node. For a root holding an a with a b inside, followed by a c, it goes 1, 2, back to 0, then 1,
// and the result is 2.
int ElementNestingBelow(pugi::xml_node parent, int limit) {
  int depth = 0;
  int deepest = 0;
  pugi::xml_node node = parent.first_child();
  while (node && node != parent) {
    if (node.type() == pugi::node_element) {
      ++depth;
      deepest = std::max(deepest, depth);
      // Stops at the first element past the limit, so limit + 1 means "more than the limit" and
      // not the true depth.
      if (deepest > limit) return limit + 1;
      if (node.first_child()) {
        node = node.first_child();
        continue;
      }
      --depth;
    }
    // Up past the elements whose children are all seen.
    while (!node.next_sibling() && node.parent() != parent) {
      node = node.parent();
      --depth;
    }
    node = node.next_sibling();
  }
  return deepest;
}

std::string FloatToXmlText(double value) { return runtime::FloatToStrFullDot(value); }

double XmlTextToFloat(const std::string& text) {
  std::string dotted = Trimmed(text);
  std::replace(dotted.begin(), dotted.end(), ',', '.');
  return runtime::StrToFloatDot(dotted);
}

std::int64_t XmlTextToInteger(const std::string& text) {
  const std::string t = Trimmed(text);
  std::int64_t value = 0;
  // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over.
  const char* begin = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
  const auto [end, error] = std::from_chars(begin, t.data() + t.size(), value);
  // The whole text has to be used up: "+12" gives 12, while "12a", an empty text or a number too
  // large for 64 bits throws.
  if (t.empty() || error != std::errc() || end != t.data() + t.size())
    throw runtime::EConvertError("'" + text + "' is not a valid integer value");
  return value;
}

bool XmlTextToBool(const std::string& text) {
  const std::string t = Trimmed(text);
  // Only the first letter counts, in either case: "True", "yes" and "1" are all true. The cast is
  // needed because std::tolower is undefined for negative char values.
  const char first = t.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(t[0])));
  if (first == 't' || first == 'y' || first == '1') return true;
  if (first == 'f' || first == 'n' || first == '0') return false;
  throw runtime::EConvertError("'" + text + "' is not a valid Boolean value");
}

pugi::xml_node AddTextElement(pugi::xml_node parent, const char* name, const std::string& text) {
  pugi::xml_node element = parent.append_child(name);
  element.text().set(text.c_str());
  return element;
}

void WritePointToXML(const geometry::TVrkPointRec& point, pugi::xml_node parent, const char* name) {
  pugi::xml_node target = (name && *name) ? parent.append_child(name) : parent;
  AddTextElement(target, "X", FloatToXmlText(point.X));
  AddTextElement(target, "Y", FloatToXmlText(point.Y));
  AddTextElement(target, "Z", FloatToXmlText(point.Z));
}

geometry::TVrkPointRec ReadPointFromXML(pugi::xml_node parent, const char* name) {
  geometry::TVrkPointRec point;
  const pugi::xml_node source = (name && *name) ? FindElementDeep(parent, name) : parent;
  if (!source) return point;
  const auto read = [&](const char* axis, double& coordinate) {
    // An axis that is not found leaves its coordinate at the value the new point started with.
    if (const pugi::xml_node element = FindElementDeep(source, axis)) coordinate = XmlTextToFloat(element.text().get());
  };
  read("X", point.X);
  read("Y", point.Y);
  read("Z", point.Z);
  return point;
}

}  // namespace vrk::plot
