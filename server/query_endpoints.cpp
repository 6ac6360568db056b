// The query endpoints: "members", "namedobjects", "propertyvalues",
// "enumeration" and "list". They read the active project's model without
// changing it, on the main thread under the server's read lock, answer
// several queries per request and report each query's outcome inside the
// answer ("success", "extrainfo"); the status stays 200 once the request
// itself is understood.

#include "server/endpoints.h"

#include <optional>
#include <vector>

#include "objectmodel/enum_property.h"
#include "objectmodel/intrinsic_property.h"
#include "objectmodel/observable_object.h"
#include "runtime/text_utils.h"
#include "server/request_handler.h"

namespace vrk::server {

namespace {

// The texts of an array of simple values (other elements are refused as
// an invalid cast, like any node of the wrong kind).
std::vector<std::string> TextsOfArray(const TCDObject& action, const char* key) {
  std::vector<std::string> texts;
  const TCDArray& array = action.GetItemAs<TCDArray>(key);
  for (const auto& item : array.Items()) texts.push_back(ContentAs<TCDSimpleValue>(*item).AsString());
  return texts;
}

const TCDObject& ActionOf(TVASContentData& content) {
  return ContentAs<TCDObject>(content).GetItemAs<TCDObject>("action");
}

// ---- members ----

class TRHQueryMemberNames : public TRHQuery {
 public:
  using TRHQuery::TRHQuery;
  static const char* HandlerPathName() { return "members"; }
  static std::vector<std::string> RequestKeys() { return {"members"}; }
  TRequestHandlerLocking GetRequiredLocking() const override { return TRequestHandlerLocking::rhlRead; }

 protected:
  void DoHandle(TVASContentData& content) override {
    std::vector<std::string> guids;
    if (!TryParseRequest([&] { guids = TextsOfArray(ActionOf(content), "members"); }, 400, kSyntaxNotUnderstood))
      return;
    if (guids.empty()) return SetResponse(404, "No GUIDs specified");
    if (!CheckActiveProject()) return;
    auto answer = std::make_unique<TCDObject>();
    TCDObject& queries = answer->AddObject("queries");
    for (const std::string& guid : guids) {
      auto entry = std::make_unique<TCDObject>();
      if (guid.empty()) {
        std::vector<std::string> commands;
        FVASProjectManager->ListGlobalCommands(commands);
        entry->AddString("extrainfo", "");
        TCDArray& names = entry->AddArray("commands");
        for (std::string& name : commands) names.AddString(std::move(name));
        entry->AddString("commandlinename", "");
        entry->AddBoolean("success", true);
      } else {
        std::string error;
        objectmodel::TVrkObject* object = ResolveObject(guid, error);
        entry->AddString("extrainfo", error);
        if (object == nullptr) {
          entry->AddBoolean("success", false);
        } else {
          entry->AddString("commandlinename", object->Name());
          if (auto* observable = dynamic_cast<objectmodel::TVrkObservableObject*>(object)) {
            TCDObject& properties = entry->AddObject("properties");
            for (int i = 0; i < observable->IntrinsicPropertiesCount(); ++i) {
              objectmodel::TVrkIntrinsicProperty* property = observable->GetIntrinsicProperty(i);
              auto description = std::make_unique<TCDObject>();
              FillResponseObjectFromVrkObject(*property, *description);
              properties.Add(property->Name(), std::move(description));
            }
          }
          std::vector<std::string> commands;
          ObjectRegistry().ListObjectCommands(*object, commands);
          TCDArray& names = entry->AddArray("commands");
          for (std::string& name : commands) names.AddString(std::move(name));
          entry->AddBoolean("success", true);
        }
      }
      queries.Add(guid, std::move(entry));
    }
    SetResponseContent(std::move(answer));
  }
};

// ---- namedobjects ----

class TRHQueryObjectByName : public TRHQuery {
 public:
  using TRHQuery::TRHQuery;
  static const char* HandlerPathName() { return "namedobjects"; }
  static std::vector<std::string> RequestKeys() { return {"namedobjects"}; }
  TRequestHandlerLocking GetRequiredLocking() const override { return TRequestHandlerLocking::rhlRead; }

