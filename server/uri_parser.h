#pragma once
// TURIParser: the path segments of a request URI, in order. The first one
// chooses the request handler.
//
// The target's query and fragment are dropped; the path is split at "/"
// and at blanks, a part in double quotes staying whole; every part is
// trimmed, percent-decoded, and kept when not empty. So "/commands",
// "//commands/" and "commands" all give the one segment "commands", and "/"
// gives none.

#include <string>
#include <string_view>
#include <vector>

namespace vrk::server {

class TURIParser {
 public:
  explicit TURIParser(std::string_view uri);

  int PathPartsCount() const { return static_cast<int>(FPathParts.size()); }
  // Raises runtime::EIndexOutOfBounds naming the index.
  const std::string& GetPathPart(int index) const;
  const std::vector<std::string>& PathParts() const { return FPathParts; }
  // The path up to and including its last "/", and the part after it.
  const std::string& Path() const { return FPath; }
  const std::string& Document() const { return FDocument; }
  // The query string (after "?"), undecoded.
  const std::string& Params() const { return FParams; }

 private:
  std::vector<std::string> FPathParts;
  std::string FPath;
  std::string FDocument;
  std::string FParams;
};

}  // namespace vrk::server
