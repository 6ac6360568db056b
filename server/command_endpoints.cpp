// The command, environment, tokenizer and exceptions endpoints.

#include <vector>

#include "commands/tokenizer.h"
#include "objectmodel/errors.h"
#include "objectmodel/unique_id.h"
#include "objectmodel/vrk_object.h"
#include "runtime/text_utils.h"
#include "server/content_json.h"
#include "server/endpoints.h"
#include "server/request_handler.h"

namespace vrk::server {

namespace {

const TCDObject& CommandActionOf(TVASContentData& content) {
  return ContentAs<TCDObject>(content).GetItemAs<TCDObject>("action");
}

// Line breaks and other control characters would end a command early or
// start a second one: each becomes a blank (a CR LF pair one blank).
std::string BlankControlCharacters(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      result += ' ';
      ++i;
    } else {
      result += c < 32 ? ' ' : static_cast<char>(c);
    }
  }
  return result;
}

// ---- commands ----

class TRHCommands : public TRHQuery {
 public:
  TRHCommands(const TURIParser& uri, THandlerServices services) : TRHQuery(uri, std::move(services)) {
    ObjectRegistry();
    FVASInterpreter = RequireInterface<IVASInterpreter>("interpreter");
    FVASObjectRepresenter = RequireInterface<IVASObjectRepresenter>("object representer");
  }
  static const char* HandlerPathName() { return "commands"; }
  static std::vector<std::string> RequestKeys() { return {"commands"}; }
  TRequestHandlerLocking GetRequiredLocking() const override { return TRequestHandlerLocking::rhlWrite; }

 protected:
  void DoHandle(TVASContentData& content) override {
    std::vector<std::string> commands;
    if (!TryParseRequest(
            [&] {
              for (const auto& item : CommandActionOf(content).GetItemAs<TCDArray>("commands").Items())
                commands.push_back(ContentAs<TCDSimpleValue>(*item).AsString());
            },
            400, kSyntaxNotUnderstood))
      return;
    if (commands.empty()) return SetResponse(404, "Commands not specified");
    if (!CheckActiveProject()) return;
    auto answer = std::make_unique<TCDObject>();
    TCDArray& results = answer->AddArray("commands");
    for (const std::string& command : commands)
      if (!RunOne(command, results.AddObject())) break;
    SetResponseContent(std::move(answer));
  }

 private:
  // Puts the command text of each registered object named by a GUID in
  // braces in place of the GUID. False with "error" when a GUID does not
  // resolve; "result" then holds the text as far as it got.
  bool SubstituteObjectReferences(const std::string& text, std::string& result, std::string& error) {
    static constexpr std::size_t kSpan = 38;
    result.clear();
    std::size_t i = 0;
    while (i < text.size()) {
      if (text[i] == '{' && i + kSpan - 1 < text.size() && text[i + kSpan - 1] == '}') {
        const std::string span = text.substr(i, kSpan);
        bool isGuid = true;
        try {
          objectmodel::TUniqueID::FromText(span);
        } catch (const objectmodel::EVrkException&) {
          isGuid = false;
        }
        if (isGuid) {
          objectmodel::TVrkObject* object = ResolveObject(span, error);
          if (object == nullptr) return false;
          try {
            result += FVASObjectRepresenter->GetCommandText(*object);
          } catch (const std::exception& failure) {
            error = failure.what();
            return false;
          }
        } else {
          result += span;
        }
        i += kSpan;
        continue;
      }
      result += text[i++];
    }
    return true;
  }

