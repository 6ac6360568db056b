/*
 * Runs command text in stages: the whole text is tokenized, split into commands and checked for
 * syntax before the first command runs; then each command in turn has its names resolved, a form
 * chosen and its handler called inside an undo snapshot of its own. A later command can therefore
 * name what an earlier one made, and the earlier ones stay done when a later one fails. Errors go
 * through Fail into the FLast fields, which Interpret resets at its start and a prediction saves
 * and restores. Object names are looked up among the environment's named objects first, then in
 * the object manager's registry.
 */
#include "commands/interpreter.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "commands/command_text.h"
#include "commands/commands_errors.h"
#include "objectmodel/intrinsic_property.h"
#include "objectmodel/names.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/vrk_object.h"
#include "runtime/format.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/logging.h"
#include "runtime/translation.h"
#include "runtime/version_info.h"

namespace vrk::commands {

using objectmodel::TVrkObject;

namespace {

// Shared by all interpreters of the process and false until ReadStartToggles has been called.
bool ReportMemoryUsage = false;

std::string TrInterpreter(std::string_view text) { return runtime::TranslateUiText(text); }

// Peak resident memory of the process in kB since the last reset; -1 when
// unknown. Resetting writes "5" to clear_refs (Linux 4.0 and later).
long PeakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // A line such as "VmHWM:   20480 kB" loses its first six characters; the stream then skips the
    // blanks and reads 20480.
    if (line.rfind("VmHWM:", 0) == 0) {
      std::istringstream fields(line.substr(6));
      long kilobytes = -1;
      fields >> kilobytes;
      return kilobytes;
    }
  }
  return -1;
}

// Where the file cannot be opened nothing is reset, and a peak read later may stem from before the
// command.
void ResetPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  if (clear) clear << "5";
}

}  // namespace

// ---- environment ----

void TInterpreterEnvironment::AddNamedObject(TVrkObject* object) {
  // Nil and repeated objects are dropped here, which is why the loops over the list use its
  // entries without a nil test. The list holds plain pointers and owns nothing: an object has to
  // be removed before its memory goes, as even asking whether it is being destroyed reads it.
  if (object != nullptr && std::find(FNamedObjects.begin(), FNamedObjects.end(), object) == FNamedObjects.end())
    FNamedObjects.push_back(object);
}

void TInterpreterEnvironment::RemoveNamedObject(TVrkObject* object) { std::erase(FNamedObjects, object); }

// The order of adding counts: Dispatch offers a command to the default objects in this order and
// stops at the first that takes it.
void TInterpreterEnvironment::AddDefaultObject(TVrkObject* object) {
  if (object != nullptr && std::find(FDefaultObjects.begin(), FDefaultObjects.end(), object) == FDefaultObjects.end())
    FDefaultObjects.push_back(object);
}

void TInterpreterEnvironment::RemoveDefaultObject(TVrkObject* object) { std::erase(FDefaultObjects, object); }

// Named objects come before registered ones, so one of them hides a registry object of the same
// name. Objects being destroyed are passed over as if they were absent, and a name that is empty
// after normalizing finds nothing.
TVrkObject* TInterpreterEnvironment::FindObject(std::string_view name) const {
  const std::string key = objectmodel::NormalizeNameText(name, false);
  if (key.empty()) return nullptr;
  for (TVrkObject* object : FNamedObjects)
    if (!object->IsFreedOrBeingDestroyed() && objectmodel::SameTextAscii(object->Name(), key)) return object;
  if (FObjectManager != nullptr) {
    TVrkObject* object = FObjectManager->ObjectRegistry()->GetObject(key);
    if (object != nullptr && !object->IsFreedOrBeingDestroyed()) return object;
  }
  return nullptr;
}

std::vector<TVrkObject*> TInterpreterEnvironment::AllNamedObjects() const {
  std::vector<TVrkObject*> objects;
  for (TVrkObject* object : FNamedObjects)
    if (!object->IsFreedOrBeingDestroyed()) objects.push_back(object);
  if (FObjectManager != nullptr) {
    std::vector<TVrkObject*> registered;
    // An object may be both named and registered; it is listed once, at its place among the named
    // ones.
    for (const auto& [key, object] : FObjectManager->ObjectRegistry()->Items())
      if (object != nullptr && !object->IsFreedOrBeingDestroyed() &&
          std::find(objects.begin(), objects.end(), object) == objects.end())
        registered.push_back(object);
    // Sorting makes the result independent of the registry's own order. The named objects in front
    // keep the order in which they were added, and ExampleTarget picks the first match in this
    // sequence.
    std::sort(registered.begin(), registered.end(),
              [](const TVrkObject* a, const TVrkObject* b) { return a->Name() < b->Name(); });
    objects.insert(objects.end(), registered.begin(), registered.end());
  }
  return objects;
}

