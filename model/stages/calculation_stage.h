#pragma once
// The phases and saved steps of the opened project as observable objects,
// for the command language, the property views and the curve and view
// tools: TCalculationPhase and TCalculationStep, both TCalculationStage.
// A stage can be made the project's current stage (ChangeStage), tells
// which stage is current, and gives the settings ("InputSettings") and
// reached values ("Reached") of the step, read on first use (a phase: those
// of its last step). IStepQueryable lets callers do this without knowing
// which of the two they hold; ExecuteInStage runs an action with a step
// made current and returns to the previous one.
//
// The project manager (not owned) creates and owns the stage objects; a
// phase's step list does not own its steps. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/phases/calculation_settings.h"
#include "model/stages/project_manager.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"

namespace vrk::model {

class TPhaseData;
class TCalculationStage;

class IStepQueryable {
 public:
  virtual ~IStepQueryable() = default;
  // Makes this stage the project's current one; true on success.
  virtual bool ChangeStage() = 0;
  // The project's current stage of this kind; null when it has no object.
  virtual TCalculationStage* GetCurrentStage() const = 0;
  virtual std::vector<int> GetStepIndices() const = 0;
  virtual int GetFirstStep() const = 0;
  virtual int GetLastStep() const = 0;
};

class TCalculationStage : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TCalculationStage)
 public:
  explicit TCalculationStage(objectmodel::TVrkObjectManager* objectManager, IProjectManager* projectManager = nullptr)
      : TVrkObservableObject(objectManager), FProjectManager(projectManager) {}
  IProjectManager* ProjectManager() const { return FProjectManager; }

 private:
  IProjectManager* FProjectManager;
};

class TCalculationStep : public TCalculationStage, public IStepQueryable {
  VRK_CLASS(TCalculationStep, .typeName = "Step")
 public:
  explicit TCalculationStep(objectmodel::TVrkObjectManager* objectManager, IProjectManager* projectManager = nullptr,
                            TCalculationPhase* parentPhase = nullptr, std::int32_t step = -1)
      : TCalculationStage(objectManager, projectManager), FStep(step), FParentPhase(parentPhase) {}

  std::int32_t ID() const { return FStep; }
  TCalculationPhase* ParentPhase() const { return FParentPhase; }
  // Read from the step's result file on first use; null for step -1 or
  // when nothing could be read.
  TCalcInfo* Info();
  TReached* Reached();

  bool ChangeStage() override;
  TCalculationStage* GetCurrentStage() const override;
  std::vector<int> GetStepIndices() const override { return {FStep}; }
  int GetFirstStep() const override { return FStep; }
  int GetLastStep() const override { return FStep; }

  // Runs "action" with this step current and returns whether the project
  // ended up back at the step it was at. When the current step has no step
  // object there is nothing to return to: the action runs in the current
  // step and the result is false.
  bool ExecuteInStage(const std::function<void()>& action);

  static const objectmodel::TAccessorProperty<TCalculationStep, objectmodel::TIPVrkObject, objectmodel::TVrkObject*>
      InputSettings;
  static const objectmodel::TAccessorProperty<TCalculationStep, objectmodel::TIPVrkObject, objectmodel::TVrkObject*>
      ReachedProperty;
  static const objectmodel::TAccessorProperty<TCalculationStep, objectmodel::TIPInteger, int> IDProperty;
  VRK_PROPERTIES(InputSettings, ReachedProperty, IDProperty)
  // Stored data and commands of older versions name "InputSettings" "Info".
  static void RegisterLegacyPropertyNameMappings(const objectmodel::TClassDescriptor& builtClass) {
    AddLegacyPropertyNameMapping(builtClass, "InputSettings", "Info");
  }

 private:
  void LoadInfoAndReached();

  std::int32_t FStep;
  objectmodel::TVrkOwned<TCalcInfo> FCalcInfo;
  objectmodel::TVrkOwned<TReached> FReached;
  TCalculationPhase* FParentPhase;
  bool FLoadTried = false;
};

class TCalculationPhase : public TCalculationStage, public IStepQueryable {
  VRK_CLASS(TCalculationPhase, .typeName = "Phase")
 public:
  // "overrideUID" (when not empty) becomes the phase's identity; the name is
  // the phase's bracketed name.
  explicit TCalculationPhase(objectmodel::TVrkObjectManager* objectManager, IProjectManager* projectManager = nullptr,
                             const TPhaseData* phaseData = nullptr, const objectmodel::TUniqueID& overrideUID = {});

  const TPhaseData* PhaseData() const { return FPhaseData; }
  // The phase's steps (not owned by the list).
  objectmodel::TVrkObservableObjectList& Steps() { return *FStepList; }
  std::int32_t ID() const;
  // Those of the last step; null without steps.
  TCalcInfo* Info();
  TReached* Reached();
  // Appends every step to "targetList".
  void GetProperties(objectmodel::TVrkObjectList& targetList) const;

  bool ChangeStage() override;
  TCalculationStage* GetCurrentStage() const override;
  std::vector<int> GetStepIndices() const override;
  int GetFirstStep() const override;
  int GetLastStep() const override;

