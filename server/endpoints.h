#pragma once
// The endpoints of the scripting server, registered by the server's unit:
//   "exceptions"      the last crash report (connection thread, no lock)
//   "commands"        runs command text (main thread, write lock)
//   "environment"     opens, closes, creates, recovers projects (main, write)
//   "tokenizer"       splits command text into tokens (main, no lock)
//   "enumeration", "list", "members", "namedobjects", "propertyvalues"
//                     read the model (main thread, read lock)

#include <memory>
#include <string>

#include "server/content_data.h"

namespace vrk::server {

void RegisterQueryEndpoints();
void RegisterCommandEndpoints();
// "exceptions" first, then the command and the query endpoints.
void RegisterStandardHandlers();

// The tokenizer's answer for one text: "tokens" (position and length in
// code points from 1, type, value and the kind's own fields), "success",
// "errorpos", "extrainfo" and "tokenize" (the text).
std::unique_ptr<TCDObject> TokenizeText(const std::string& text);
// The tokenizer endpoint's work on a JSON request text {"tokenize": [...]}:
// the JSON answer {"tokenize": [...]}. Raises EServerError "Expected content
// type TCDObject, but found %s" or "Expected parameter type TCDArray, but
// found %s" for a request of another shape.
std::string TokenizeJsonRequest(const std::string& request);

}  // namespace vrk::server