// ---- interpreter ----

struct TVrkInterpreter::TParsedCommand {
  // The command's tokens without comments, as indices into the tokenizer.
  std::vector<int> Tokens;
  std::string Name;
  // Where errors are reported that belong to no particular argument, such as an exception from the
  // handler.
  int NamePosition = 0;
  // Empty after parsing. The values are built when the command is run or predicted, because names
  // are resolved at that moment.
  std::vector<TCommandValue> Arguments;
  // The command as written (from its first to its last token).
  std::string Text;
};

// What Dispatch found: the form to call, the object it works on (nil for a global command) and the
// arguments as the pattern match handed them back.
struct TVrkInterpreter::TDispatch {
  TVrkObject* Target = nullptr;
  TCommandForm Form;
  std::vector<TCommandValue> Arguments;
};

TVrkInterpreter::TVrkInterpreter(objectmodel::TVrkObjectManager* objectManager)
    : FEnvironment(objectManager), FOwnerThread(std::this_thread::get_id()) {}

TVrkInterpreter::~TVrkInterpreter() = default;

// The memory toggle is read here once, while the toggles for run time and the version comment are
// asked at each use. A change to the memory toggle takes effect at the next call of this method.
void TVrkInterpreter::ReadStartToggles() {
  ReportMemoryUsage = runtime::IsHiddenToggleOn("REPORT_COMMAND_MEMORY_USAGE");
}

// A property is named through its owner, by recursion: DrawLegend owned by Plot_1 gives
// "Plot_1.DrawLegend", the path ResolveName walks back. An object that has no owning property
// chain must have a name of its own, otherwise this throws.
std::string TVrkInterpreter::GetCommandText(const TVrkObject& object) const {
  if (const auto* property = dynamic_cast<const objectmodel::TVrkIntrinsicProperty*>(&object)) {
    if (property->Owner() != nullptr) return GetCommandText(*property->Owner()) + "." + property->Name();
  }
  const std::string name = object.Name();
  if (name.empty())
    throw ECommandsError(runtime::FormatDot(
        TrInterpreter("The %s object has no name by which command text can name it"), {object.ClassType().TypeName()}));
  return name;
}

std::string TVrkInterpreter::MakeCommandText(const std::string& commandName, const TVrkObject* target,
                                             const std::vector<objectmodel::TVarRec>& parameters) const {
  std::string text = commandName;
  if (target != nullptr) text += " " + GetCommandText(*target);
  // Objects among the parameters are named in the same way as the target, so an unnamed one makes
  // this throw as well.
  const auto objectText = [this](const TVrkObject& object) { return GetCommandText(object); };
  for (const objectmodel::TVarRec& parameter : parameters) text += " " + CommandParamText(parameter, objectText);
  return text;
}

std::string TVrkInterpreter::MakeCommandText(const std::string& commandName,
                                             const std::vector<objectmodel::TVarRec>& parameters) const {
  return MakeCommandText(commandName, nullptr, parameters);
}

// The nil class stands for the commands that need no object. Both listing methods append, leaving
// what the caller already has in "names".
void TVrkInterpreter::ListGlobalCommands(std::vector<std::string>& names) const {
  for (std::string& name : TObjectAccessors::CommandNames(nullptr)) names.push_back(std::move(name));
}

void TVrkInterpreter::ListObjectCommands(const TVrkObject* object, std::vector<std::string>& names) const {
  if (object == nullptr) return;
  for (std::string& name : TObjectAccessors::CommandNames(&object->ClassType())) names.push_back(std::move(name));
}

// Answers false so that callers can report and leave in one statement. Positions count from 1 and
// smaller ones are raised to 1, which leaves 0 in FLastErrorPos to mean that there is no error.
bool TVrkInterpreter::Fail(int position, const std::string& message) {
  FLastSuccess = false;
  FLastErrorPos = position < 1 ? 1 : position;
  FLastExtraInfo = message;
  return false;
}

