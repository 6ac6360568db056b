#pragma once
// The two curve sources of a project:
//
// TDataForCurvesPreCalc: the points chosen before the calculation (the
// pre-calculation point file, then the points the phase curve files record
// unless the project was opened to select points), whose values the
// calculation kernel wrote into the curve files (read by TCXXLoader).
//
// TDataForCurvesPostCalc: the points chosen after the calculation (the
// post-calculation point file), whose values the miner takes from the
// saved steps: discovery for all quantities at the first step of each
// phase, and every step for the quantity of a curve axis when a curve is
// generated.

#include <string>
#include <vector>

#include "curves/data/data_for_curves.h"

namespace vrk::curves {

class TCXXLoader;

class TDataForCurvesPreCalc : public TDataForCurves {
 public:
  TDataForCurvesPreCalc(files::TProjectDir& projectDir, results::TDataModel& dataModel,
                        const TCurvePointAddedCallback& curvePointAdded);
  model::TCurvePointCalcOrigin Origin() const override { return model::cpcoPreCalc; }
  // Reads the points again; what the pre-calculation point file held that
  // could not be read is logged, kept in PreCalcPointsSkipped and marks the
  // point list as not read cleanly (its ReadProblem names the first lines).
  void LoadCurvePoints(const TCurvePointAddedCallback& curvePointAdded);
  // The lines of the pre-calculation point file the last LoadCurvePoints
  // skipped, each with its line number and why.
  const std::vector<std::string>& PreCalcPointsSkipped() const { return FPreCalcPointsSkipped; }

 protected:
  bool LoadStepData() override;

 private:
  std::vector<std::string> FPreCalcPointsSkipped;
  bool LoadStepDataForInstantPreview(TCXXLoader& loader);
  // Marks the steps of every run of a phase that the phase has again later
  // (it was calculated once more) as holding no valid data.
  void InvalidateRecalculatedPhases();
};

class TDataForCurvesPostCalc : public TDataForCurves {
 public:
  TDataForCurvesPostCalc(files::TProjectDir& projectDir, results::TDataModel& dataModel,
                         const TCurvePointAddedCallback& curvePointAdded, bool readPointFile = true);
  model::TCurvePointCalcOrigin Origin() const override { return model::cpcoPostCalc; }
  void LoadCurvePoints(const TCurvePointAddedCallback& curvePointAdded);

 protected:
  void PreparePointOrigin(const TPointOrigin& origin) override;
};

}  // namespace vrk::curves
