#pragma once
// The request-handler framework of the scripting server.
//
// Every endpoint is a handler class named after the first path segment it
// serves ("commands", "members", ...). The classes register in
// TVASRequestHandlerRegistry when the server's unit starts; the request road
// asks the registry for a handler per request, reads the lock and the
// thread it needs, runs it once (Handle) and copies its answer: a status
// code, a status text (the reason phrase) and a JSON content tree.
//
// TRHCustom, the base of the endpoints that reach the opened projects,
// needs the project-manager adapter and runs on the main thread; TRHQuery
// adds the object registry and the resolution of objects by GUID text. A
// handler asks for its adapters when it is made; one it needs and the host
// has not registered fails the construction, which the road answers with
// 500 and the message.
//
// Errors of request structure become 400, errors of resolution and missing
// projects 404 or per-query texts, never exceptions.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objectmodel/tagged_value.h"
#include "server/adapter_interfaces.h"
#include "server/content_data.h"
#include "server/server_errors.h"
#include "server/uri_parser.h"

namespace vrk::objectmodel {
class TVrkObject;
class TVrkObservableObject;
}  // namespace vrk::objectmodel

namespace vrk::server {

enum class TRequestHandlerLocking { rhlNone, rhlRead, rhlWrite };

// What a handler may use of the server for its one request.
struct THandlerServices {
  // The registered adapters (a snapshot taken under the server's lock).
  std::function<TServerInterfaceList()> Interfaces;
  // The last crash report (lines ended by CR LF), emptied when "clear"; the
  // server's password is already replaced by "REDACTED".
  std::function<std::string(bool clear)> LastExceptionText;
};

// The one adapter of the list that implements I, or nil; raises
// EServerError "Expected one server interface {GUID} in Server but found
// more." when several do.
template <class I>
std::shared_ptr<I> FindServerInterface(const TServerInterfaceList& interfaces);

class TVASRequestHandler {
 public:
  TVASRequestHandler(const TURIParser& uri, THandlerServices services);
  virtual ~TVASRequestHandler();
  TVASRequestHandler(const TVASRequestHandler&) = delete;
  TVASRequestHandler& operator=(const TVASRequestHandler&) = delete;

  // Runs the endpoint's work once; a second call raises EServerError
  // "Handler called more than once but intended for single use only.".
  void Handle(TVASContentData& content);

  virtual bool MustRunInMainThread() const { return false; }
  // rhlWrite when the handler runs on the main thread, else rhlNone.
  virtual TRequestHandlerLocking GetRequiredLocking() const;

  int ResponseNr() const { return FResponseNr; }
  const std::string& ResponseText() const { return FResponseText; }
  TVASContentData* ResponseContent() const { return FResponseContent.get(); }

  // Whether the first path segment equals "name" without regard to ASCII
  // case; false without segments.
  static bool PathMatches(const TURIParser& uri, std::string_view name);

 protected:
  virtual void DoHandle(TVASContentData& content) = 0;
  void SetResponse(int code, std::string text);
  void SetResponseContent(std::unique_ptr<TVASContentData> content);
  // Runs "parse"; a missing key or a node of another kind in the request
  // (EContentKeyMissing, EContentInvalidCast, EContentIndexError) sets
  // "code" and "text" as the answer and answers false; other errors pass on.
  bool TryParseRequest(const std::function<void()>& parse, int code, const std::string& text);
  template <class I>
  std::shared_ptr<I> GetInterface() const {
    return FindServerInterface<I>(FServices.Interfaces ? FServices.Interfaces() : TServerInterfaceList());
  }
  const TURIParser& URIParser() const { return FURIParser; }
  const THandlerServices& Services() const { return FServices; }

 private:
  const TURIParser& FURIParser;
  THandlerServices FServices;
  bool FHasHandledRequestBefore = false;
  int FResponseNr = 0;
  std::string FResponseText;
  std::unique_ptr<TVASContentData> FResponseContent;
};

// "Syntax of request could not be understood by the server."
extern const char* const kSyntaxNotUnderstood;

// The handlers that reach the opened projects: they run on the main thread
// and need the project-manager adapter.
class TRHCustom : public TVASRequestHandler {
 public:
  TRHCustom(const TURIParser& uri, THandlerServices services);
  bool MustRunInMainThread() const override { return true; }

 protected:
  // Whether a project is active; else the answer is 404 "No active project".
  bool CheckActiveProject();
  // The adapter of kind I; raises EServerError naming the missing kind.
  template <class I>
  std::shared_ptr<I> RequireInterface(const char* kindName) const;