// A command starts at the first token and at each token on a new line outside brackets. In "zoom
// Plot_1 (1,\n2)\nhelp" the break before "2" falls at depth 1 and continues the command, while the
// one before "help" falls at depth 0 and starts the second. A command is added together with its
// first token, so its token list is not empty.
bool TVrkInterpreter::SplitCommands(const TVrkTokenizer& tokenizer, std::vector<TParsedCommand>& commands) {
  const std::string& text = tokenizer.Text();
  int depth = 0;
  std::size_t previousEnd = 0;
  bool haveCurrent = false;
  for (int i = 0; i < tokenizer.TokenCount(); ++i) {
    const TVrkToken& token = tokenizer.GetToken(i);
    // Line breaks are looked for between a token and the one before it, so a break inside a quoted
    // text does not end a command. Comments move previousEnd as well.
    const std::string_view gap = std::string_view(text).substr(previousEnd, token.ByteOffset() - previousEnd);
    const bool newLine = gap.find_first_of("\r\n") != std::string_view::npos;
    previousEnd = token.ByteOffset() + token.ByteLength();
    // Splitting is over before anything runs, so one such line refuses the whole text, including
    // the commands above it.
    if (token.Kind() == TTokenKind::tkExternalInterpreter) {
      const auto* data = token.DataAs<TTokenDataExternalInterpreter>();
      return Fail(
          token.OriginalPosition(),
          runtime::FormatDot(TrInterpreter("The external interpreter \"%s\" is not available: its lines are not run"),
                             {data->InterpreterName}));
    }
    if (token.Kind() == TTokenKind::tkComment) continue;
    if (!haveCurrent || (newLine && depth == 0)) {
      commands.emplace_back();
      haveCurrent = true;
      depth = 0;
    }
    commands.back().Tokens.push_back(i);
    if (const auto* bracket = token.DataAs<TTokenDataOperandBracket>()) depth += bracket->IsOpening() ? 1 : -1;
  }
  for (TParsedCommand& command : commands) {
    const TVrkToken& first = tokenizer.GetToken(command.Tokens.front());
    const TVrkToken& last = tokenizer.GetToken(command.Tokens.back());
    // Comments before the first and after the last token are cut off: "# a\nset x 1 # b" gives
    // "set x 1". This text labels the undo step and goes to the log and to FOnCommandRun.
    command.Text = text.substr(first.ByteOffset(), last.ByteOffset() + last.ByteLength() - first.ByteOffset());
  }
  return true;
}

namespace {

// Checks the syntax of a command's arguments from token "index" on,
// without resolving names; answers false with the position and message of
// the first error.
bool CheckValueSyntax(const TVrkTokenizer& tokenizer, const std::vector<int>& tokens, std::size_t& index, int& errorPos,
                      std::string& message) {
  // The caller guarantees that "index" lies within the tokens. On success it has moved past the
  // whole value, a list with all its items included, so the caller can go straight on with the
  // next value.
  const TVrkToken& token = tokenizer.GetToken(tokens[index]);
  switch (token.Kind()) {
    case TTokenKind::tkNumber:
    case TTokenKind::tkText:
    case TTokenKind::tkIdentifier: ++index; return true;
    case TTokenKind::tkKeyword:
      // The boolean words are keywords too, and the only ones that count as values.
      if (token.DataAs<TTokenDataKeyword>()->IsBoolean) {
        ++index;
        return true;
      }
      errorPos = token.OriginalPosition();
      message = runtime::FormatDot(TrInterpreter("The keyword \"%s\" cannot be used as a value"),
                                   {token.DataAs<TTokenDataKeyword>()->Word});
      return false;
    case TTokenKind::tkOperandBracket: {
      const auto* bracket = token.DataAs<TTokenDataOperandBracket>();
      if (bracket->Bracket != '(') break;
      ++index;
      // The empty list "()" needs its own test, since the loop below expects a value first.
      if (index < tokens.size()) {
        const auto* close = tokenizer.GetToken(tokens[index]).DataAs<TTokenDataOperandBracket>();
        if (close != nullptr && close->Bracket == ')') {
          ++index;
          return true;
        }
      }
      // Each round takes one value and then a "," or the closing bracket. After a comma a value
      // must follow, so "(1, )" fails at the ")" as unexpected.
      while (index < tokens.size()) {
        if (!CheckValueSyntax(tokenizer, tokens, index, errorPos, message)) return false;
        if (index >= tokens.size()) break;
        const TVrkToken& next = tokenizer.GetToken(tokens[index]);
        const auto* op = next.DataAs<TTokenDataOperator>();
        const auto* close = next.DataAs<TTokenDataOperandBracket>();
        if (close != nullptr && close->Bracket == ')') {
          ++index;
          return true;
        }
        if (op == nullptr || op->Operator != ",") {
          errorPos = next.OriginalPosition();
          message = TrInterpreter("\",\" or \")\" expected in the list");
          return false;
        }
        ++index;
      }
      // The tokens ran out, so the opening bracket is marked rather than the end of the text.
      errorPos = token.OriginalPosition();
      message = TrInterpreter("The list is not closed with \")\"");
      return false;
    }
    default: break;
  }
  errorPos = token.OriginalPosition();
  message = runtime::FormatDot(TrInterpreter("Unexpected \"%s\""), {std::string(tokenizer.TokenText(token))});
  return false;
}

}  // namespace