 protected:
  void DoHandle(TVASContentData& content) override {
    std::vector<std::string> names;
    if (!TryParseRequest([&] { names = TextsOfArray(ActionOf(content), "namedobjects"); }, 400, kSyntaxNotUnderstood))
      return;
    if (names.empty()) return SetResponse(404, "No object names specified");
    if (!CheckActiveProject()) return;
    auto answer = std::make_unique<TCDObject>();
    TCDObject& found = answer->AddObject("namedobjects");
    for (const std::string& name : names) {
      auto entry = std::make_unique<TCDObject>();
      objectmodel::TVrkObject* object = ObjectRegistry().FindObjectByName(name);
      auto description = std::make_unique<TCDObject>();
      if (object != nullptr) FillResponseObjectFromVrkObject(*object, *description);
      entry->AddBoolean("success", object != nullptr);
      entry->AddString("extrainfo", object != nullptr ? "" : "Named object does not exist in current registry.");
      entry->Add("returnedobject", std::move(description));
      found.Add(name, std::move(entry));
    }
    SetResponseContent(std::move(answer));
  }
};

// ---- propertyvalues ----

struct TPropertyValueQuery {
  std::string OwnerGuid;
  std::vector<std::string> PropertyNames;
  std::string PhaseGuid;
};

class TRHQueryPropertyValues : public TRHQuery {
 public:
  TRHQueryPropertyValues(const TURIParser& uri, THandlerServices services) : TRHQuery(uri, std::move(services)) {
    FVASObjectRepresenter = RequireInterface<IVASObjectRepresenter>("object representer");
  }
  static const char* HandlerPathName() { return "propertyvalues"; }
  static std::vector<std::string> RequestKeys() { return {"propertyvalues"}; }
  TRequestHandlerLocking GetRequiredLocking() const override { return TRequestHandlerLocking::rhlRead; }

 protected:
  void DoHandle(TVASContentData& content) override {
    TPropertyValueQuery query;
    if (!TryParseRequest([&] { query = ParseQuery(ActionOf(content)); }, 400, kSyntaxNotUnderstood)) return;
    if (query.OwnerGuid.empty()) return SetResponse(404, "No GUIDs specified");
    if (!CheckActiveProject()) return;
    auto answer = std::make_unique<TCDObject>();
    TCDObject& queries = answer->AddObject("queries");
    auto entry = std::make_unique<TCDObject>();
    Answer(query, *entry);
    queries.Add(query.OwnerGuid, std::move(entry));
    SetResponseContent(std::move(answer));
  }

 private:
  static TPropertyValueQuery ParseQuery(const TCDObject& action) {
    TPropertyValueQuery query;
    TVASContentData& request = action.GetItem("propertyvalues");
    if (auto* array = dynamic_cast<TCDArray*>(&request)) {
      if (array->GetCount() > 0) query.OwnerGuid = ContentAs<TCDSimpleValue>(array->GetItem(0)).AsString();
      return query;
    }
    const TCDObject& object = ContentAs<TCDObject>(request);
    query.OwnerGuid = object.GetSingleText("owner");
    if (object.HasKey("propertynames")) {
      query.PropertyNames = TextsOfArray(object, "propertynames");
    } else if (object.HasKey("propertyname")) {
      query.PropertyNames.push_back(object.GetSingleText("propertyname"));
    }
    if (object.HasKey("phaseguid")) query.PhaseGuid = object.GetSingleText("phaseguid");
    return query;
  }

  void Answer(const TPropertyValueQuery& query, TCDObject& entry) {
    std::string error;
    objectmodel::TVrkObservableObject* owner = ResolveObservableObject(query.OwnerGuid, error);
    if (owner == nullptr) {
      entry.AddString("extrainfo", error);
      entry.AddBoolean("success", false);
      return;
    }
    if (query.PropertyNames.empty()) {
      TIntrinsicPropertiesMap values;
      FVASObjectRepresenter->GetPropertyValues(*owner, values);
      auto properties = std::make_unique<TCDObject>();
      for (const auto& [name, value] : values) properties->Add(name, PropertyValueToContent(value));
      entry.AddString("extrainfo", "");
      entry.Add("properties", std::move(properties));
      entry.AddBoolean("success", true);
      return;
    }
    auto properties = std::make_unique<TCDObject>();
    bool success = true;
    objectmodel::TVrkObservableObject* phase = nullptr;
    if (!query.PhaseGuid.empty()) {
      phase = ResolveObservableObject(query.PhaseGuid, error);
      success = phase != nullptr;
    }
    if (success) {
      for (const std::string& name : query.PropertyNames) {
        try {
          objectmodel::TVarRec value;
          if (!FVASObjectRepresenter->GetPropertyValue(*owner, name, phase, error, value)) {
            success = false;
            break;
          }
          properties->Add(name, PropertyValueToContent(value));
        } catch (const EContentDuplicateKey&) {
          throw;
        } catch (const std::exception& failure) {
          error = failure.what();
          success = false;
          break;
        }
      }
    }
    entry.AddString("extrainfo", error);
    entry.Add("properties", std::move(properties));
    entry.AddBoolean("success", success);
  }