  static inline const objectmodel::TProperty<objectmodel::TIPVrkObject> StepsProperty{
      "Steps",
      {.caption = "Steps", .readOnly = true, .objectClass = &objectmodel::TVrkObservableObjectList::StaticClass}};
  static inline const objectmodel::TProperty<objectmodel::TIPText> Identification{
      "Identification", {.caption = "Identification", .readOnly = true}};
  static const objectmodel::TAccessorProperty<TCalculationPhase, objectmodel::TIPVrkObject, objectmodel::TVrkObject*>
      InputSettings;
  static const objectmodel::TAccessorProperty<TCalculationPhase, objectmodel::TIPVrkObject, objectmodel::TVrkObject*>
      ReachedProperty;
  static const objectmodel::TAccessorProperty<TCalculationPhase, objectmodel::TIPInteger, int> NumberProperty;
  VRK_PROPERTIES(StepsProperty, Identification, InputSettings, ReachedProperty, NumberProperty)
  // Stored data and commands of older versions name "InputSettings" "Info".
  static void RegisterLegacyPropertyNameMappings(const objectmodel::TClassDescriptor& builtClass) {
    AddLegacyPropertyNameMapping(builtClass, "InputSettings", "Info");
  }

 protected:
  void InitializeNewObject() override;

 private:
  TCalculationStep* LastStep() const;

  const TPhaseData* FPhaseData;
  objectmodel::TVrkOwned<objectmodel::TVrkObservableObjectList> FStepList;
};

// The stage's ChangeStage; an object that is no stage raises
// objectmodel::EVrkException "Cannot call ChangeStage on object of type
// "<class>".".
bool CallChangeStage(objectmodel::TVrkObject* object);
// The stage's GetCurrentStage; raises likewise for an object that is none.
TCalculationStage* CallGetCurrentStage(objectmodel::TVrkObject* object);

// The stage objects of a list, in list order; an item of another class
// raises the invalid-cast error.
std::vector<TCalculationStep*> CreateCalculationStepEnumerator(const objectmodel::TVrkObjectList& list);
std::vector<TCalculationPhase*> CreateCalculationPhaseEnumerator(const objectmodel::TVrkObjectList& list);

inline const objectmodel::TAccessorProperty<TCalculationStep, objectmodel::TIPVrkObject, objectmodel::TVrkObject*>
    TCalculationStep::InputSettings{
        "InputSettings",
        {.readOnly = true,
         .objectClass = &objectmodel::TVrkObject::StaticClass,
         .allowSubclass = true,
         .member = "Info"},
        [](const TCalculationStep& s) -> objectmodel::TVrkObject* { return const_cast<TCalculationStep&>(s).Info(); }};
inline const objectmodel::TAccessorProperty<TCalculationStep, objectmodel::TIPVrkObject, objectmodel::TVrkObject*>
    TCalculationStep::ReachedProperty{"Reached",
                                      {.caption = "Reached",
                                       .readOnly = true,
                                       .objectClass = &objectmodel::TVrkObject::StaticClass,
                                       .allowSubclass = true},
                                      [](const TCalculationStep& s) -> objectmodel::TVrkObject* {
                                        return const_cast<TCalculationStep&>(s).Reached();
                                      }};
inline const objectmodel::TAccessorProperty<TCalculationStep, objectmodel::TIPInteger, int>
    TCalculationStep::IDProperty{
        "ID", {.caption = "ID", .readOnly = true}, [](const TCalculationStep& s) { return static_cast<int>(s.ID()); }};
inline const objectmodel::TAccessorProperty<TCalculationPhase, objectmodel::TIPVrkObject, objectmodel::TVrkObject*>
    TCalculationPhase::InputSettings{"InputSettings",
                                     {.readOnly = true,
                                      .objectClass = &objectmodel::TVrkObject::StaticClass,
                                      .allowSubclass = true,
                                      .member = "Info"},
                                     [](const TCalculationPhase& p) -> objectmodel::TVrkObject* {
                                       return const_cast<TCalculationPhase&>(p).Info();
                                     }};
inline const objectmodel::TAccessorProperty<TCalculationPhase, objectmodel::TIPVrkObject, objectmodel::TVrkObject*>
    TCalculationPhase::ReachedProperty{"Reached",
                                       {.caption = "Reached",
                                        .readOnly = true,
                                        .objectClass = &objectmodel::TVrkObject::StaticClass,
                                        .allowSubclass = true},
                                       [](const TCalculationPhase& p) -> objectmodel::TVrkObject* {
                                         return const_cast<TCalculationPhase&>(p).Reached();
                                       }};
inline const objectmodel::TAccessorProperty<TCalculationPhase, objectmodel::TIPInteger, int>
    TCalculationPhase::NumberProperty{"Number",
                                      {.caption = "Number", .readOnly = true},
                                      [](const TCalculationPhase& p) { return static_cast<int>(p.ID()); }};

}  // namespace vrk::model