// Checks form alone and looks up no object, so it can be applied to all commands before the first
// one has changed anything.
bool TVrkInterpreter::ParseCommand(const TVrkTokenizer& tokenizer, TParsedCommand& command) {
  const TVrkToken& first = tokenizer.GetToken(command.Tokens.front());
  command.NamePosition = first.OriginalPosition();
  if (const auto* keyword = first.DataAs<TTokenDataKeyword>())
    return Fail(first.OriginalPosition(),
                runtime::FormatDot(TrInterpreter("\"%s\" is a keyword, not a command"), {keyword->Word}));
  const auto* name = first.DataAs<TTokenDataIdentifier>();
  // An identifier with a dot is a path to an object's member and cannot name a command.
  if (name == nullptr || name->Name.find('.') != std::string::npos)
    return Fail(first.OriginalPosition(), TrInterpreter("A command name is expected here"));
  command.Name = name->Name;
  // Token 0 is the name. The values after it are separated by blanks; a comma outside a list
  // reaches CheckValueSyntax as a value and is refused.
  std::size_t index = 1;
  while (index < command.Tokens.size()) {
    int errorPos = 0;
    std::string message;
    if (!CheckValueSyntax(tokenizer, command.Tokens, index, errorPos, message)) return Fail(errorPos, message);
  }
  return true;
}

bool TVrkInterpreter::ResolveName(const TVrkTokenizer& tokenizer, int tokenIndex, TCommandValue& value) {
  const TVrkToken& token = tokenizer.GetToken(tokenIndex);
  const std::string& path = token.DataAs<TTokenDataIdentifier>()->Name;
  // Tested before the lookup and without regard to letter case, so an object called "nil" cannot
  // be reached by its bare name.
  if (path.find('.') == std::string::npos && objectmodel::SameTextAscii(path, "nil")) {
    value = TCommandValue::Nil();
    return true;
  }
  std::size_t start = 0;
  // For "Plot_1.DrawLegend" the dot is at 6: the head is "Plot_1", and the first round sets start
  // to 7 and takes "DrawLegend" as the last segment.
  std::size_t dot = path.find('.');
  const std::string head = path.substr(0, dot);
  TVrkObject* object = FEnvironment.FindObject(head);
  if (object == nullptr)
    return Fail(token.OriginalPosition(), runtime::FormatDot(TrInterpreter("Unknown object \"%s\""), {head}));
  while (dot != std::string::npos) {
    start = dot + 1;
    dot = path.find('.', start);
    const std::string segment = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // A property that refers to an object is replaced by that object before the next segment is
    // looked up. The last segment is not followed in this way, so a path ending in a property
    // yields the property itself, as a command like "set" needs.
    if (const auto* property = dynamic_cast<const objectmodel::TVrkIntrinsicProperty*>(object)) {
      if (TVrkObject* referenced = property->GetReferencedObject()) object = referenced;
    }
    TVrkObject* next = nullptr;
    if (const auto* observable = dynamic_cast<const objectmodel::TVrkObservableObject*>(object))
      next = observable->GetSubObjectByIdentifier(segment);
    if (next == nullptr) {
      // List items are searched by name when the sub-object lookup found nothing; of several items
      // with the same name the last is taken.
      if (const auto* list = dynamic_cast<const objectmodel::TVrkObjectList*>(object)) {
        for (TVrkObject* item : list->Items())
          if (item != nullptr && objectmodel::SameTextAscii(item->Name(), segment)) next = item;
      }
    }
    // The message names the part of the path that did resolve, which ends just before the dot at
    // start - 1.
    if (next == nullptr)
      return Fail(token.OriginalPosition(), runtime::FormatDot(TrInterpreter("\"%s\" has no member \"%s\""),
                                                               {path.substr(0, start - 1), segment}));
    object = next;
  }
  value = TCommandValue::FromObject(object);
  return true;
}

