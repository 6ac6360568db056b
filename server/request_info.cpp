/*
 * Turns a request's raw query string and form body into decoded name and value pairs, and supplies
 * reason phrases for status codes. DecodeParams passes each raw string to AppendDecodedParams,
 * which splits it first and then has DecodeUrlComponent decode the pieces. The raw strings must be
 * set before DecodeParams is called.
 */
#include "server/request_info.h"

#include "runtime/text_utils.h"

namespace vrk::server {

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits before decoding, so a "%26" or "%3D" inside a value cannot act as a separator:
// "a=1%262&b" gives ("a", "1&2") and ("b", "").
void AppendDecodedParams(std::string_view text, std::vector<std::pair<std::string, std::string>>& params) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view pair = text.substr(start, end - start);
    if (!pair.empty()) {
      const std::size_t equals = pair.find('=');
      const std::string_view name = pair.substr(0, equals);
      const std::string_view value = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
      params.emplace_back(DecodeUrlComponent(name, true), DecodeUrlComponent(value, true));
    }
    // Steps past the "&"; after the last pair start becomes size + 1, which ends the loop.
    start = end + 1;
  }
}

}  // namespace

std::string DecodeUrlComponent(std::string_view text, bool plusIsBlank) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Needs two characters after the "%": in "%4" the test 0 + 2 < 2 fails and the "%" is copied
    // as it is.
    if (c == '%' && i + 2 < text.size()) {
      const int high = HexDigitValue(text[i + 1]);
      const int low = HexDigitValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        result += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    result += (c == '+' && plusIsBlank) ? ' ' : c;
  }
  return result;
}

void TRequestInfo::DecodeParams() {
  // Cleared first, so a second call does not append the same pairs again.
  Params.clear();
  AppendDecodedParams(QueryParams, Params);
  if (runtime::SameText(ContentType, "application/x-www-form-urlencoded")) {
    FormParams = Body;
    AppendDecodedParams(FormParams, Params);
  }
  UnparsedParams = QueryParams;
  if (!FormParams.empty()) UnparsedParams += (UnparsedParams.empty() ? "" : "&") + FormParams;
}

std::string StandardReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Unknown";
  }
}

}  // namespace vrk::server
