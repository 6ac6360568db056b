#include "objectmodel/access_strategy.h"

#include <map>
#include <mutex>

#include "objectmodel/enum_property.h"
#include "objectmodel/names.h"
#include "objectmodel/object_property.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_kinds.h"
#include "runtime/number_format.h"

namespace vrk::objectmodel {

namespace {

struct TStrategyState {
  std::mutex Mutex;
  std::map<const TClassDescriptor*, const TAccessStrategyIP_Virtual*> Objects;
  const TClassDescriptor* DefaultClass = nullptr;
};

TStrategyState& State() {
  static TStrategyState state;
  return state;
}

template <class T>
const TAccessStrategyIP_Virtual& SharedStrategy() {
  static const T strategy;
  return strategy;
}

}  // namespace

void RegisterAccessStrategyObject(const TClassDescriptor& strategyClass, const TAccessStrategyIP_Virtual* strategy) {
  TStrategyState& state = State();
  std::lock_guard<std::mutex> lock(state.Mutex);
  state.Objects[&strategyClass] = strategy;
}

const TAccessStrategyIP_Virtual* AccessStrategyForClass(const TClassDescriptor* strategyClass) {
  if (strategyClass == nullptr) return nullptr;
  TStrategyState& state = State();
  std::lock_guard<std::mutex> lock(state.Mutex);
  const auto it = state.Objects.find(strategyClass);
  return it != state.Objects.end() ? it->second : nullptr;
}

bool TAccessStrategyIP_Virtual::AllowEdit(const TVrkIntrinsicProperty* property) {
  if (property == nullptr || property->ReadOnly()) return false;
  const TAccessStrategyIP_Virtual* strategy = AccessStrategyForClass(property->AccessStrategyClass());
  if (strategy == nullptr) return true;
  return strategy->GetIsValidForWriting(*property);
}

const TClassDescriptor* GetDefaultAccessStrategyIPClass() {
  TStrategyState& state = State();
  std::lock_guard<std::mutex> lock(state.Mutex);
  return state.DefaultClass;
}

void SetDefaultAccessStrategyIPClass(const TClassDescriptor* strategyClass, bool force) {
  TStrategyState& state = State();
  std::lock_guard<std::mutex> lock(state.Mutex);
  const TClassDescriptor& root = TAccessStrategyIP_Virtual::StaticClass();
  if (force || state.DefaultClass == nullptr || strategyClass == nullptr ||
      strategyClass->InheritanceDistance(&root) >= state.DefaultClass->InheritanceDistance(&root))
    state.DefaultClass = strategyClass;
}

const TAccessStrategyIP_Virtual* EffectiveAccessStrategy(const TVrkIntrinsicProperty& property) {
  if (const auto* own = AccessStrategyForClass(property.AccessStrategyClass())) return own;
  return AccessStrategyForClass(GetDefaultAccessStrategyIPClass());
}

bool TAccessStrategyIP_Base::GetIsValidForReading(const TVrkIntrinsicProperty& property) const {
  return property.IsPublished();
}

bool TAccessStrategyIP_Base::GetIsValidForWriting(const TVrkIntrinsicProperty& property) const {
  return property.IsPublished() && !property.ReadOnly();
}

bool TAccessStrategyIP_Base::GetChildrenArePublished(const TVrkIntrinsicProperty& property) const {
  return property.IsPublished();
}

std::string TAccessStrategyIP_Base::GetAsCommandParam(const TVrkIntrinsicProperty& property) const {
  if (const auto* p = dynamic_cast<const TIPBoolean*>(&property)) return p->Value() ? "True" : "False";
  if (const auto* p = dynamic_cast<const TIPEnumeration*>(&property)) return QuoteText(p->StrValueCompact());
  if (const auto* p = dynamic_cast<const TIPInteger*>(&property)) return std::to_string(p->Value());
  if (const auto* p = dynamic_cast<const TIPDouble*>(&property)) return runtime::FloatToStrFullDot(p->Value());
  if (const auto* p = dynamic_cast<const TIPText*>(&property)) return QuoteText(p->Value());
  if (const auto* p = dynamic_cast<const TIPVrkObject*>(&property)) {
    const TVrkObject* object = p->Value();
    return object != nullptr ? object->Name() : "nil";
  }
  TVarRec value;
  if (!property.SaveValue(value)) return std::string();
  switch (value.VType) {
    case vtBoolean: return VarRecAsBoolean(value) ? "True" : "False";
    case vtInteger: return std::to_string(VarRecAsInteger(value));
    case vtExtended: return runtime::FloatToStrFullDot(VarRecAsExtended(value));
    case vtUnicodeString:
    case vtWideString: return QuoteText(VarRecAsString(value, false));
    default: return std::string();
  }
}

TVarRec TASIP_Default::GetValue(const TVrkIntrinsicProperty& property) {
  TVarRec value;
  bool known = property.SaveValue(value);
  switch (value.VType) {
    case vtBoolean:
    case vtInteger:
    case vtInt64:
    case vtExtended:
    case vtUnicodeString:
    case vtWideString:
    case vtObject: break;
    default: known = false;
  }
  if (!known) throw EVrkException(StaticClass().ClassName() + ".DoGetValue called with wrong var type");
  return value;
}

int TASIP_Default::CompareValue(const TVrkIntrinsicProperty& property, const TVarRec& value) {
  return property.CompareValue(value);
}

bool TASIP_Default::SetValue(TVrkIntrinsicProperty& property, const TVarRec& value,
                             TVrkInterpreter_Virtual& interpreter) {
  std::string commandText;
  const bool rename = property.CleanName() == "name" && property.Owner() != nullptr;
  if (rename) {
    commandText = interpreter.MakeCommandText("rename", {ObjectVarRec(property.Owner()), value});
    return interpreter.Interpret(commandText);
  }
  commandText = interpreter.MakeCommandText("set", {ObjectVarRec(&property), value});
  return interpreter.PredictExecuteMaySucceed(commandText) && interpreter.Interpret(commandText);
}

void RegisterAccessStrategies() {
  RegisterAccessStrategyObject(TAccessStrategyIP_Base::StaticClass(), &SharedStrategy<TAccessStrategyIP_Base>());
  RegisterAccessStrategyObject(TASIP_Default::StaticClass(), &SharedStrategy<TASIP_Default>());
  SetDefaultAccessStrategyIPClass(&TAccessStrategyIP_Base::StaticClass(), false);
  SetDefaultAccessStrategyIPClass(&TASIP_Default::StaticClass(), false);
}

void UnregisterAccessStrategies() { SetDefaultAccessStrategyIPClass(nullptr, true); }

}  // namespace vrk::objectmodel