  std::shared_ptr<IVASObjectRepresenter> FVASObjectRepresenter;
};

// ---- enumeration ----

class TRHEnumeration : public TRHQuery {
 public:
  using TRHQuery::TRHQuery;
  static const char* HandlerPathName() { return "enumeration"; }
  static std::vector<std::string> RequestKeys() { return {"enumeration"}; }
  TRequestHandlerLocking GetRequiredLocking() const override { return TRequestHandlerLocking::rhlRead; }

 protected:
  void DoHandle(TVASContentData& content) override {
    std::vector<std::string> guids;
    if (!TryParseRequest([&] { guids = TextsOfArray(ActionOf(content), "enumeration"); }, 400, kSyntaxNotUnderstood))
      return;
    // An empty list is answered 404 with a body whose queries are empty.
    if (guids.empty()) SetResponse(404, "No GUIDs specified");
    if (!CheckActiveProject()) return;
    auto answer = std::make_unique<TCDObject>();
    TCDObject& queries = answer->AddObject("queries");
    for (const std::string& guid : guids) {
      auto entry = std::make_unique<TCDObject>();
      std::string error;
      objectmodel::TVrkObject* object = ResolveObject(guid, error);
      if (object == nullptr) {
        entry->AddString("extrainfo", error);
        entry->AddBoolean("success", false);
      } else if (auto* enumeration = dynamic_cast<objectmodel::TIPEnumeration*>(object)) {
        TCDObject& values = entry->AddObject("enumvalues");
        for (int i = 0; i < enumeration->EnumerationCount(); ++i)
          values.AddInteger(enumeration->EnumerationStringCompact(i), i);
        entry->AddString("extrainfo", "");
        entry->AddBoolean("success", true);
      } else {
        entry->AddString("extrainfo", "Guid " + guid + " does not refer to an enumeration intrinsic property type.");
        entry->AddBoolean("success", false);
      }
      queries.Add(guid, std::move(entry));
    }
    SetResponseContent(std::move(answer));
  }
};

// ---- list ----

struct TListQuery {
  std::string Guid;
  std::string Method;
  std::optional<std::int32_t> StartIndex;
  std::optional<std::int32_t> StopIndex;
};

class TRHQueryListable : public TRHQuery {
 public:
  TRHQueryListable(const TURIParser& uri, THandlerServices services) : TRHQuery(uri, std::move(services)) {
    FVASObjectRepresenter = RequireInterface<IVASObjectRepresenter>("object representer");
  }
  static const char* HandlerPathName() { return "list"; }
  static std::vector<std::string> RequestKeys() { return {"listqueries"}; }
  TRequestHandlerLocking GetRequiredLocking() const override { return TRequestHandlerLocking::rhlRead; }

 protected:
  void DoHandle(TVASContentData& content) override {
    std::vector<TListQuery> queries;
    if (!TryParseRequest([&] { queries = ParseQueries(ActionOf(content)); }, 400, kSyntaxNotUnderstood)) return;
    if (queries.empty()) return SetResponse(404, "No GUIDs specified");
    if (!CheckActiveProject()) return;
    auto answer = std::make_unique<TCDObject>();
    TCDArray& results = answer->AddArray("listqueries");
    for (const TListQuery& query : queries) Answer(query, results.AddObject());
    SetResponseContent(std::move(answer));
  }

