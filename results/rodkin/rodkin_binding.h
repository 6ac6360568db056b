#pragma once
// TRodkinDataLoaderBinding: the data loaders' way to the in-house results
// library (IRodkinBinding of data_loader.h), over TRodkinTools and the mesh
// loader of this folder. The mesh interface is built for the data model's
// phase and handed to the data model, which keeps it; the mesh is then built
// from it. Results are built only for the call types the library serves (5
// and 10), stored in the result store and copied into the model: element
// activity, cluster materials (found by identification in the data model's
// material list), moved nodes and the calculation information of the step.
//
// Failures: a wrong or failing answer while the mesh is built becomes the
// problem text that LoadRodkinMesh answers; every other failure of the
// library (a missing library or entry point, a failing query, a step
// without results) raises to the data loader's caller, as the library's
// failures always do.

#include <string>

#include "results/loaders/data_loader.h"

namespace vrk::results::rodkin {

class TRodkinDataLoaderBinding final : public IRodkinBinding {
 public:
  std::string ConstructRodkinMesh(files::TProjectDir& projectDir, TDataModel& dataModel, int callType) override;
  std::string LoadRodkinMesh(TDataModel& dataModel) override;
  void LoadRodkinResults(TDataModel& dataModel, const std::string& fileName) override;
  bool HasRodkinResults(TDataModel& dataModel) override;
  void ApplyResultsToDataModel(TDataModel& dataModel) override;
  void LoadCalculationInfoRodkin(TDataModel& dataModel, int step) override;
  void LoadCalculationInfoRodkin(TDataModel& dataModel, int step, files::TPhaseResults& phaseResults) override;
};

// Follows the hidden toggle OUTPUT_RODKIN as it is now: when on, installs
// the process-wide binding for the data loaders and switches their toggle
// on; when off, removes both. The results unit calls it at start-up; tests
// that switch the toggle call it again. RemoveRodkinDataLoaderBinding
// removes both whatever the toggle says.
void InstallRodkinDataLoaderBinding();
void RemoveRodkinDataLoaderBinding();

}  // namespace vrk::results::rodkin
