/*
 * Turns tagged values into the text of command parameters, choosing the written form by the
 * value's tag. Strings pass through a quoting check first, and objects are named by the caller's
 * function. A value with no written form raises ECommandsError, so no partial text is returned.
 */
#include "commands/command_text.h"

#include <charconv>
#include <cmath>

#include "commands/commands_errors.h"
#include "objectmodel/names.h"
#include "objectmodel/vrk_object.h"
#include "runtime/format.h"

namespace vrk::commands {

std::string FormatCommandNumber(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buffer[64];
  // Without a precision, to_chars gives the shortest digits that read back as the same double,
  // whatever the locale: 0.1 gives "0.1". It writes no terminating zero, hence the string is built
  // from the range.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  (void)error;
  return std::string(buffer, end);
}

// False only when both triple runs occur; one kind alone still passes.
bool CanQuoteExactly(std::string_view text) {
  return text.find("\"\"\"") == std::string_view::npos || text.find("'''") == std::string_view::npos;
}

std::string QuoteCommandText(std::string_view text) {
  if (!CanQuoteExactly(text)) {
    const std::string shown = text.size() > 60 ? std::string(text.substr(0, 60)) + "..." : std::string(text);
    throw ECommandsError(runtime::FormatDot(
        "The text \"%s\" cannot be written as a command parameter: it holds three double and three single quotes",
        {shown}));
  }
  return objectmodel::QuoteText(text);
}

std::string CommandParamText(const objectmodel::TVarRec& value, const TObjectCommandTextFunction& objectText) {
  using namespace objectmodel;
  switch (value.VType) {
    case vtBoolean: return VarRecAsBoolean(value) ? "True" : "False";
    case vtInteger: return std::to_string(VarRecAsInteger(value));
    case vtInt64:
      // Another alternative under this tag falls through to the final throw.
      if (const auto* number = std::get_if<std::int64_t>(&value.Value)) return std::to_string(*number);
      break;
    case vtExtended: return FormatCommandNumber(VarRecAsExtended(value));
    case vtUnicodeString:
    case vtWideString: return QuoteCommandText(VarRecAsString(value));
    case vtObject: {
      const auto* object = dynamic_cast<const TVrkObject*>(VarRecAsObject(value));
      // The cast also yields null for a null object, so nil must be told apart before the class
      // error.
      if (VarRecAsObject(value) == nullptr) return "nil";
      if (object == nullptr) throw ECommandsError("Only model objects can be written as command parameters");
      return objectText(*object);
    }
    default: break;
  }
  throw ECommandsError(runtime::FormatDot("A value of tag %d cannot be written as a command parameter",
                                          {static_cast<int>(value.VType)}));
}

}  // namespace vrk::commands
