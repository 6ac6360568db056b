#pragma once
// TCXXLoader: reads the curve files the calculation kernel writes for the
// points chosen before the calculation (the project curve file, one file per
// phase, and step files while a phase is being calculated) into a
// data-for-curves object: the records of the steps (numbers, times,
// multipliers, forces, energies from the "GENERAL" and "MULTIPL" blocks)
// and, per point and step, the values of the data blocks ("DISPLAC",
// "STRESS_", ...), after which a private provider chain derives every
// further quantity it can from them (total displacement, principal
// stresses, ...) and stores it too.
//
// Step containers are named "S%.6d" by a counter and recognised in file
// order; the points of a phase file are its "SOILNOD" and "SOILSTP" lists,
// whose order places the values of the data blocks. The project curve file
// is read the same way, its point lists included, so that its values reach
// the points too.
//
// "GENERAL" or "MULTIPL" too short, or a data block shorter than its points
// need, ends the file's load: LoadPhase and LoadStep show the error, Load
// is silent. The steps read before stay. One thread at a time.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/definitions/contour_type.h"
#include "model/mesh/curve_points.h"

namespace vrk::files {
class TProjectDir;
class IBlocksContainer;
}  // namespace vrk::files

namespace vrk::curves {

class TDataForCurves;
struct TStepData;

class TCXXLoader {
 public:
  explicit TCXXLoader(files::TProjectDir& projectDir);
  ~TCXXLoader();

  // The project curve file; false when it is missing or cannot be read.
  bool Load(TDataForCurves& data);
  // The curve file of a phase, its steps placed at "stepOffset" on, their
  // numbers counted from "firstStepThisPhase".
  bool LoadPhase(std::int32_t phase, int stepOffset, std::int32_t firstStepThisPhase, TDataForCurves& data);
  // One step curve file into step record "stepIndex".
  bool LoadStep(const std::string& fileName, int stepIndex, TDataForCurves& data, bool isFirstStepOfPhase);
  // Reads a curve file held in memory (the phase form): for tests and
  // tools.
  bool LoadPhaseFromFile(const std::string& fileName, std::int32_t phase, int stepOffset,
                         std::int32_t firstStepThisPhase, TDataForCurves& data, bool showErrors);

  // Derivation of the step's further quantities may be left out (for the
  // benchmark that times reading alone).
  void SetDeriveQuantities(bool value) { FDeriveQuantities = value; }

 private:
  void LoadCurvePointLists(files::IBlocksContainer& file, TDataForCurves& data);
  void LoadStepBlocks(files::IBlocksContainer& blocks, TStepData& step, TDataForCurves& data);
  void DeriveStepResults(const TStepData& step, TDataForCurves& data);

  files::TProjectDir& FProjectDir;
  std::vector<std::unique_ptr<model::TNodeStressPoint>> FNodes;
  std::vector<std::unique_ptr<model::TNodeStressPoint>> FStressPoints;
  bool FDeriveQuantities = true;
  // Points read from the same blocks answer the same quantities: the full
  // search of the 654 quantities runs once per kind of point, kind of step
  // and set of stored quantities, later points ask only those answered.
  std::map<std::vector<bool>, std::vector<model::TContourType>> FAnsweredBySignature;
};

}  // namespace vrk::curves
