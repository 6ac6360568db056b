/*
 * Answers the scripting server's calls by passing them to the active project's interpreter, the
 * identity registers and the object model. No interpreter is kept between calls: methods that need
 * one fetch it through Interpreter(), which raises EServerError when there is none. Results of a
 * command stay in the interpreter, so GetReturnedObjects and GetReturnedValues are to be called
 * after RunCommand and before another command runs. Lists are handed out as a view over object
 * pointers that describes an item only when it is asked for.
 */
#include "server/interpreter_adapter.h"

#include "commands/interpreter.h"
#include "commands/object_accessors.h"
#include "commands/tokenizer.h"
#include "objectmodel/access_strategy.h"
#include "objectmodel/list_converters.h"
#include "objectmodel/observable_object.h"
#include "server/content_json.h"
#include "server/request_handler.h"
#include "server/server_errors.h"

namespace vrk::server {

namespace {

// The items of a listable object, each described as in every answer.
class TObjectListAccess : public TVASListAccess {
 public:
  explicit TObjectListAccess(std::vector<objectmodel::TVrkObject*> items) : FItems(std::move(items)) {}
  int Count() const override { return static_cast<int>(FItems.size()); }
  // The range is half open: start 1 and stop 3 give items 1 and 2. The bounds are not checked
  // here, so the caller must keep 0 <= start <= stop <= Count().
  std::unique_ptr<TVASListAccess> SubList(int start, int stop) const override {
    return std::make_unique<TObjectListAccess>(
        std::vector<objectmodel::TVrkObject*>(FItems.begin() + start, FItems.begin() + stop));
  }
  std::unique_ptr<TVASContentData> Item(int index) const override {
    auto description = std::make_unique<TCDObject>();
    // A negative index turns into a huge unsigned one, so at() raises std::out_of_range for it
    // just as for an index past the end.
    FillResponseObjectFromVrkObject(*FItems.at(static_cast<std::size_t>(index)), *description);
    return description;
  }