  bool RunOne(const std::string& command, TCDObject& result) {
    std::string text;
    std::string error;
    bool success = false;
    int errorPos = 0;
    std::string extraInfo;
    std::string debugInfo;
    if (SubstituteObjectReferences(command, text, error)) {
      text = BlankControlCharacters(text);
      success = FVASInterpreter->RunCommand(text, errorPos, extraInfo, debugInfo);
    } else {
      extraInfo = error;
    }
    result.AddString("command", text);
    TCDObject& feedback = result.AddObject("feedback");
    feedback.AddBoolean("success", success);
    feedback.AddInteger("errorpos", errorPos);
    feedback.AddString("extrainfo", success && extraInfo.empty() ? std::string("OK") : extraInfo);
    feedback.AddString("debuginfo", debugInfo);
    if (!success) return false;
    std::vector<TReturnedServerObject> objects;
    FVASInterpreter->GetReturnedObjects(objects);
    TCDArray& returned = feedback.AddArray("returnedobjects");
    for (const TReturnedServerObject& object : objects) {
      TCDObject& description = returned.AddObject();
      if (object.Object != nullptr)
        FillResponseObjectFromVrkObject(*object.Object, description);
      else if (object.Content)
        FillResponseObjectFromJSONObject(object.Content->Clone(), description);
      else
        throw EServerError("Can't convert output object with type nil");
    }
    std::vector<double> values;
    FVASInterpreter->GetReturnedValues(values);
    TCDArray& numbers = feedback.AddArray("returnedvalues");
    for (double value : values) numbers.Add(TCDSimpleValue::Double(value));
    return true;
  }

  std::shared_ptr<IVASInterpreter> FVASInterpreter;
  std::shared_ptr<IVASObjectRepresenter> FVASObjectRepresenter;
};

// ---- environment ----

class TRHEnvironment : public TRHCustom {
 public:
  using TRHCustom::TRHCustom;
  static const char* HandlerPathName() { return "environment"; }
  static std::vector<std::string> RequestKeys() { return {"name", "filename"}; }
  TRequestHandlerLocking GetRequiredLocking() const override { return TRequestHandlerLocking::rhlWrite; }

 protected:
  void DoHandle(TVASContentData& content) override {
    std::string action;
    if (!TryParseRequest([&] { action = CommandActionOf(content).GetSingleText("name"); }, 400, kSyntaxNotUnderstood))
      return;
    auto extension = std::dynamic_pointer_cast<IVASProjectManagerExtension>(FVASProjectManager);
    // A project the user keeps open (a changed chart's Cancel) is not told
    // as closed.
    const auto closeActiveProject = [&] {
      if (FVASProjectManager->CloseActiveProject()) return true;
      SetResponse(404, "The active project was not closed: the user kept it open.");
      return false;
    };
    if (runtime::SameText(action, "new") && extension) {
      if (closeActiveProject()) extension->NewProject();
    } else if (runtime::SameText(action, "close")) {
      closeActiveProject();
    } else if (runtime::SameText(action, "open")) {
      OpenProject(CommandActionOf(content));
    } else if (runtime::SameText(action, "recover") && extension) {
      extension->RecoverProject();
    } else {
      SetResponse(404, "Incorrect or unspecified action: " + action);
    }
  }

 private:
  void OpenProject(const TCDObject& action) {
    std::string fileName;
    if (!TryParseRequest([&] { fileName = action.GetSingleText("filename"); }, 404,
                         "No filename specified in request to open project."))
      return;
    if (!FVASProjectManager->OpenProjectFile(fileName))
      SetResponse(404, "Incorrect or unspecified file name, or not a valid project: " + fileName);
  }
};

// ---- tokenizer ----

void AppendTokenizedTexts(const TCDArray& texts, TCDArray& results) {
  for (const auto& item : texts.Items())
    if (const auto* value = dynamic_cast<const TCDSimpleValue*>(item.get()))
      results.Add(TokenizeText(value->AsString()));
}

class TRHTokenizer : public TRHQuery {
 public:
  using TRHQuery::TRHQuery;
  static const char* HandlerPathName() { return "tokenizer"; }
  static std::vector<std::string> RequestKeys() { return {"tokenize"}; }
  TRequestHandlerLocking GetRequiredLocking() const override { return TRequestHandlerLocking::rhlNone; }

 protected:
  void DoHandle(TVASContentData& content) override {
    const TCDArray* texts = nullptr;
    if (!TryParseRequest([&] { texts = &CommandActionOf(content).GetItemAs<TCDArray>("tokenize"); }, 400,
                         kSyntaxNotUnderstood))
      return;
    auto answer = std::make_unique<TCDObject>();
    AppendTokenizedTexts(*texts, answer->AddArray("tokenize"));
    SetResponseContent(std::move(answer));
  }
};