namespace {

// Builds the argument values of a command whose syntax was checked.
class TArgumentBuilder {
 public:
  // Keeps references to all three arguments, so a builder must not outlive them. The callers hold
  // the resolver in a std::function variable, since a lambda passed directly would be converted to
  // a temporary.
  TArgumentBuilder(const TVrkTokenizer& tokenizer, const std::vector<int>& tokens,
                   const std::function<bool(int, TCommandValue&)>& resolve)
      : FTokenizer(tokenizer), FTokens(tokens), FResolve(resolve) {}

  // On failure "arguments" keeps the values built so far, and the resolver has already reported
  // the error.
  bool Build(std::vector<TCommandValue>& arguments) {
    std::size_t index = 1;
    while (index < FTokens.size()) {
      TCommandValue value;
      if (!Value(index, value)) return false;
      arguments.push_back(std::move(value));
    }
    return true;
  }

 private:
  // Relies on CheckValueSyntax having accepted the same tokens: a keyword is then a boolean, the
  // default case is a "(" and its ")" exists. The list loop reads on without testing for the end.
  bool Value(std::size_t& index, TCommandValue& value) {
    const int tokenIndex = FTokens[index];
    const TVrkToken& token = FTokenizer.GetToken(tokenIndex);
    switch (token.Kind()) {
      case TTokenKind::tkNumber: {
        const auto* number = token.DataAs<TTokenDataNumber>();
        value = TCommandValue::FromNumber(number->Value, number->IsIntegerLiteral);
        ++index;
        break;
      }
      case TTokenKind::tkText:
        value = TCommandValue::FromText(token.DataAs<TTokenDataText>()->Content);
        ++index;
        break;
      case TTokenKind::tkKeyword:
        value = TCommandValue::FromBoolean(token.DataAs<TTokenDataKeyword>()->BooleanValue);
        ++index;
        break;
      case TTokenKind::tkIdentifier:
        if (!FResolve(tokenIndex, value)) return false;
        ++index;
        break;
      default: {
        // "(" (the syntax is checked): items up to the matching ")".
        std::vector<TCommandValue> items;
        ++index;
        while (true) {
          const TVrkToken& next = FTokenizer.GetToken(FTokens[index]);
          const auto* close = next.DataAs<TTokenDataOperandBracket>();
          if (close != nullptr && close->Bracket == ')') {
            ++index;
            break;
          }
          // The commas were checked before and are skipped here, so "(1, 2)" gives the items 1 and
          // 2.
          if (next.Kind() == TTokenKind::tkOperator) {
            ++index;
            continue;
          }
          TCommandValue item;
          if (!Value(index, item)) return false;
          items.push_back(std::move(item));
        }
        value = TCommandValue::FromList(std::move(items));
        break;
      }
    }
    // Set last, because the assignments above replace the whole value. A list takes the position
    // of its opening bracket; Dispatch uses these positions to mark a misfitting argument.
    value.Position = token.OriginalPosition();
    return true;
  }

  const TVrkTokenizer& FTokenizer;
  const std::vector<int>& FTokens;
  const std::function<bool(int, TCommandValue&)>& FResolve;
};

// How command text names an object of the environment (or a published
// property of one) that answers "command"; empty when none does.
std::string ExampleTarget(const TInterpreterEnvironment& environment, const TVrkInterpreter& interpreter,
                          const std::string& command) {
  const auto answers = [&](const TVrkObject& object) {
    return !TObjectAccessors::FindCommand(&object.ClassType(), command).empty();
  };
  const std::vector<TVrkObject*> objects = environment.AllNamedObjects();
  // An object that takes the command itself is preferred; the properties are searched in a second
  // pass, when no named object does.
  for (const TVrkObject* object : objects)
    if (!object->Name().empty() && answers(*object)) return object->Name();
  for (const TVrkObject* object : objects) {
    const auto* observable = dynamic_cast<const objectmodel::TVrkObservableObject*>(object);
    if (observable == nullptr || object->Name().empty()) continue;
    for (int i = 0; i < observable->IntrinsicPropertiesCount(); ++i) {
      const objectmodel::TVrkIntrinsicProperty* property = observable->GetIntrinsicProperty(i);
      if (property->IsPublished() && answers(*property)) return interpreter.GetCommandText(*property);
    }
  }
  return {};
}

std::string FormsText(const std::string& name, const std::vector<TAccessorCommand>& commands) {
  std::string text;
  for (const TAccessorCommand& command : commands)
    for (const TCommandForm& form : command.Forms) {
      const std::string owner = command.Class == nullptr ? std::string() : command.Class->TypeName() + " ";
      const std::string line = owner + name + form.Pattern.Text();
      // Several default objects of one class bring the same forms, so a line that is already in
      // the text is not added again.
      if (text.find(line) == std::string::npos) text += (text.empty() ? "" : "; ") + line;
    }
  return text;
}

}  // namespace

