#pragma once
// One HTTP request as the request road sees it, and the answer it builds;
// free of the HTTP library, so that the road, its tests and its fuzz target
// run without a network.

#include <string>
#include <utility>
#include <vector>

namespace vrk::server {

struct TRequestInfo {
  // "GET", "HEAD", "POST", ...
  std::string Command;
  // The request target as sent ("/commands?x=1").
  std::string URI;
  // The request line ("POST /commands HTTP/1.1").
  std::string RawHTTPCommand;
  std::string RemoteIP;
  // The query string, and the URL-encoded form body when there is one.
  std::string QueryParams;
  std::string FormParams;
  // Both, joined with "&" (the query first).
  std::string UnparsedParams;
  // The decoded parameters of the query string and of a URL-encoded form
  // body, in order.
  std::vector<std::pair<std::string, std::string>> Params;
  std::string Accept;
  // The media type, without parameters such as the charset.
  std::string ContentType;
  std::string Body;
  std::string Username;

  // Fills the parameters from QueryParams and, for the content type
  // "application/x-www-form-urlencoded" (any case), from the body.
  void DecodeParams();
};

struct TResponseInfo {
  int ResponseNo = 200;
  // The reason phrase; empty: the standard one of the code.
  std::string ResponseText;
  std::string ContentType;
  std::string CharSet;
  std::string CacheControl;
  std::string ContentText;
  // False: the answer carries no body of the road's own.
  bool HasContent = false;
  // The road refused the request before its envelope opened (or opened it
  // to a request already served): it cannot come from a client that holds
  // the password. The listener limits how often a user may be refused.
  bool Refused = false;
};

// "a%20b+c" -> "a b c"; a "%" without two hexadecimal digits stays as it is.
std::string DecodeUrlComponent(std::string_view text, bool plusIsBlank);
// The standard reason phrase of a status code ("OK", "Not Found", ...), or
// "Unknown".
std::string StandardReasonPhrase(int status);

}  // namespace vrk::server
