/*
 * Fills the point list and the step table that curves are drawn from, for two kinds of source. The
 * pre-calculation source reads its points on construction; its step data comes from LoadStepData,
 * which picks one of three curve file layouts and then marks superseded steps. The
 * post-calculation source may read a point file too, but takes values from a data miner for one
 * point at a time. Both work on the lists held by their base class.
 */
#include "curves/data/data_for_curves_sources.h"

#include <filesystem>

#include "curves/data/curve.h"
#include "curves/data/curve_file_loader.h"
#include "curves/data/curve_point_files.h"
#include "curves/data/curves_data_miner.h"
#include "files/project/project_dir.h"
#include "results/datamodel/data_model.h"
#include "runtime/logging.h"

namespace vrk::curves {

// ---- before the calculation ----

TDataForCurvesPreCalc::TDataForCurvesPreCalc(files::TProjectDir& projectDir, results::TDataModel& dataModel,
                                             const TCurvePointAddedCallback& curvePointAdded)
    : TDataForCurves(projectDir, dataModel) {
  LoadCurvePoints(curvePointAdded);
}

void TDataForCurvesPreCalc::LoadCurvePoints(const TCurvePointAddedCallback& curvePointAdded) {
  // Cleared first, so that reading the points again does not add to those of an earlier call.
  FNodeStressPoints->Clear();
  const std::string fileName = FProjectDir.WorkingFileToRead(".cps");
  FPreCalcPointsSkipped = ReadPreCalcPointsFile(*FNodeStressPoints, fileName, FDataModel, curvePointAdded);
  for (const std::string& skipped : FPreCalcPointsSkipped)
    runtime::LogToLogger(runtime::GlobalLogger(), runtime::llWarning,
                         "Curve points " + fileName + ": " + skipped + "; skipped");
  // The list holds part of the file: whoever writes it back keeps the file
  // as it was. The user is told the first lines not read and how many more.
  if (!FPreCalcPointsSkipped.empty()) {
    // With five skipped lines the text names the first three and ends in "; and 2 more lines".
    constexpr std::size_t kTold = 3;
    std::string problem;
    for (std::size_t i = 0; i < FPreCalcPointsSkipped.size() && i < kTold; ++i)
      problem += (i == 0 ? "" : "; ") + FPreCalcPointsSkipped[i];
    if (FPreCalcPointsSkipped.size() > kTold)
      problem += "; and " + std::to_string(FPreCalcPointsSkipped.size() - kTold) + " more lines";
    FNodeStressPoints->MarkNotReadCleanly(problem);
  }
  if (FDataModel.CallType() != model::TCallType::MeshPointSelection)
    ReadCurvePointsFromCXX(FPhases, FProjectDir, FDataModel, *FNodeStressPoints, curvePointAdded);
}

bool TDataForCurvesPreCalc::LoadStepData() {
  TCXXLoader loader(FProjectDir);
  bool result = true;
  std::error_code error;
  // Passing an error code keeps a file system failure from throwing; such a file simply counts as
  // absent, as does an empty path.
  const auto exists = [&error](const std::string& file) {
    return !file.empty() && std::filesystem::is_regular_file(file, error);
  };
  // The order of these tests sets the precedence: preview files of the first phase win over files
  // per phase, and the single load is the fallback.
  if (FPhases.Count() > 0 && exists(FProjectDir.GetXXXCXX(FPhases[0].ID(), 0))) {
    result = LoadStepDataForInstantPreview(loader);
  } else if (exists(FProjectDir.GetCNN(0))) {
    for (int i = 0; i < FPhases.Count() && result; ++i) {
      const model::TPhaseData& phase = FPhases[i];
      // A phase without a file of its own is passed over and does not make the load fail.
      if (!exists(FProjectDir.GetCNN(phase.ID()))) continue;
      result = loader.LoadPhase(phase.ID(), NumSteps(), phase.FirstStep(), *this);
    }
    if (result) LinkPhaseStarts();
  } else {
    result = loader.Load(*this);
  }
  if (result) {
    // Done before DetermineProjectDataPresence, which therefore runs with the ValidData flags
    // already settled.
    InvalidateRecalculatedPhases();
    DetermineProjectDataPresence();
  }
  return result;
}

// Makes room for the steps of all phases but reads files of the first phase only: with phases of
// 10 and 20 steps, 30 entries are cleared and at most the first 10 are loaded.
bool TDataForCurvesPreCalc::LoadStepDataForInstantPreview(TCXXLoader& loader) {
  int total = 0;
  for (int i = 0; i < FPhases.Count(); ++i) total += FPhases[i].NrSteps();
  SetNumSteps(total);
  SetNrSteps(total);
  for (int i = 0; i < total; ++i) ClearData(i);
  if (FPhases.Count() == 0) return true;
  const model::TPhaseData& phase = FPhases[0];
  bool result = true;
  std::error_code error;
  for (int i = 0; i < phase.NrSteps() && result; ++i) {
    const std::string file = FProjectDir.GetXXXCXX(phase.ID(), i + 1);
    // The first missing file ends the reading without an error, so a partly written phase still
    // gives a preview.
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) break;
    TStepData& step = Steps()[static_cast<std::size_t>(i)];
    // Set before LoadStep runs. Entry 0 gets PrevStep -1, GlobalStepNr 1 and phase 0; a later
    // entry starts from the phase number its predecessor holds after loading.
    step.PrevStep = i - 1;
    step.GlobalStepNr = i + 1;
    step.PhaseNumber = i == 0 ? 0 : Steps()[static_cast<std::size_t>(i - 1)].PhaseNumber;
    result = loader.LoadStep(file, i, *this, IsFirstStepOfPhase(i));
  }
  return result;
}

