#pragma once
// TCSJSON: the JSON form of content-data trees (content_data.h), the wire
// format of the scripting server's requests and answers.
//
// Reading is strict JSON (RFC 8259, UTF-8): a malformed text, a key that
// occurs twice in one object (EContentDuplicateKey naming it) or nesting
// deeper than kMaxJsonDepth raise; a JSON null becomes an empty simple
// value. Writing gives compact JSON: texts as strings (bytes that are not
// UTF-8 become U+FFFD), integers and doubles as numbers (NaN and the
// infinities, which JSON lacks, as null), Booleans as true and false, an
// empty simple value as "", binary content as its Base64 text.

#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "server/content_data.h"

namespace vrk::server {

// A text that is not JSON; the message says where and why.
class EContentParseError : public EContentDataError {
 public:
  using EContentDataError::EContentDataError;
};

inline constexpr int kMaxJsonDepth = 256;

class TCSJSON {
 public:
  static std::unique_ptr<TVASContentData> CreateContentDataFromString(std::string_view text);
  static std::unique_ptr<TVASContentData> CreateContentDataFromStream(std::istream& stream);
  static std::string ContentDataToString(const TVASContentData& content);
  // "application/json".
  static std::string SupportedType();
};

}  // namespace vrk::server