// ---- exceptions ----

class TRHExceptions : public TVASRequestHandler {
 public:
  using TVASRequestHandler::TVASRequestHandler;
  static const char* HandlerPathName() { return "exceptions"; }
  static std::vector<std::string> RequestKeys() { return {"name"}; }

 protected:
  void DoHandle(TVASContentData& content) override {
    std::string action;
    if (!TryParseRequest([&] { action = CommandActionOf(content).GetSingleText("name"); }, 400, kSyntaxNotUnderstood))
      return;
    const bool getLast = runtime::SameText(action, "getlast");
    if (!getLast && !runtime::SameText(action, "peeklast"))
      return SetResponse(404, "Incorrect or unspecified action: " + action);
    const std::string text = Services().LastExceptionText ? Services().LastExceptionText(getLast) : std::string();
    auto answer = std::make_unique<TCDObject>();
    answer->AddArray("exceptions").AddString(text);
    SetResponseContent(std::move(answer));
  }
};

}  // namespace

std::unique_ptr<TCDObject> TokenizeText(const std::string& text) {
  const commands::TVrkTokenizer tokenizer(text);
  auto result = std::make_unique<TCDObject>();
  TCDArray& tokens = result->AddArray("tokens");
  for (const commands::TVrkToken& token : tokenizer.Tokens()) {
    TCDObject& entry = tokens.AddObject();
    entry.AddInteger("position", token.OriginalPosition());
    entry.AddInteger("length", token.OriginalLength());
    entry.AddString("type", runtime::LowerCase(token.Data().TypeName()));
    entry.AddString("value", std::string(tokenizer.TokenText(token)));
    if (const auto* data = token.DataAs<commands::TTokenDataText>()) {
      entry.AddString("content", data->Content);
    } else if (const auto* comment = token.DataAs<commands::TTokenDataComment>()) {
      entry.AddString("content", comment->Content);
    } else if (const auto* external = token.DataAs<commands::TTokenDataExternalInterpreter>()) {
      entry.AddString("interpretername", external->InterpreterName);
      entry.AddString("externalcommand", external->ExternalCommand);
      entry.AddString("content", external->Content);
    } else if (const auto* bracket = token.DataAs<commands::TTokenDataOperandBracket>()) {
      entry.AddString("brackettype", bracket->BracketTypeInText());
      entry.AddString("bracketstate", bracket->BracketStateInText());
    }
  }
  result->AddBoolean("success", !tokenizer.HasError());
  result->AddInteger("errorpos", tokenizer.ErrorPos());
  result->AddString("extrainfo", tokenizer.ErrorMessage());
  result->AddString("tokenize", text);
  return result;
}

std::string TokenizeJsonRequest(const std::string& request) {
  std::unique_ptr<TVASContentData> content = TCSJSON::CreateContentDataFromString(request);
  auto* object = dynamic_cast<TCDObject*>(content.get());
  if (object == nullptr)
    throw EServerError(std::string("Expected content type TCDObject, but found ") + content->ClassName());
  auto* texts = dynamic_cast<TCDArray*>(&object->GetItem("tokenize"));
  if (texts == nullptr)
    throw EServerError(std::string("Expected parameter type TCDArray, but found ") +
                       object->GetItem("tokenize").ClassName());
  TCDObject answer;
  AppendTokenizedTexts(*texts, answer.AddArray("tokenize"));
  return TCSJSON::ContentDataToString(answer);
}

void RegisterCommandEndpoints() {
  TVASRequestHandlerRegistry::RegisterClass<TRHCommands>();
  TVASRequestHandlerRegistry::RegisterClass<TRHEnvironment>();
  TVASRequestHandlerRegistry::RegisterClass<TRHTokenizer>();
}

void RegisterStandardHandlers() {
  TVASRequestHandlerRegistry::RegisterClass<TRHExceptions>();
  RegisterCommandEndpoints();
  RegisterQueryEndpoints();
}

}  // namespace vrk::server
