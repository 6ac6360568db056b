#include "server/request_handler.h"

#include <mutex>
#include <vector>

#include "objectmodel/errors.h"
#include "objectmodel/intrinsic_property.h"
#include "objectmodel/list_converters.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/vrk_object.h"
#include "runtime/text_utils.h"
#include "server/type_names.h"

namespace vrk::server {

const char* const kSyntaxNotUnderstood = "Syntax of request could not be understood by the server.";

namespace {

constexpr const char* kEmptyGuidText = "{00000000-0000-0000-0000-000000000000}";

struct THandlerRegistryData {
  std::mutex Lock;
  std::vector<TVASRequestHandlerClass> Classes;
};

THandlerRegistryData& HandlerRegistry() {
  static THandlerRegistryData data;
  return data;
}

}  // namespace

// Copied out of the registry's lock.
bool TVASRequestHandlerRegistry::FindHandlerClass(const TURIParser& uri, TVASRequestHandlerClass& found) {
  THandlerRegistryData& data = HandlerRegistry();
  const std::lock_guard<std::mutex> lock(data.Lock);
  const TVASRequestHandlerClass* best = nullptr;
  int bestScore = -1;
  for (const TVASRequestHandlerClass& handlerClass : data.Classes) {
    const int score = handlerClass.GetMatchScore(uri);
    if (score < 0) continue;
    if (score == 0) {
      best = &handlerClass;
      break;
    }
    if (best == nullptr || score < bestScore) {
      best = &handlerClass;
      bestScore = score;
    }
  }
  if (best == nullptr) return false;
  found = *best;
  return true;
}

namespace {

// Object values nest (a property whose value is a property ...); a cycle
// would never end, so descriptions stop at this depth.
constexpr int kMaxDescriptionDepth = 16;
thread_local int gDescriptionDepth = 0;

}  // namespace

std::string ServerInterfaceConflictMessage(const char* guid) {
  return std::string("Expected one server interface ") + guid + " in Server but found more.";
}

// ---- TVASRequestHandler ----

TVASRequestHandler::TVASRequestHandler(const TURIParser& uri, THandlerServices services)
    : FURIParser(uri), FServices(std::move(services)) {}

TVASRequestHandler::~TVASRequestHandler() = default;

void TVASRequestHandler::Handle(TVASContentData& content) {
  if (FHasHandledRequestBefore) throw EServerError("Handler called more than once but intended for single use only.");
  DoHandle(content);
  FHasHandledRequestBefore = true;
}

TRequestHandlerLocking TVASRequestHandler::GetRequiredLocking() const {
  return MustRunInMainThread() ? TRequestHandlerLocking::rhlWrite : TRequestHandlerLocking::rhlNone;
}

bool TVASRequestHandler::PathMatches(const TURIParser& uri, std::string_view name) {
  return uri.PathPartsCount() > 0 && runtime::SameText(uri.GetPathPart(0), name);
}

void TVASRequestHandler::SetResponse(int code, std::string text) {
  FResponseNr = code;
  FResponseText = std::move(text);
}

void TVASRequestHandler::SetResponseContent(std::unique_ptr<TVASContentData> content) {
  FResponseContent = std::move(content);
}

bool TVASRequestHandler::TryParseRequest(const std::function<void()>& parse, int code, const std::string& text) {
  try {
    parse();
    return true;
  } catch (const EContentKeyMissing&) {
  } catch (const EContentInvalidCast&) {
  } catch (const EContentIndexError&) {
  }
  SetResponse(code, text);
  return false;
}

// ---- TRHCustom and TRHQuery ----

TRHCustom::TRHCustom(const TURIParser& uri, THandlerServices services) : TVASRequestHandler(uri, std::move(services)) {
  FVASProjectManager = GetInterface<IVASBaseProjectManager>();
  if (!FVASProjectManager)
    throw EServerError(
        "A project manager adapter is needed for TRHCustom. Use TVrkAppServer.AddServerInterface to add one.");
}

bool TRHCustom::CheckActiveProject() {
  const bool active = FVASProjectManager->HasActiveProject();
  if (!active) SetResponse(404, "No active project");
  return active;
}

TRHQuery::TRHQuery(const TURIParser& uri, THandlerServices services) : TRHCustom(uri, std::move(services)) {
  FVASObjectRegistry = GetInterface<IVASObjectRegistry>();
}

IVASObjectRegistry& TRHQuery::ObjectRegistry() {
  if (!FVASObjectRegistry) FVASObjectRegistry = RequireInterface<IVASObjectRegistry>("object registry");
  return *FVASObjectRegistry;
}

objectmodel::TVrkObject* TRHQuery::ResolveObject(const std::string& guidText, std::string& error) {
  error.clear();
  objectmodel::TUniqueID id;
  try {
    id = objectmodel::TUniqueID::FromText(guidText);
  } catch (const objectmodel::EVrkException&) {
    error = "Supplied string is not a valid GUID: " + guidText;
    return nullptr;
  }
  objectmodel::TVrkObject* object = ObjectRegistry().FindObjectByID(id);
  if (object == nullptr) {
    error = "GUID does not refer to object in registry: " + guidText;
    return nullptr;
  }
  if (object->IsFreedOrBeingDestroyed()) {
    error = "GUID " + guidText + " refers to object that has been freed.";
    return nullptr;
  }
  if (object->CreatedForRevert()) {
    error = "GUID " + guidText + " refers to object that only exists in undo stack.";
    return nullptr;
  }
  return object;
}

objectmodel::TVrkObservableObject* TRHQuery::ResolveObservableObject(const std::string& guidText, std::string& error) {
  objectmodel::TVrkObject* object = ResolveObject(guidText, error);
  if (object == nullptr) return nullptr;
  auto* observable = dynamic_cast<objectmodel::TVrkObservableObject*>(object);
  if (observable == nullptr) error = "GUID is a non-observable: " + guidText;
  return observable;
}

// ---- the registry ----

void TVASRequestHandlerRegistry::Register(TVASRequestHandlerClass handlerClass) {
  THandlerRegistryData& data = HandlerRegistry();
  const std::lock_guard<std::mutex> lock(data.Lock);
  for (const TVASRequestHandlerClass& known : data.Classes)
    if (runtime::SameText(known.PathName, handlerClass.PathName)) return;
  data.Classes.push_back(std::move(handlerClass));
}

void TVASRequestHandlerRegistry::Unregister(const std::string& pathName) {
  THandlerRegistryData& data = HandlerRegistry();
  const std::lock_guard<std::mutex> lock(data.Lock);
  std::erase_if(data.Classes,
                [&](const TVASRequestHandlerClass& known) { return runtime::SameText(known.PathName, pathName); });
}

void TVASRequestHandlerRegistry::Clear() {
  THandlerRegistryData& data = HandlerRegistry();
  const std::lock_guard<std::mutex> lock(data.Lock);
  data.Classes.clear();
}

std::string TVASRequestHandlerRegistry::GetHandlerClassFor(const TURIParser& uri) {
  TVASRequestHandlerClass found;
  return FindHandlerClass(uri, found) ? found.PathName : std::string();
}

std::unique_ptr<TVASRequestHandler> TVASRequestHandlerRegistry::CreateHandlerFor(const TURIParser& uri,
                                                                                 const THandlerServices& services) {
  TVASRequestHandlerClass found;
  if (!FindHandlerClass(uri, found)) return nullptr;
  return found.Create(uri, services);
}

// ---- object descriptions ----

void FillResponseObjectFromVrkObject(const objectmodel::TVrkObject& object, TCDObject& response) {
  response.AddString("guid", object.UniqueID().AsText());
  response.AddString("type", TServerTypeNameRegistry::GetServerTypeName(object));
  response.AddBoolean("islistable", objectmodel::TObjectToListConverters::IsListable(&object));
  const auto* property = dynamic_cast<const objectmodel::TVrkIntrinsicProperty*>(&object);
  if (property == nullptr) return;
  response.AddBoolean("ispublished", property->IsPublished());
  response.AddString("caption", property->Caption());
  objectmodel::TVarRec value;
  property->SaveValue(value);
  response.Add("value", PropertyValueToContent(value));
  response.AddString("ownerguid", objectmodel::TVrkObject::GetGUIDOrEmptyGUID(property->Owner()).AsText());
}

void FillResponseObjectFromJSONObject(std::unique_ptr<TVASContentData> json, TCDObject& response) {
  response.AddString("guid", kEmptyGuidText);
  response.AddString("type", "JSON");
  response.AddBoolean("islistable", false);
  response.Add("json", std::move(json));
}

std::unique_ptr<TVASContentData> PropertyValueToContent(const objectmodel::TVarRec& value) {
  using namespace objectmodel;
  switch (value.VType) {
    case vtObject: {
      const auto* object = dynamic_cast<const TVrkObject*>(VarRecAsObject(value));
      if (object == nullptr || gDescriptionDepth >= kMaxDescriptionDepth)
        return TCDSimpleValue::String(object == nullptr ? kEmptyGuidText : object->UniqueID().AsText());
      auto description = std::make_unique<TCDObject>();
      ++gDescriptionDepth;
      try {
        FillResponseObjectFromVrkObject(*object, *description);
      } catch (...) {
        --gDescriptionDepth;
        throw;
      }
      --gDescriptionDepth;
      return description;
    }
    case vtInteger: return TCDSimpleValue::Integer(VarRecAsInteger(value));
    case vtBoolean: return TCDSimpleValue::Boolean(VarRecAsBoolean(value));
    case vtExtended: return TCDSimpleValue::Double(VarRecAsExtended(value));
    case vtWideString:
    case vtUnicodeString: return TCDSimpleValue::String(VarRecAsString(value));
    default:
      throw EServerError("Cannot represent intrinsic property type " + std::to_string(static_cast<int>(value.VType)) +
                         " in response from Gorvan server.");
  }
}

}  // namespace vrk::server