// Offers the command first to the object given as first argument, then to each default object and
// last to the global commands. The first form that fits ends the search, so the order of the forms
// decides between two that would both fit.
bool TVrkInterpreter::Dispatch(const TParsedCommand& command, TDispatch& dispatch) {
  const std::vector<TCommandValue>& arguments = command.Arguments;
  std::vector<TAccessorCommand> tried;
  // An index into the arguments as typed. The farthest mismatch over all forms is kept, as the
  // form that got farthest is the likeliest one meant.
  std::size_t bestMismatch = 0;
  bool haveMismatch = false;
  const auto tryCommands = [&](TVrkObject* target, const std::vector<TAccessorCommand>& commands,
                               const std::vector<TCommandValue>& given, std::size_t offset) {
    for (const TAccessorCommand& entry : commands) {
      tried.push_back(entry);
      for (const TCommandForm& form : entry.Forms) {
        TPatternMatch match = MatchPattern(form.Pattern, given, target);
        if (match.Fits) {
          dispatch.Target = target;
          dispatch.Form = form;
          dispatch.Arguments = std::move(match.Arguments);
          return true;
        }
        // The offset makes up for a first argument taken as target: in "set Plot_1.DrawLegend 5" a
        // mismatch at 0 of the rest is argument 1 of the command, and the "5" is marked.
        const std::size_t mismatch = match.FirstMismatch + offset;
        if (!haveMismatch || mismatch > bestMismatch) bestMismatch = mismatch;
        haveMismatch = true;
      }
    }
    return false;
  };
  if (!arguments.empty() && arguments.front().Kind == TCommandValue::cvObject) {
    TVrkObject* first = arguments.front().Object;
    const std::vector<TCommandValue> rest(arguments.begin() + 1, arguments.end());
    if (tryCommands(first, TObjectAccessors::FindCommand(&first->ClassType(), command.Name), rest, 1)) return true;
  }
  // Here and for the global commands the full arguments are matched, so a leading object counts as
  // an ordinary argument.
  for (TVrkObject* object : FEnvironment.DefaultObjects()) {
    if (object->IsFreedOrBeingDestroyed()) continue;
    if (tryCommands(object, TObjectAccessors::FindCommand(&object->ClassType(), command.Name), arguments, 0))
      return true;
  }
  if (tryCommands(nullptr, TObjectAccessors::FindCommand(nullptr, command.Name), arguments, 0)) return true;
  // Nothing tried means that neither the target, the default objects nor the global commands know
  // the name. Once a name is known, a failure is about the arguments and is reported at the end.
  if (tried.empty()) {
    // A command of some objects, typed without one of them: say so, with
    // an object here that takes it.
    const std::vector<const objectmodel::TClassDescriptor*> classes = TObjectAccessors::ClassesAnswering(command.Name);
    if (classes.empty())
      return Fail(command.NamePosition, runtime::FormatDot(TrInterpreter("Unknown command \"%s\""), {command.Name}));
    if (const std::string example = ExampleTarget(FEnvironment, *this, command.Name); !example.empty())
      return Fail(command.NamePosition,
                  runtime::FormatDot(TrInterpreter("\"%s\" needs the object it works on after it, as in \"%s %s\""),
                                     {command.Name, command.Name, example}));
    return Fail(command.NamePosition,
                runtime::FormatDot(TrInterpreter("\"%s\" needs the object it works on after it: a %s"),
                                   {command.Name, classes.front()->TypeName()}));
  }
  // The mismatch can lie past the last argument, and then the command's name is marked instead.
  const int position = bestMismatch < arguments.size() && arguments[bestMismatch].Position > 0
                           ? arguments[bestMismatch].Position
                           : command.NamePosition;
  return Fail(position, runtime::FormatDot(TrInterpreter("No form of \"%s\" takes these arguments. Its forms: %s"),
                                           {command.Name, FormsText(command.Name, tried)}));
}

