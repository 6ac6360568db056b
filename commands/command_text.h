#pragma once
// Writing values as command text, so that the tokenizer reads them back as
// they were: Booleans as True and False, integers in decimal, numbers in the
// shortest form that reads back exactly ("0.1", "-0", "5e-324", "NAN",
// "INF", "-INF"), texts quoted by QuoteText and objects by the name through
// which command text refers to them.
//
// A text that holds both three double quotes and three single quotes
// cannot be written: QuoteText would have to change it. Such a text is
// refused (ECommandsError naming the text) rather than written changed.

#include <functional>
#include <string>
#include <string_view>

#include "objectmodel/tagged_value.h"

namespace vrk::objectmodel {
class TVrkObject;
}

namespace vrk::commands {

// The shortest decimal form that reads back to the same double.
std::string FormatCommandNumber(double value);
// QuoteText of the text; raises ECommandsError for a text QuoteText would
// change.
std::string QuoteCommandText(std::string_view text);
// Whether QuoteText writes the text unchanged between its quotes.
bool CanQuoteExactly(std::string_view text);

// How objects are written: the command-text name of an object (the
// interpreter's GetCommandText).
using TObjectCommandTextFunction = std::function<std::string(const objectmodel::TVrkObject& object)>;

// One tagged value as command text; nil objects as "nil". Raises
// ECommandsError for a tag that has no command-text form.
std::string CommandParamText(const objectmodel::TVarRec& value, const TObjectCommandTextFunction& objectText);

}  // namespace vrk::commands