 private:
  // Not owned: the objects must outlive this list and each sub-list, which copies the pointers
  // only.
  std::vector<objectmodel::TVrkObject*> FItems;
};

bool ReadableProperty(const objectmodel::TVrkIntrinsicProperty& property) {
  const objectmodel::TAccessStrategyIP_Virtual* strategy = objectmodel::EffectiveAccessStrategy(property);
  // A strategy, when there is one, decides alone; the published flag counts only without one.
  return strategy == nullptr ? property.IsPublished() : strategy->GetIsValidForReading(property);
}

}  // namespace

commands::TVrkInterpreter& TInterpreterServerAdapter::Interpreter() {
  // An unset callback and a null answer are treated alike, as no active project.
  commands::TVrkInterpreter* interpreter = FHost.ActiveInterpreter ? FHost.ActiveInterpreter() : nullptr;
  if (interpreter == nullptr) throw EServerError("No active project");
  return *interpreter;
}

// Without a callback closing counts as done, whereas OpenProjectFile reports failure without one.
bool TInterpreterServerAdapter::CloseActiveProject() { return !FHost.CloseActiveProject || FHost.CloseActiveProject(); }

bool TInterpreterServerAdapter::OpenProjectFile(const std::string& fileName) {
  return FHost.OpenProjectFile && FHost.OpenProjectFile(fileName);
}

bool TInterpreterServerAdapter::HasActiveProject() {
  return FHost.ActiveInterpreter && FHost.ActiveInterpreter() != nullptr;
}

void TInterpreterServerAdapter::ListGlobalCommands(std::vector<std::string>& names) {
  Interpreter().ListGlobalCommands(names);
}

bool TInterpreterServerAdapter::RunCommand(const std::string& command, int& errorPos, std::string& extraInfo,
                                           std::string& debugInfo) {
  // Fetched once, so that the result and the three details come from the same interpreter.
  commands::TVrkInterpreter& interpreter = Interpreter();
  const bool success = interpreter.Interpret(command);
  errorPos = interpreter.LastErrorPos();
  extraInfo = interpreter.LastExtraInfo();
  debugInfo = interpreter.LastDebugInfo();
  return success;
}

void TInterpreterServerAdapter::GetReturnedObjects(std::vector<TReturnedServerObject>& objects) {
  for (const commands::TReturnedObject& returned : Interpreter().ReturnedObjects()) {
    TReturnedServerObject object;
    object.Object = returned.Object;
    // An entry with an object carries no content; only one without an object has its text parsed.
    if (returned.Object == nullptr) {
      try {
        object.Content = TCSJSON::CreateContentDataFromString(returned.Json);
      } catch (const EContentDataError&) {
        // A command that answered text that is no JSON: the text itself.
        object.Content = TCDSimpleValue::String(returned.Json);
      }
    }
    objects.push_back(std::move(object));
  }
}

void TInterpreterServerAdapter::GetReturnedValues(std::vector<double>& values) {
  const std::vector<double>& returned = Interpreter().ReturnedValues();
  // Appends: a caller's {1} with returned {2, 3} becomes {1, 2, 3}.
  values.insert(values.end(), returned.begin(), returned.end());
}

objectmodel::TVrkObject* TInterpreterServerAdapter::FindObjectByName(const std::string& name) {
  return Interpreter().Environment().FindObject(name);
}

objectmodel::TVrkObject* TInterpreterServerAdapter::FindObjectByID(const objectmodel::TUniqueID& id) {
  // Objects register themselves (TVrkObject*) under their GUID.
  objectmodel::TUniqueIDRegister* project = FHost.ActiveUIDRegister ? FHost.ActiveUIDRegister() : nullptr;
  // The project's register goes first, so its object wins when both registers know the GUID. The
  // cast from void* adjusts no address, hence it holds only for pointers registered as exactly
  // TVrkObject*.
  if (project != nullptr)
    if (void* object = project->Get(id)) return static_cast<objectmodel::TVrkObject*>(object);
  if (void* object = objectmodel::GlobalUniqueIDRegister().Get(id))
    return static_cast<objectmodel::TVrkObject*>(object);
  return nullptr;
}

void TInterpreterServerAdapter::ListObjectCommands(objectmodel::TVrkObject& object, std::vector<std::string>& names) {
  Interpreter().ListObjectCommands(&object, names);
}

void TInterpreterServerAdapter::GetPropertyValues(objectmodel::TVrkObservableObject& object,
                                                  TIntrinsicPropertiesMap& values) {
  for (int i = 0; i < object.IntrinsicPropertiesCount(); ++i) {
    const objectmodel::TVrkIntrinsicProperty* property = object.GetIntrinsicProperty(i);
    if (property == nullptr || !ReadableProperty(*property)) continue;
    // Inside the loop, so that a property that raises costs only its own entry.
    try {
      values.emplace_back(property->Name(), objectmodel::TASIP_Default::GetValue(*property));
    } catch (const objectmodel::EVrkException&) {
      // A kind without a value of its own (a table, an image) is left out.
    }
  }
}

bool TInterpreterServerAdapter::GetPropertyValue(objectmodel::TVrkObservableObject& object,
                                                 const std::string& propertyName, objectmodel::TVrkObservableObject*,
                                                 std::string& error, objectmodel::TVarRec& value) {
  const objectmodel::TVrkIntrinsicProperty* property = object.GetIntrinsicPropertyByName(propertyName);
  if (property == nullptr || !ReadableProperty(*property)) {
    error = "The object " + object.Name() + " has no readable property named " + propertyName + ".";
    return false;
  }
  // Not caught here, unlike in GetPropertyValues: an EVrkException from a kind without a value
  // reaches the caller, with error left unset.
  value = objectmodel::TASIP_Default::GetValue(*property);
  return true;
}

std::unique_ptr<TVASListAccess> TInterpreterServerAdapter::GetListAccess(objectmodel::TVrkObject& object) {
  const objectmodel::TObjectToListConverter* converter = objectmodel::TObjectToListConverters::GetConverterFor(&object);
  // Null tells that the object is not listable; a listable object without items gives a list whose
  // Count() is 0.
  if (converter == nullptr) return nullptr;
  return std::make_unique<TObjectListAccess>(converter->ToList(object));
}

std::string TInterpreterServerAdapter::GetCommandText(objectmodel::TVrkObject& object) {
  const std::string text = Interpreter().GetCommandText(object);
  const commands::TVrkTokenizer tokenizer(text, true);
  // The length test catches what the token leaves out: an identifier of 4 bytes followed by a
  // blank is one token, but the text has 5 bytes, so it is refused.
  if (tokenizer.HasError() || tokenizer.TokenCount() != 1 ||
      tokenizer.GetToken(0).Kind() != commands::TTokenKind::tkIdentifier ||
      tokenizer.GetToken(0).ByteLength() != text.size())
    throw EServerError("The object \"" + text + "\" has no name that command text can hold unchanged.");
  return text;
}

}  // namespace vrk::server
