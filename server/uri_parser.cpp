/*
 * Cuts a request URI into query, path and document, then turns the last two into a list of decoded
 * segments. The constructor does all the work, and the accessors only read its results.
 */
#include "server/uri_parser.h"

#include "runtime/text_utils.h"
#include "server/request_info.h"

namespace vrk::server {

namespace {

// Splits like a delimited text list: "/" and blanks separate; a part that
// starts with a double quote runs to the closing quote ("" inside stands for
// one quote) and may hold both.
std::vector<std::string> SplitDelimited(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < text.size()) {
    std::string part;
    if (text[i] == '"') {
      ++i;
      while (i < text.size()) {
        if (text[i] == '"') {
          // A doubled quote is one literal quote and does not close the part: "a""b/c" gives
          // a"b/c.
          if (i + 1 < text.size() && text[i + 1] == '"') {
            part += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        part += text[i++];
      }
      while (i < text.size() && text[i] != '/' && text[i] != ' ') part += text[i++];
    } else {
      while (i < text.size() && text[i] != '/' && text[i] != ' ') part += text[i++];
    }
    // Empty parts are kept here, so "//commands/" gives two empty parts and "commands"; the
    // constructor drops the empty ones.
    parts.push_back(std::move(part));
    if (i < text.size()) ++i;  // the separator
  }
  return parts;
}

}  // namespace

TURIParser::TURIParser(std::string_view uri) {
  std::string_view target = uri;
  // The fragment goes first, so a "?" behind "#" does not start a query: "/a#b?c" leaves Params
  // empty.
  const std::size_t fragment = target.find('#');
  if (fragment != std::string_view::npos) target = target.substr(0, fragment);
  const std::size_t query = target.find('?');
  if (query != std::string_view::npos) {
    FParams = std::string(target.substr(query + 1));
    target = target.substr(0, query);
  }
  const std::size_t slash = target.rfind('/');
  FPath = slash == std::string_view::npos ? std::string() : std::string(target.substr(0, slash + 1));
  FDocument = std::string(slash == std::string_view::npos ? target : target.substr(slash + 1));
  std::vector<std::string> parts = SplitDelimited(FPath);
  parts.push_back(FDocument);
  for (const std::string& part : parts) {
    // Decoding follows the split, so an encoded slash stays inside its segment: "/a%2Fb/c" gives
    // "a/b" and "c". The second trim removes blanks that decoding brought in, so a lone "%20"
    // yields no segment.
    const std::string trimmed = runtime::Trimmed(DecodeUrlComponent(runtime::Trimmed(part), false));
    if (!trimmed.empty()) FPathParts.push_back(trimmed);
  }
}

const std::string& TURIParser::GetPathPart(int index) const {
  if (index < 0 || index >= PathPartsCount())
    throw runtime::EIndexOutOfBounds("Path part index " + std::to_string(index) + " is out of range");
  return FPathParts[static_cast<std::size_t>(index)];
}

}  // namespace vrk::server