void TVrkInterpreter::LogCommand(const std::string& text, bool success, const std::string& message) {
  if (!FVersionLogged) {
    // Set before the toggle is asked, so the heading is decided once for each interpreter, at its
    // first logged command.
    FVersionLogged = true;
    if (!runtime::IsHiddenToggleOn("NO_LOG_VERSION_COMMENT"))
      runtime::LogToLogger(runtime::GlobalLogger(), runtime::llUser,
                           "# Gorvan Output " + runtime::ProgramVersion().AsText() + " command log");
  }
  runtime::LogToLogger(runtime::GlobalLogger(), runtime::llUser, text);
  if (!success) runtime::LogToLogger(runtime::GlobalLogger(), runtime::llUser, "# Failed: " + message);
}

bool TVrkInterpreter::RunCommand(const TVrkTokenizer& tokenizer, const TParsedCommand& parsed) {
  // The parsed command is const and has no values yet; they are built into this copy.
  TParsedCommand command = parsed;
  const std::function<bool(int, TCommandValue&)> resolve = [&](int tokenIndex, TCommandValue& value) {
    return ResolveName(tokenizer, tokenIndex, value);
  };
  TDispatch dispatch;
  // Building comes first because Dispatch chooses by the values. A failure in either happens
  // before the snapshot is opened, so there is nothing to roll back.
  if (!TArgumentBuilder(tokenizer, command.Tokens, resolve).Build(command.Arguments) || !Dispatch(command, dispatch)) {
    LogCommand(command.Text, false, FLastExtraInfo);
    return false;
  }
  const auto started = std::chrono::steady_clock::now();
  if (ReportMemoryUsage) ResetPeakResident();
  objectmodel::TVrkObjectManager* manager = FEnvironment.ObjectManager();
  // Each command gets its own snapshot, so a failure takes back that command and not the ones
  // before it. The snapshot has to be closed on both ways out below. Without an object manager the
  // command runs with no undo and no rollback.
  if (manager != nullptr) manager->UndoBeginSnapshot(command.Text);
  // The final false marks a real run; PredictExecuteMaySucceed passes true. The arguments are
  // moved out of "dispatch" here, while its Form is still needed for the call.
  TCommandContext context(*this, dispatch.Target, std::move(dispatch.Arguments), false);
  try {
    dispatch.Form.Handler(context);
  } catch (const std::exception& error) {
    std::string message = error.what();
    if (manager != nullptr) {
      // The rollback can throw too. Its message is added to the first one, so that the cause of
      // the failure is not lost.
      try {
        manager->UndoEndSnapshotWithRollback();
      } catch (const std::exception& rollbackError) {
        message += std::string(" (") + TrInterpreter("the changes could not be rolled back") + ": " +
                   rollbackError.what() + ")";
      }
    }
    // Reported after the rollback, replacing whatever a refused nested run may have left in the
    // fields. A handler's exception carries no position, so the command's name is marked.
    Fail(command.NamePosition, message);
    LogCommand(command.Text, false, message);
    return false;
  }
  if (manager != nullptr) manager->UndoEndSnapshot();
  LogCommand(command.Text, true, std::string());
  // Results are collected after success alone: a failed command adds nothing, while those of the
  // commands before it stay. An entry holds either an object with an empty text or nil with its
  // JSON.
  for (TVrkObject* object : context.ReturnedObjects()) FReturnedObjects.push_back({object, std::string()});
  for (const std::string& json : context.ReturnedJson()) FReturnedObjects.push_back({nullptr, json});
  FReturnedValues.insert(FReturnedValues.end(), context.ReturnedValues().begin(), context.ReturnedValues().end());
  // Gathered apart from FLastExtraInfo, which a nested refusal could overwrite during the run;
  // Interpret copies it over at the end.
  if (!context.Text().empty()) FRunExtraInfo += (FRunExtraInfo.empty() ? "" : "\n") + context.Text();
  std::string debug;
  if (runtime::IsHiddenToggleOn("REPORT_COMMAND_RUNTIME")) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    debug += runtime::FormatDot(TrInterpreter("Executed in %d ms"), {static_cast<long long>(elapsed)});
  }
  if (ReportMemoryUsage) {
    const long peak = PeakResidentKilobytes();
    if (peak >= 0) {
      if (!debug.empty()) debug += "\n";
      // Whole megabytes, rounded down: 20480 kB gives 20 and 20991 kB still gives 20.
      debug += runtime::FormatDot(TrInterpreter("Peak private memory use: %d MB"), {peak / 1024});
    }
  }
  if (!debug.empty()) FLastDebugInfo += (FLastDebugInfo.empty() ? "" : "\n") + debug;
  return true;
}

