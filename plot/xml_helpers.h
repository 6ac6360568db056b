#pragma once
// Small helpers for the XML fragments stored with views and projects:
// element lookup at any depth, and numbers, integers, Booleans and points
// as element text.
//
// Numbers are written as the shortest text that reads back as exactly the
// same double, with a "." decimal point; reading also accepts ",".
// Booleans are written "true" and "false" and read by their first letter
// (t, y, 1 true; f, n, 0 false; any case). Malformed text raises
// runtime::EConvertError quoting it.

#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "geometry/point.h"

namespace vrk::plot {

// The first element named "name" (exact) at any depth below "parent",
// depth first in document order; an empty node when none.
// The search does not recurse, so any depth of nesting is searched.
pugi::xml_node FindElementDeep(pugi::xml_node parent, const char* name);

// How deeply elements nest below "parent" (its child elements are at depth
// 1; 0 without any), counted without recursion. Counting stops once the
// depth passes "limit": the result is then limit + 1.
int ElementNestingBelow(pugi::xml_node parent, int limit);

std::string FloatToXmlText(double value);
double XmlTextToFloat(const std::string& text);
std::int64_t XmlTextToInteger(const std::string& text);
bool XmlTextToBool(const std::string& text);

// Adds a child "name" with the text; returns it.
pugi::xml_node AddTextElement(pugi::xml_node parent, const char* name, const std::string& text);

// Under a new child "name" (or under "parent" itself when name is empty):
// the elements "X", "Y", "Z".
void WritePointToXML(const geometry::TVrkPointRec& point, pugi::xml_node parent, const char* name);
// From the child "name" found at any depth (or "parent" itself when name is
// empty): each of "X", "Y", "Z" that exists sets its coordinate, a missing
// one (or a missing child) leaves 0.
geometry::TVrkPointRec ReadPointFromXML(pugi::xml_node parent, const char* name);

}  // namespace vrk::plot
