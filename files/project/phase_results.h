#pragma once
// The phase and step results table: for every saved step of a project its
// own calculation settings and reached values, so that tables and curves
// comparing the steps of a whole project need not load each step into the
// data model. One TPhaseResult per phase, one TStepResult per saved step;
// the data loader fills the steps' records afterwards and FixCalcInfo then
// copies each phase's calculation type into its steps.

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/phase_data.h"
#include "objectmodel/id_list.h"

namespace vrk::files {

class TProjectDir;
class TPhaseResult;

class TStepResult {
 public:
  // Makes reached values and settings bound to them (in no object manager)
  // and adds itself to the phase result's Steps under "stepNr".
  TStepResult(TPhaseResult* phaseResult, std::int32_t stepNr);
  TStepResult(const TStepResult&) = delete;
  TStepResult& operator=(const TStepResult&) = delete;

  model::TCalcInfo* CalcInfo() const { return FCalcInfo.get(); }
  model::TReached* Reached() const { return FReached.get(); }
  TPhaseResult* PhaseResult() const { return FPhaseResult; }
  std::int32_t StepNr() const { return FStepNr; }
  void SetStepNr(std::int32_t value) { FStepNr = value; }
  // The ID of its phase; 0 without phase result.
  std::int32_t PhaseNr() const;
  // The last saved step of its phase.
  bool IsPhaseStep() const;

 private:
  // Declared before the settings: they refer to it.
  objectmodel::TVrkOwned<model::TReached> FReached;
  objectmodel::TVrkOwned<model::TCalcInfo> FCalcInfo;
  TPhaseResult* FPhaseResult;
  std::int32_t FStepNr;
};

class TPhaseResult {
 public:
  explicit TPhaseResult(model::TPhaseData* phaseData) : FPhaseData(phaseData) {}
  TPhaseResult(const TPhaseResult&) = delete;
  TPhaseResult& operator=(const TPhaseResult&) = delete;

  model::TPhaseData* PhaseData() const { return FPhaseData; }
  std::string Description() const { return FPhaseData->Description(); }
  // Step number to TStepResult (not owned), ascending as added.
  objectmodel::TVrkIntegerList& Steps() { return FSteps; }
  const objectmodel::TVrkIntegerList& Steps() const { return FSteps; }
  // The numbers of the structures of that kind enabled in the phase; empty
  // until the 2D step loader fills them.
  objectmodel::TVrkIntegerList& GetEnabledStructures(model::TStructureType structure) {
    return *FEnabledStructures[structure];
  }
  // Only for phase results with at least one step; nil and -1 otherwise.
  TStepResult* LastStep() const;
  std::int32_t StepNr() const;

 private:
  model::TPhaseData* FPhaseData;
  objectmodel::TVrkIntegerList FSteps;
  std::array<std::unique_ptr<objectmodel::TVrkIntegerList>, model::kStructureTypeCount> FEnabledStructures =
      MakeStructureLists();
  static std::array<std::unique_ptr<objectmodel::TVrkIntegerList>, model::kStructureTypeCount> MakeStructureLists();
};

// The steps whose result files are in the project's folders, found from one
// listing of each folder instead of a probe per step number.
std::set<std::int32_t> SavedSteps(TProjectDir& projectDir);

class TPhaseResults {
 public:
  // One phase result per phase of "phaseList" (not owned) in list order;
  // for phases with results one step result per saved step from the first
  // to the last step. "isRodkin": the data model is backed by the in-house
  // results library, which has every step, so no file is looked for.
  TPhaseResults(model::TPhaseDataList* phaseList, TProjectDir& projectDir, bool isRodkin);
  TPhaseResults(const TPhaseResults&) = delete;
  TPhaseResults& operator=(const TPhaseResults&) = delete;

  const objectmodel::TVrkIntegerList& Phases() const { return FPhases; }
  const objectmodel::TVrkIntegerList& Steps() const { return FSteps; }
  TPhaseResult* GetPhaseResult(std::int32_t phase) const;
  TStepResult* GetStepResults(std::int32_t step) const;
  // The last step result in table order; nil for a table without steps.
  TStepResult* Step() const;
  // Each step's settings take the calculation type of its phase.
  void FixCalcInfo();

 private:
  model::TPhaseDataList* FPhaseList;
  // Owned here; the integer lists refer to them.
  std::vector<std::unique_ptr<TPhaseResult>> FPhaseResults;
  std::vector<std::unique_ptr<TStepResult>> FStepResults;
  objectmodel::TVrkIntegerList FPhases;
  objectmodel::TVrkIntegerList FSteps;
};

}  // namespace vrk::files