  std::shared_ptr<IVASBaseProjectManager> FVASProjectManager;
};

// The handlers that resolve objects by GUID text.
class TRHQuery : public TRHCustom {
 public:
  TRHQuery(const TURIParser& uri, THandlerServices services);

 protected:
  // The object of the GUID text (braces optional); nil with "error" set.
  objectmodel::TVrkObject* ResolveObject(const std::string& guidText, std::string& error);
  objectmodel::TVrkObservableObject* ResolveObservableObject(const std::string& guidText, std::string& error);
  // The registry adapter; raises EServerError when none is registered.
  IVASObjectRegistry& ObjectRegistry();

  std::shared_ptr<IVASObjectRegistry> FVASObjectRegistry;
};

// One kind of handler in the registry.
struct TVASRequestHandlerClass {
  std::string PathName;
  // The keys a request of this kind may hold in its "action" object; an
  // enveloped request with any other is refused before it is handled (it
  // cannot come from a client that holds the password). Nothing: not
  // checked.
  std::optional<std::vector<std::string>> RequestKeys;
  // 0 for a match, a positive number for a weaker one, -1 for none.
  std::function<int(const TURIParser& uri)> GetMatchScore;
  std::function<std::unique_ptr<TVASRequestHandler>(const TURIParser& uri, THandlerServices services)> Create;
};

class TVASRequestHandlerRegistry {
 public:
  // Adds the kind unless one with that path name is registered.
  static void Register(TVASRequestHandlerClass handlerClass);
  static void Unregister(const std::string& pathName);
  static void Clear();
  // T has a static HandlerPathName(), a static RequestKeys() and the
  // constructor of the base.
  template <class T>
  static void RegisterClass();
  // The path name of the best kind for the URI ("" when none).
  static std::string GetHandlerClassFor(const TURIParser& uri);
  // The best kind for the URI, copied; false when none matches.
  static bool FindHandlerClass(const TURIParser& uri, TVASRequestHandlerClass& found);
  // A handler of the best kind, or nil; its constructor's errors pass on.
  static std::unique_ptr<TVASRequestHandler> CreateHandlerFor(const TURIParser& uri, const THandlerServices& services);
};

// ---- object descriptions of the answers ----

// "guid", "type", "islistable"; for an intrinsic property also
// "ispublished", "caption", "value" and "ownerguid".
void FillResponseObjectFromVrkObject(const objectmodel::TVrkObject& object, TCDObject& response);
// "guid" (the empty GUID), "type" "JSON", "islistable" false, "json".
void FillResponseObjectFromJSONObject(std::unique_ptr<TVASContentData> json, TCDObject& response);
// A tagged value as content: an object's description (the empty GUID text
// for no object), an integer, Boolean, double or text; other kinds raise
// EServerError "Cannot represent intrinsic property type %d in response from
// Gorvan server.".
std::unique_ptr<TVASContentData> PropertyValueToContent(const objectmodel::TVarRec& value);

// ---------------------------------------------------------------------------

std::string ServerInterfaceConflictMessage(const char* guid);

template <class I>
std::shared_ptr<I> FindServerInterface(const TServerInterfaceList& interfaces) {
  std::shared_ptr<I> result;
  for (const std::shared_ptr<IVrkAppServerInterface>& entry : interfaces) {
    std::shared_ptr<I> candidate = std::dynamic_pointer_cast<I>(entry);
    if (!candidate) continue;
    if (result) throw EServerError(ServerInterfaceConflictMessage(I::kGuid));
    result = std::move(candidate);
  }
  return result;
}

template <class I>
std::shared_ptr<I> TRHCustom::RequireInterface(const char* kindName) const {
  std::shared_ptr<I> result = GetInterface<I>();
  if (!result)
    throw EServerError(std::string("An ") + kindName + " adapter is needed for the \"" +
                       (URIParser().PathPartsCount() > 0 ? URIParser().GetPathPart(0) : std::string()) +
                       "\" request. Use TVrkAppServer.AddServerInterface to add one.");
  return result;
}

template <class T>
void TVASRequestHandlerRegistry::RegisterClass() {
  const std::string name = T::HandlerPathName();
  Register({name, T::RequestKeys(),
            [name](const TURIParser& uri) { return TVASRequestHandler::PathMatches(uri, name) ? 0 : -1; },
            [](const TURIParser& uri, THandlerServices services) -> std::unique_ptr<TVASRequestHandler> {
              return std::make_unique<T>(uri, std::move(services));
            }});
}

}  // namespace vrk::server