 private:
  static std::vector<TListQuery> ParseQueries(const TCDObject& action) {
    std::vector<TListQuery> queries;
    for (const auto& item : action.GetItemAs<TCDArray>("listqueries").Items()) {
      const TCDObject& object = ContentAs<TCDObject>(*item);
      TListQuery query;
      query.Method = object.GetItemAs<TCDSimpleValue>("method").AsString();
      query.Guid = object.GetItemAs<TCDSimpleValue>("guid").AsString();
      if (object.HasKey("startindex")) query.StartIndex = object.GetItemAs<TCDSimpleValue>("startindex").AsInt32();
      if (object.HasKey("stopindex")) query.StopIndex = object.GetItemAs<TCDSimpleValue>("stopindex").AsInt32();
      queries.push_back(std::move(query));
    }
    return queries;
  }

  // Negative indices count from the end; "allowance" is 1 for a stop index,
  // which may point one past the last item.
  static std::int64_t NormaliseIndex(std::int64_t index, std::int64_t count, std::int64_t allowance) {
    if (index >= 0 && index < count + allowance) return index;
    if (index < 0 && index - allowance >= -count) return count + index;
    return index;
  }

  void Answer(const TListQuery& query, TCDObject& result) {
    std::string error;
    bool success = false;
    std::unique_ptr<TVASContentData> output;
    if (objectmodel::TVrkObject* object = ResolveObject(query.Guid, error)) {
      std::unique_ptr<TVASListAccess> list = FVASObjectRepresenter->GetListAccess(*object);
      if (!list) {
        error = "Guid " + query.Guid + " does not refer to a listable object.";
      } else if (runtime::SameText(query.Method, "count")) {
        output = TCDSimpleValue::Integer(list->Count());
        success = true;
      } else if (runtime::SameText(query.Method, "sublist")) {
        output = SubList(*list, query);
        success = true;
      } else if (runtime::SameText(query.Method, "index")) {
        output = IndexItem(*list, query, error);
        success = output != nullptr;
      } else {
        error = "List method named " + query.Method + " is unrecognised.";
      }
    }
    result.AddBoolean("success", success);
    result.AddString("extrainfo", error);
    result.AddString("guid", query.Guid);
    result.AddString("methodname", query.Method);
    if (query.StartIndex) result.AddInteger("startindex", *query.StartIndex);
    if (query.StopIndex) result.AddInteger("stopindex", *query.StopIndex);
    if (output) result.Add("outputdata", std::move(output));
  }

  static std::unique_ptr<TVASContentData> SubList(const TVASListAccess& list, const TListQuery& query) {
    auto items = std::make_unique<TCDArray>();
    const std::int64_t count = list.Count();
    if (count == 0) return items;
    std::int64_t start = NormaliseIndex(query.StartIndex.value_or(0), count, 0);
    if (start >= count) return items;
    if (start < 0) start = 0;
    std::int64_t stop = query.StopIndex ? NormaliseIndex(*query.StopIndex, count, 1) : count;
    if (stop < 0) return items;
    if (stop > count) stop = count;
    if (start < stop) {
      std::unique_ptr<TVASListAccess> part = list.SubList(static_cast<int>(start), static_cast<int>(stop));
      for (int i = 0; i < part->Count(); ++i) items->Add(part->Item(i));
    }
    return items;
  }

  static std::unique_ptr<TVASContentData> IndexItem(const TVASListAccess& list, const TListQuery& query,
                                                    std::string& error) {
    if (!query.StartIndex) {
      error = "An index query was supplied without a start index value.";
      return nullptr;
    }
    const std::int64_t count = list.Count();
    if (count == 0) {
      error = "The specified list is empty.";
      return nullptr;
    }
    const std::int64_t index = NormaliseIndex(*query.StartIndex, count, 0);
    if (index < 0 || index >= count) {
      error = "List index " + std::to_string(*query.StartIndex) + " is out of range.";
      return nullptr;
    }
    return list.Item(static_cast<int>(index));
  }

  std::shared_ptr<IVASObjectRepresenter> FVASObjectRepresenter;
};

}  // namespace

void RegisterQueryEndpoints() {
  TVASRequestHandlerRegistry::RegisterClass<TRHEnumeration>();
  TVASRequestHandlerRegistry::RegisterClass<TRHQueryListable>();
  TVASRequestHandlerRegistry::RegisterClass<TRHQueryMemberNames>();
  TVASRequestHandlerRegistry::RegisterClass<TRHQueryObjectByName>();
  TVASRequestHandlerRegistry::RegisterClass<TRHQueryPropertyValues>();
}

}  // namespace vrk::server
