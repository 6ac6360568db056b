#include "results/loaders/sf4_loader.h"

#include <cstdlib>
#include <string>

#include "model/phases/calculation_settings.h"
#include "results/datamodel/data_model.h"

namespace vrk::results {

TSF4Loader::TSF4Loader(std::string fileName, TDataModel& dataModel)
    : TBaseloader(std::move(fileName), dataModel, "SNN") {}

void TSF4Loader::ReadBlocks() {
  if (HasErrors()) return;
  TDataModel& model = DataModel();
  model::TCalcInfo& calcInfo = model.CalcInfo();
  const TBlockAccess blocks = Blocks();

  const TIntBlockView calStep = blocks.Ints("CALSTEP", TBlockNeed::Optional);
  model.SetNStep(calStep.Count() >= 4 ? calStep.Get(3) : -1);

  const TIntBlockView calCtrl = blocks.Ints("CALCTRL", TBlockNeed::Optional);
  if (calCtrl.Count() >= 7) {
    calcInfo.MaxNIter = calCtrl.Get(0);
    calcInfo.ArcLengthControl = calCtrl.Get(1);
    calcInfo.MinIter = calCtrl.Get(5);
    calcInfo.MaxIter = calCtrl.Get(6);
  } else {
    calcInfo.MaxNIter = 1000;
    calcInfo.ArcLengthControl = -1;
    calcInfo.MinIter = -1;
    calcInfo.MaxIter = -1;
  }

  const TIntBlockView solvers = blocks.Ints("SOLVERS", TBlockNeed::Optional);
  if (solvers.Count() >= 2) {
    const std::int32_t solver = solvers.Get(0);
    // A solver code the program does not know must not become an enum
    // value outside its range.
    if (solver >= 0 && solver < model::kSolverTypeCount) {
      calcInfo.SolverType = static_cast<model::TSolverType>(solver);
    } else {
      AddError("SNN.SOLVERSI names the unknown solver type " + std::to_string(solver));
    }
    calcInfo.MaximumCPUs = solvers.Get(1);
  }

  const TIntBlockView deform = blocks.Ints("DEFORM_", TBlockNeed::Optional);
  if (deform.Present()) {
    if (deform.Count() >= 30) {
      calcInfo.UseUpdatedWaterPressures = deform.Get(5) > 0;
      calcInfo.IgnoreUndrainedBehavior = deform.Get(6) > 0;
      // The kernel stores a negative count for "no limit set by the user".
      calcInfo.MaxStepCount = static_cast<std::int32_t>(std::llabs(static_cast<long long>(deform.Get(9))));
      calcInfo.IgnoreSuction = deform.Get(23) > 0;
      calcInfo.IgnoreUndrainedActivatedClusters = deform.Get(28) != 0;
    } else {
      AddError(WrongSizeText("SNN.DEFORM_I"));
    }
  }

  calcInfo.TolError = 0.0;
  calcInfo.RelaxationFactor = 0.0;
  const TDblBlockView deformDoubles = blocks.Doubles("DEFORM_", TBlockNeed::Optional);
  if (deformDoubles.Present()) {
    calcInfo.RelaxationFactor = deformDoubles.Get(0);
    calcInfo.TolError = deformDoubles.Get(1);
  }

  const TIntBlockView dynamic = blocks.Ints("DYNAMIC", TBlockNeed::Optional);
  if (dynamic.Present()) {
    if (dynamic.Count() >= 15) {
      calcInfo.SubStepCount = dynamic.Get(0);
    } else {
      AddError(WrongSizeText("SNN.DYNAMICI"));
    }
  }
}

}  // namespace vrk::results
