/*
 * Turns the integer and double blocks of one file into a settings record, then writes that record
 * to the data model in a single pass. ReadBlocks fills a local TSNNSettings block by block, and
 * ApplyTo copies it to the step count and the calculation info. Values held in an optional reach
 * the model only if their block supplied them; the plain ones are written every time, defaults
 * included. A recorded error does not stop the later blocks or the final ApplyTo.
 */
#include "results/loaders/sf4_loader.h"

#include <cstdlib>
#include <string>

#include "model/phases/calculation_settings.h"
#include "results/datamodel/data_model.h"

namespace vrk::results {

void TSNNSettings::ApplyTo(TDataModel& dataModel) const {
  model::TCalcInfo& calcInfo = dataModel.CalcInfo();
  dataModel.SetNStep(NStep);
  // Written unconditionally: without a usable "CALCTRL" block the model gets 1000 here and -1 in
  // the next three fields, replacing what it held.
  calcInfo.MaxNIter = MaxNIter;
  calcInfo.ArcLengthControl = ArcLengthControl;
  calcInfo.MinIter = MinIter;
  calcInfo.MaxIter = MaxIter;
  if (SolverType) calcInfo.SolverType = *SolverType;
  if (MaximumCPUs) calcInfo.MaximumCPUs = *MaximumCPUs;
  if (Deformation) {
    calcInfo.UseUpdatedWaterPressures = Deformation->UseUpdatedWaterPressures;
    calcInfo.IgnoreUndrainedBehavior = Deformation->IgnoreUndrainedBehavior;
    calcInfo.MaxStepCount = Deformation->MaxStepCount;
    calcInfo.IgnoreSuction = Deformation->IgnoreSuction;
    calcInfo.IgnoreUndrainedActivatedClusters = Deformation->IgnoreUndrainedActivatedClusters;
  }
  calcInfo.TolError = TolError;
  calcInfo.RelaxationFactor = RelaxationFactor;
  if (SubStepCount) calcInfo.SubStepCount = *SubStepCount;
}

TSF4Loader::TSF4Loader(std::string fileName, TDataModel& dataModel)
    : TBaseloader(std::move(fileName), dataModel, "SNN") {}

void TSF4Loader::ReadBlocks() {
  // Errors recorded before this point leave both the data model and FSettings untouched.
  if (HasErrors()) return;
  TSNNSettings settings;
  const TBlockAccess blocks = Blocks();

  const TIntBlockView calStep = blocks.Ints("CALSTEP", TBlockNeed::Optional);
  // The step count is the fourth value, so a block of three values yields -1, just as a missing
  // one does.
  settings.NStep = calStep.Count() >= 4 ? calStep.Get(3) : -1;

  const TIntBlockView calCtrl = blocks.Ints("CALCTRL", TBlockNeed::Optional);
  if (calCtrl.Count() >= 7) {
    settings.MaxNIter = calCtrl.Get(0);
    settings.ArcLengthControl = calCtrl.Get(1);
    settings.MinIter = calCtrl.Get(5);
    settings.MaxIter = calCtrl.Get(6);
  }

  const TIntBlockView solvers = blocks.Ints("SOLVERS", TBlockNeed::Optional);
  if (solvers.Count() >= 2) {
    const std::int32_t solver = solvers.Get(0);
    // A solver code the program does not know must not become an enum
    // value outside its range.
    if (solver >= 0 && solver < model::kSolverTypeCount) {
      settings.SolverType = static_cast<model::TSolverType>(solver);
    } else {
      // SolverType stays empty here, so ApplyTo keeps the model's solver, while the CPU count from
      // the same block is still taken.
      AddError("SNN.SOLVERSI names the unknown solver type " + std::to_string(solver));
    }
    settings.MaximumCPUs = solvers.Get(1);
  }

  const TIntBlockView deform = blocks.Ints("DEFORM_", TBlockNeed::Optional);
  if (deform.Present()) {
    if (deform.Count() >= 30) {
      // Created only after the size check, so a short block leaves all five deformation options of
      // the model as they were.
      TSNNSettings::TDeformation& deformation = settings.Deformation.emplace();
      deformation.UseUpdatedWaterPressures = deform.Get(5) > 0;
      deformation.IgnoreUndrainedBehavior = deform.Get(6) > 0;
      // The kernel stores a negative count for "no limit set by the user".
      deformation.MaxStepCount = static_cast<std::int32_t>(std::llabs(static_cast<long long>(deform.Get(9))));
      deformation.IgnoreSuction = deform.Get(23) > 0;
      deformation.IgnoreUndrainedActivatedClusters = deform.Get(28) != 0;
    } else {
      AddError(WrongSizeText("SNN.DEFORM_I"));
    }
  }

  const TDblBlockView deformDoubles = blocks.Doubles("DEFORM_", TBlockNeed::Optional);
  if (deformDoubles.Present()) {
    settings.RelaxationFactor = deformDoubles.Get(0);
    settings.TolError = deformDoubles.Get(1);
  }

  const TIntBlockView dynamic = blocks.Ints("DYNAMIC", TBlockNeed::Optional);
  if (dynamic.Present()) {
    if (dynamic.Count() >= 15) {
      settings.SubStepCount = dynamic.Get(0);
    } else {
      AddError(WrongSizeText("SNN.DYNAMICI"));
    }
  }
  settings.ApplyTo(DataModel());
  // Kept so that Settings() can hand out the same values for a later ApplyTo without reading the
  // file.
  FSettings = settings;
}

}  // namespace vrk::results
