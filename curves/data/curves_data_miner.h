#pragma once
// TCurvesDataMiner: the values of curve points chosen after the calculation,
// mined from the saved step results. Each saved step of the project is
// loaded into a private data model (call type CurveResults, which keeps only
// the soil elements that hold curve points) and the result store is asked
// for every requested quantity at every point; the values go into the
// TCurvesData of a data-for-curves object, the reached values of each step
// into its step records.
//
// A miner lives for one call: made over a project folder (it reads the
// project's general data and phase list itself), used once, freed. The
// mining runs as one task "Retrieving data for curves" while the caller
// waits; an exception of the body reaches the caller after the wait, the
// values stored before it stay, and the private model and loader are freed
// and the global provider chains rebuilt whatever happens, so no provider
// keeps referring to the freed model.
//
// User-defined state parameters of a stress point are stored under each
// parameter's index, and the calculated results (the formulas of the data
// model of the data-for-curves object, which the private model evaluates
// too) at soil nodes and stress points under each result's number. A
// structure node or structure stress point has no value at a step where
// its structure is not active.
//
// Discovery (DiscoverAvailableResults) visits only the first existing step
// of each phase, for all 654 quantities; a single curve (GetSingleCurve)
// visits every existing step for one quantity. Steps without result data
// are never visited. A project without any saved step mines nothing and
// leaves the data object's step count as it was.

#include <cstdint>
#include <memory>
#include <vector>

#include "files/project/project_loader.h"
#include "model/definitions/contour_type.h"
#include "model/mesh/curve_points.h"
#include "model/phases/phase_data.h"

namespace vrk::files {
class TProjectDir;
}

namespace vrk::curves {

class TDataForCurves;

class TCurvesDataMiner {
 public:
  // Reads the project's general data and phases through the folder's
  // project loader; a project that cannot be read has no phases and no
  // steps (nothing is mined). The folder must outlive the miner.
  explicit TCurvesDataMiner(files::TProjectDir& projectDir);
  ~TCurvesDataMiner();
  TCurvesDataMiner(const TCurvesDataMiner&) = delete;
  TCurvesDataMiner& operator=(const TCurvesDataMiner&) = delete;

  void DiscoverAvailableResults(TDataForCurves& dataForCurves, const model::TNodeStressPointList& points);
  void GetSingleCurve(TDataForCurves& dataForCurves, const model::TNodeStressPoint& point,
                      model::TContourType contourType);
  void GetData(TDataForCurves& dataForCurves, const model::TStepList& steps,
               const std::vector<const model::TNodeStressPoint*>& points,
               const std::vector<model::TContourType>& contourTypes);

  // Every existing step of the phases with results, in phase and step order.
  const model::TStepList& StepList() const { return FStepList; }
  // The step numbers the last GetData loaded, in order.
  const std::vector<std::int32_t>& VisitedSteps() const { return FVisitedSteps; }

 private:
  class TMiningRun;

  files::TProjectDir& FProjectDir;
  model::TPhaseDataList FPhases;
  files::TProjectData FProjectData;
  model::TProjectType FProjectType = model::ptUndefined;
  model::TStepList FStepList;
  std::vector<std::int32_t> FVisitedSteps;
};

}  // namespace vrk::curves
