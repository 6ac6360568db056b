#pragma once
// Small classes for the object-model tests: a plain object with a value
// copied by Assign, observable classes with properties of a test kind, and
// feature classes.

#include <string>

#include "objectmodel/intrinsic_property.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "objectmodel/user_feature.h"

namespace vrk::objectmodel::testing {

// A named object with one value; changes go through an undo snapshot.
class TPlate : public TVrkObject {
  VRK_CLASS(TPlate)
 public:
  explicit TPlate(TVrkObjectManager* manager) : TVrkObject(manager) { ++InstanceCount; }
  ~TPlate() override { --InstanceCount; }
  static inline int InstanceCount = 0;
  int Thickness() const { return FThickness; }
  void SetThickness(int value) {
    BeginUndoSnapshot("Set thickness");
    FThickness = value;
    EndUndoSnapshot();
  }
  void AssignContents(const TVrkObject& source) override { FThickness = static_cast<const TPlate&>(source).FThickness; }

 private:
  int FThickness = 0;
};

// A test property kind holding an integer, following the value contract of
// the kinds: equal value -> nothing; otherwise one undo snapshot
// "Set %s.%s to \"%s\"" and one change notification.
class TTestIntProperty : public TVrkIntrinsicProperty {
  VRK_CLASS(TTestIntProperty, .typeName = "TestInteger")
 public:
  TTestIntProperty(TVrkObservableObject* owner, const TVrkIntrinsicPropertyDeclaration* declaration)
      : TVrkIntrinsicProperty(owner, declaration) {}
  int Value() const { return FValue; }
  void SetValue(int value) {
    CheckOwnerNotReadOnly();
    SetInitialized(true);
    if (value == FValue) return;
    BeginUndoSnapshot(VrkFormat("Set %s.%s to \"%d\"", OwnerName().c_str(), GetName().c_str(), value));
    try {
      FValue = value;
      Changed();
    } catch (...) {
      EndUndoSnapshot();
      throw;
    }
    EndUndoSnapshot();
  }
  void AssignContents(const TVrkObject& source) override {
    TVrkIntrinsicProperty::AssignContents(source);
    SetValue(static_cast<const TTestIntProperty&>(source).FValue);
  }
  bool SaveValue(TVarRec& value) const override {
    value = IntegerVarRec(FValue);
    return true;
  }
  bool LoadValue(const TVarRec& value) override {
    CheckOwnerNotReadOnly();
    if (value.VType != vtInteger) return false;
    SetValue(VarRecAsInteger(value));
    return true;
  }
  bool HasSameValueAs(const TVrkIntrinsicProperty& other) const override {
    const auto* same = dynamic_cast<const TTestIntProperty*>(&other);
    return same != nullptr && same->FValue == FValue;
  }

 private:
  int FValue = 0;
};

// Observable classes: TBeam declares "Length"; TSteelBeam adds "Grade".
class TBeam : public TVrkObservableObject {
  VRK_CLASS(TBeam)
 public:
  explicit TBeam(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}

  static inline const TProperty<TTestIntProperty> Length{"Length", {.caption = "Length of the beam"}};
  VRK_PROPERTIES(Length)
};

class TSteelBeam : public TBeam {
  VRK_CLASS(TSteelBeam)
 public:
  explicit TSteelBeam(TVrkObjectManager* manager) : TBeam(manager) {}

  static inline const TProperty<TTestIntProperty> Grade{"Grade"};
  VRK_PROPERTIES(Grade)
};

class TColumn : public TVrkObservableObject {
  VRK_CLASS(TColumn)
 public:
  explicit TColumn(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
};

class TLabelFeature : public TVrkUserFeature {
  VRK_CLASS(TLabelFeature, .typeName = "LabelFeature")
 public:
  explicit TLabelFeature(TVrkObjectManager* manager, TVrkObservableObject* parent = nullptr)
      : TVrkUserFeature(manager, parent) {}

  static inline const TProperty<TTestIntProperty> Size{"Size"};
  VRK_PROPERTIES(Size)
};

class TBoldLabelFeature : public TLabelFeature {
  VRK_CLASS(TBoldLabelFeature, .typeName = "BoldLabelFeature")
 public:
  explicit TBoldLabelFeature(TVrkObjectManager* manager, TVrkObservableObject* parent = nullptr)
      : TLabelFeature(manager, parent) {}
};

class TColourFeature : public TVrkUserFeature {
  VRK_CLASS(TColourFeature, .typeName = "ColourFeature")
 public:
  explicit TColourFeature(TVrkObjectManager* manager, TVrkObservableObject* parent = nullptr)
      : TVrkUserFeature(manager, parent) {}
};

}  // namespace vrk::objectmodel::testing
