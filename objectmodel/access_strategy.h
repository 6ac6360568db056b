#pragma once
// Access strategies: how the scripting and editing layers may read, write
// and name an intrinsic property or a user feature, without the object model
// knowing those layers.
//
// Strategies are used as classes: a property refers to its strategy by the
// strategy's class descriptor (TVrkIntrinsicProperty::AccessStrategyClass),
// and every operation is answered by the one shared, stateless object of
// that class (AccessStrategyForClass). No other strategy objects are made.
// The descriptors of strategy classes form their own family rooted at
// TAccessStrategyIP_Virtual, so the depth of a class below the root is its
// InheritanceDistance to the root.
//
// TAccessStrategyIP_Base and TASIP_Default are the concrete strategies of
// the command language; both register themselves as the default without
// forcing, so the deeper TASIP_Default ends up as the default strategy.
//
// Registration happens at unit start; lookups may come from any thread.

#include <functional>
#include <string>

#include "objectmodel/class_descriptor.h"
#include "objectmodel/interpreter_virtual.h"
#include "objectmodel/intrinsic_property.h"

namespace vrk::objectmodel {

class TVrkUserFeature;

class TAccessStrategyIP_Virtual {
  VRK_ROOT_CLASS(TAccessStrategyIP_Virtual)
 public:
  virtual ~TAccessStrategyIP_Virtual() = default;

  virtual bool GetIsValidForReading(const TVrkIntrinsicProperty& property) const = 0;
  virtual bool GetIsValidForWriting(const TVrkIntrinsicProperty& property) const = 0;
  virtual bool GetChildrenArePublished(const TVrkIntrinsicProperty& property) const = 0;
  // The property's value written as a command parameter.
  virtual std::string GetAsCommandParam(const TVrkIntrinsicProperty& property) const = 0;
  virtual bool HasVariousValues(const TVrkIntrinsicProperty& property, int phase) const { return false; }
  virtual bool IsInStagedMode() const { return false; }

  // False for nil or a read-only property; true without strategy class (or
  // for a strategy class that has no strategy object); otherwise the
  // strategy's GetIsValidForWriting.
  static bool AllowEdit(const TVrkIntrinsicProperty* property);
};

// The strategy object of a strategy class; nil for nil or an abstract class.
const TAccessStrategyIP_Virtual* AccessStrategyForClass(const TClassDescriptor* strategyClass);
// Ties a strategy class to its shared object (the unit does it for the
// strategies of this library). The object must live to the end of the
// process.
void RegisterAccessStrategyObject(const TClassDescriptor& strategyClass, const TAccessStrategyIP_Virtual* strategy);

// The registered default strategy class, or nil.
const TClassDescriptor* GetDefaultAccessStrategyIPClass();
// Stores "strategyClass" when "force" is set, when none is stored, or when it
// lies at least as deep below TAccessStrategyIP_Virtual as the stored one
// (so of two at the same depth the later wins); otherwise keeps the stored.
void SetDefaultAccessStrategyIPClass(const TClassDescriptor* strategyClass, bool force);
// The property's own strategy, else the default one; nil when neither.
const TAccessStrategyIP_Virtual* EffectiveAccessStrategy(const TVrkIntrinsicProperty& property);

// The command language's base strategy: a property is readable when
// published, writable when published and not read-only; its children are
// published with it. GetAsCommandParam writes Booleans as True/False,
// numbers in the dot format, enumerations by their compact key and texts
// quoted (QuoteText); an object reference is the object's name or nil.
class TAccessStrategyIP_Base : public TAccessStrategyIP_Virtual {
  VRK_CLASS(TAccessStrategyIP_Base)
 public:
  bool GetIsValidForReading(const TVrkIntrinsicProperty& property) const override;
  bool GetIsValidForWriting(const TVrkIntrinsicProperty& property) const override;
  bool GetChildrenArePublished(const TVrkIntrinsicProperty& property) const override;
  std::string GetAsCommandParam(const TVrkIntrinsicProperty& property) const override;
};

// The default strategy of properties for commands. Its class operations
// read a property as a tagged value and change it through an interpreter,
// so that an editor's change is a command like a script's.
class TASIP_Default : public TAccessStrategyIP_Base {
  VRK_CLASS(TASIP_Default)
 public:
  // The property's value as a tagged value; raises EVrkException
  // "TASIP_Default.DoGetValue called with wrong var type" when the property
  // cannot give one.
  static TVarRec GetValue(const TVrkIntrinsicProperty& property);
  // 0 when the property already holds "value" (its kind's comparison).
  static int CompareValue(const TVrkIntrinsicProperty& property, const TVarRec& value);
  // Writes the change as command text through the interpreter: "rename"
  // with the owner and the value for the property "Name", "set" with the
  // property and the value otherwise; runs it when the interpreter predicts
  // it may succeed (a rename runs in any case, so that its own message
  // reaches the user). Answers whether it ran and succeeded. Failures to
  // build the text (a value that cannot be written) pass on.
  static bool SetValue(TVrkIntrinsicProperty& property, const TVarRec& value, TVrkInterpreter_Virtual& interpreter);
};

// Strategies of user features.
class TVrkUserFeatureAccessStrategy_Virtual {
 public:
  using TUserFeatureProc = std::function<void(TVrkUserFeature&)>;
  virtual ~TVrkUserFeatureAccessStrategy_Virtual() = default;
  // Calls "proc" once with the feature itself.
  virtual void DoEnumerateCommandTargets(TVrkUserFeature& feature, const TUserFeatureProc& proc) const {
    proc(feature);
  }
  virtual bool IsDummy() const { return false; }
  virtual bool HasDeactivationAbility() const { return false; }
  virtual std::string GetNameForCommand(const TVrkUserFeature& feature) const = 0;
  // Calls DoEnumerateCommandTargets of this strategy.
  void EnumerateCommandTargets(TVrkUserFeature& feature, const TUserFeatureProc& proc) const {
    DoEnumerateCommandTargets(feature, proc);
  }
};

// Unit steps: the concrete strategies register their shared objects and the
// default; the finalise step forgets the default.
void RegisterAccessStrategies();
void UnregisterAccessStrategies();

}  // namespace vrk::objectmodel
