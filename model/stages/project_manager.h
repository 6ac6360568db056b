#pragma once
// IProjectManager: what the calculation stages ask of the opened project
// (its current phase and step, changing them, and the settings and reached
// values of another step). The application's project manager implements
// it; tests use a fake. The stage objects it lists belong to it.

#include <cstdint>
#include <vector>

#include "objectmodel/class_descriptor.h"

namespace vrk::model {

class TCalcInfo;
class TCalculationPhase;
class TCalculationStep;
class TPhaseDataList;
class TReached;

enum TChangeStepErrorType : std::uint8_t { ceNone, ceStepNotFound, ceDataModelError, ceProjectModified };

class IProjectManager {
 public:
  virtual ~IProjectManager() = default;
  // The current step and phase; -1 without data model.
  virtual std::int32_t GetStep() const = 0;
  virtual std::int32_t GetPhase() const = 0;
  // May be null before a project is loaded.
  virtual const TPhaseDataList* PhaseList() const = 0;
  virtual TChangeStepErrorType SetStep(std::int32_t step) = 0;
  virtual TChangeStepErrorType SetPhase(std::int32_t phaseID) = 0;
  // New settings and reached values of a step, read from its result file;
  // the caller owns them (either may stay null when the file lacks them).
  virtual void CreateCalculationInfoAndReached(std::int32_t step, std::int32_t phaseID,
                                               objectmodel::TVrkOwned<TCalcInfo>& calcInfo,
                                               objectmodel::TVrkOwned<TReached>& reached) = 0;
  // The project's stage objects.
  virtual std::vector<TCalculationPhase*> Phases() const = 0;
  virtual std::vector<TCalculationStep*> Steps() const = 0;
};

}  // namespace vrk::model