// Splits the steps into runs of equal phase number and keeps only the last run of each phase.
// Phase numbers 1, 1, 2, 2, 1 give the runs 0-1, 2-3 and 4-4; phase 1 returns in the last, so
// steps 0 and 1 lose ValidData while 2 to 4 keep theirs.
void TDataForCurvesPreCalc::InvalidateRecalculatedPhases() {
  std::vector<TStepData>& steps = Steps();
  const int count = std::min(NumSteps(), static_cast<int>(steps.size()));
  struct TRun {
    std::int32_t Phase;
    int First, Last;
  };
  std::vector<TRun> runs;
  for (int i = 0; i < count; ++i) {
    if (i == 0 || steps[static_cast<std::size_t>(i)].PhaseNumber != steps[static_cast<std::size_t>(i - 1)].PhaseNumber)
      runs.push_back({steps[static_cast<std::size_t>(i)].PhaseNumber, i, i});
    else
      runs.back().Last = i;
  }
  for (std::size_t r = 0; r < runs.size(); ++r) {
    bool again = false;
    for (std::size_t later = r + 1; later < runs.size() && !again; ++later) again = runs[later].Phase == runs[r].Phase;
    if (!again) continue;
    for (int i = runs[r].First; i <= runs[r].Last; ++i) steps[static_cast<std::size_t>(i)].ValidData = false;
  }
}

// ---- after the calculation ----

TDataForCurvesPostCalc::TDataForCurvesPostCalc(files::TProjectDir& projectDir, results::TDataModel& dataModel,
                                               const TCurvePointAddedCallback& curvePointAdded, bool readPointFile)
    : TDataForCurves(projectDir, dataModel) {
  if (readPointFile) LoadCurvePoints(curvePointAdded);
}

void TDataForCurvesPostCalc::LoadCurvePoints(const TCurvePointAddedCallback& curvePointAdded) {
  // The added flag is ignored, so the listener hears of a point whatever its value. The listener
  // may be empty and is tested inside the lambda.
  FNodeStressPoints->Load(
      FProjectDir.WorkingFileToRead(".nsl"),
      [&](model::TNodeStressPoint& point, bool /*added*/, const model::TNodeStressPointDescription& description) {
        if (curvePointAdded) curvePointAdded(point, model::cpcoPostCalc, description);
      });
}

void TDataForCurvesPostCalc::PreparePointOrigin(const TPointOrigin& origin) {
  // An origin without a point has nothing to mine and is left as it is.
  if (origin.NSP() == nullptr) return;
  TCurvesDataMiner miner(FProjectDir);
  miner.GetSingleCurve(*this, *origin.NSP(), origin.FContourType);
}

}  // namespace vrk::curves