bool TVrkInterpreter::Interpret(const std::string& commandText) {
  // This refusal comes before the fields are cleared, so a nested call leaves the values and
  // objects already gathered by the running text in place.
  if (FInterpreting) return Fail(1, TrInterpreter("A command cannot run command text while the interpreter runs one"));
  if (std::this_thread::get_id() != FOwnerThread)
    return Fail(1, TrInterpreter("The interpreter runs commands on the thread that made it only"));
  FInterpreting = true;
  // Clears the flag on every way out below, an exception included; left set, it would make the
  // interpreter refuse all later text.
  struct TInterpretingGuard {
    bool& Flag;
    ~TInterpretingGuard() { Flag = false; }
  } guard{FInterpreting};
  FLastSuccess = true;
  FLastErrorPos = 0;
  FLastExtraInfo.clear();
  FLastDebugInfo.clear();
  FReturnedObjects.clear();
  FReturnedValues.clear();
  FRunExtraInfo.clear();

  const TVrkTokenizer tokenizer(commandText);
  std::vector<TParsedCommand> commands;
  // The commands are not known yet, so the whole text is logged as one failure. The same holds for
  // a syntax error below.
  if (tokenizer.HasError()) {
    LogCommand(commandText, false, tokenizer.ErrorMessage());
    return Fail(tokenizer.ErrorPos(), tokenizer.ErrorMessage());
  }
  bool valid = SplitCommands(tokenizer, commands);
  for (std::size_t i = 0; valid && i < commands.size(); ++i) valid = ParseCommand(tokenizer, commands[i]);
  if (!valid) {
    LogCommand(commandText, false, FLastExtraInfo);
    return false;
  }
  for (const TParsedCommand& command : commands) {
    const bool success = RunCommand(tokenizer, command);
    // Called for a failed command as well, but not for text refused before running. FInterpreting
    // is still set here, so a callback that tries to run command text is refused.
    if (FOnCommandRun) FOnCommandRun(command.Text, success);
    if (!success) return false;
  }
  // A refused nested run may have reported into the fields meanwhile.
  FLastSuccess = true;
  FLastErrorPos = 0;
  FLastExtraInfo = FRunExtraInfo;
  return true;
}

bool TVrkInterpreter::PredictExecuteMaySucceed(const std::string& commandText) {
  // The prediction reports through the fields of a run; keep the last run's.
  const bool success = FLastSuccess;
  const int errorPos = FLastErrorPos;
  const std::string extraInfo = FLastExtraInfo;
  // The checks sit in a lambda called at once, so that each early return inside still passes the
  // lines that restore the fields.
  const bool predicted = [&] {
    const TVrkTokenizer tokenizer(commandText);
    if (tokenizer.HasError()) return Fail(tokenizer.ErrorPos(), tokenizer.ErrorMessage());
    std::vector<TParsedCommand> commands;
    if (!SplitCommands(tokenizer, commands)) return false;
    // No handler runs, so every command is judged against the present state: one that names an
    // object which an earlier command of the same text would make is predicted to fail.
    for (TParsedCommand& command : commands) {
      if (!ParseCommand(tokenizer, command)) return false;
      const std::function<bool(int, TCommandValue&)> resolve = [&](int tokenIndex, TCommandValue& value) {
        return ResolveName(tokenizer, tokenIndex, value);
      };
      TDispatch dispatch;
      if (!TArgumentBuilder(tokenizer, command.Tokens, resolve).Build(command.Arguments) ||
          !Dispatch(command, dispatch))
        return false;
      // A form without a predictor counts as able to succeed once its arguments fit.
      if (!dispatch.Form.Predictor) continue;
      const TCommandContext context(*this, dispatch.Target, std::move(dispatch.Arguments), true);
      std::string reason;
      bool mayRun = false;
      try {
        mayRun = dispatch.Form.Predictor(context, reason);
      } catch (const std::exception& error) {
        // An exception leaves mayRun false, so it counts as a refusal with its message as the
        // reason.
        reason = error.what();
      }
      if (!mayRun) return Fail(command.NamePosition, reason);
    }
    return true;
  }();
  // Has to be read before FLastExtraInfo gets back the text of the last run.
  FLastPredictionFailure = predicted ? std::string() : FLastExtraInfo;
  FLastSuccess = success;
  FLastErrorPos = errorPos;
  FLastExtraInfo = extraInfo;
  return predicted;
}

}  // namespace vrk::commands
