#pragma once
// What the inline editors of the property trees read from and show in
// their controls, apart from any window: colour texts, whole numbers and
// the offered enumeration values (the numeric field itself keeps numbers
// within their limits). The editors (a user interface) call these; they
// are kept here so that the rules are tested headless.

#include <cstdint>
#include <string>
#include <vector>

namespace vrk::objectmodel {
class TIPEnumeration;
}

namespace vrk::materials {

// A colour typed by the user (red in the low byte): a non-negative integer
// as it stands; otherwise up to three non-negative parts separated by ","
// (each above 255 counts as 255; with fewer parts the last one is read
// again, "10, 20" is (10, 20, 20); text after the third is ignored); or the
// name of a default colour, whatever its case. False, and "colour"
// unchanged, for anything else ("-1", "mauve", an empty text).
bool ParseColorText(const std::string& text, std::int32_t& colour);
// "red, green, blue" of a colour value.
std::string ColorEditorText(std::int32_t colour);

// The whole number an integer editor writes for a typed number: rounded to
// the nearest (halves to even), beyond the 32-bit range 2147483647 with the
// number's sign. NaN writes 0.
std::int32_t IntegerEditorValue(double value);

// The values an enumeration editor offers, in visual order: disabled values,
// values hidden from visualisation and values whose untranslated text is
// blank are left out; texts translated.
struct TEnumerationEditorItem {
  int Index = 0;
  std::string Text;
};
std::vector<TEnumerationEditorItem> EnumerationEditorItems(const objectmodel::TIPEnumeration& property);
// The first value, from 0 up, whose untranslated text or its translation is
// the shown text; -1 for none.
int EnumerationIndexOfEditorText(const objectmodel::TIPEnumeration& property, const std::string& shownText);

}  // namespace vrk::materials
