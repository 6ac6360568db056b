#pragma once
// The request-content parsers: they turn the body or the parameters of a
// request into the content-data tree that handlers receive. A registry of
// parser kinds picks one per request by score: -1 cannot parse, 0 an exact
// match (taken at once), a positive number a weaker match (the lowest wins,
// the earlier registered on a tie).
//
// The URL parser (registered first, so it takes every GET) reads the
// parameters named "action.<key>": {"action": {"<key>": [lines...]}}, one
// text per non-empty line of the value. The JSON parser reads a body of a
// content type ending in "json" or "javascript".
//
// Registration at unit start; lookups from the connection threads.

#include <functional>
#include <memory>
#include <string>

#include "server/content_data.h"
#include "server/request_info.h"

namespace vrk::server {

class TRequestContentParser {
 public:
  virtual ~TRequestContentParser() = default;
  // The request's content tree; nil when the request holds none that can be
  // read (a body that is no JSON). A key that occurs twice raises
  // EContentDuplicateKey naming it.
  virtual std::unique_ptr<TVASContentData> GetVASContent(const TRequestInfo& request) const = 0;
};

struct TRCParserClass {
  std::string Name;
  std::function<int(const TRequestInfo& request)> GetSupportScore;
  std::function<std::unique_ptr<TRequestContentParser>()> Create;
};

class TRCParserRegistry {
 public:
  // Adds the kind unless one of that name is registered.
  static void AddParserClass(TRCParserClass parserClass);
  static void Clear();
  // A parser of the best kind for the request, or nil.
  static std::unique_ptr<TRequestContentParser> CreateRCParserFor(const TRequestInfo& request);
  // The standard kinds: URL first, then JSON.
  static void RegisterStandardParsers();
};

class TRequestContentParserJSON : public TRequestContentParser {
 public:
  static int GetSupportScore(const TRequestInfo& request);
  std::unique_ptr<TVASContentData> GetVASContent(const TRequestInfo& request) const override;
};

class TRequestContentParserURL : public TRequestContentParser {
 public:
  static int GetSupportScore(const TRequestInfo& request);
  std::unique_ptr<TVASContentData> GetVASContent(const TRequestInfo& request) const override;
};

}  // namespace vrk::server
