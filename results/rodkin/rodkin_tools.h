#pragma once
// TRodkinTools: creates the in-house results library's interfaces for a
// project (only while the hidden toggle OUTPUT_RODKIN is on) and copies what
// the library reports into the data model: element activity, cluster
// materials, moved node coordinates, calculation information and reached
// values.
//
// Entry points for the data loaders:
//   - ConstructRodkinMeshInterface, then TDataModel::SetRodkinMesh and
//     LoadRodkinMesh (rodkin_mesh_loader.h) instead of reading a mesh file;
//   - ConstructRodkinResultsInterface for call types 5 and 10, handed to the
//     result store (TResultData::SetRodkinResults), then
//     ApplyResultsToDataModel and LoadCalculationInfoRodkin.
// The project interface reaches the phase loader by itself: the results unit
// installs it as the files' results-library project factory.
//
// A missing file or a switched-off toggle is a false answer, never an
// error. Failure statuses and a negative result index raise (see
// rodkin_library.h); a missing library raises rodkin::ELoadLibrary.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/definitions/data_model_enums.h"
#include "objectmodel/unique_id.h"
#include "results/rodkin/rodkin_library.h"

namespace vrk::files {
class TProjectDir;
}
namespace vrk::model {
class TCalcInfo;
class TReached;
}  // namespace vrk::model

namespace vrk::results {
class TDataModel;
}

namespace vrk::results::rodkin {

inline constexpr const char* kRodkinToggle = "OUTPUT_RODKIN";

// The number among the soil materials of the material with that
// identification, 0 when none (the loaders pass the project's material list
// look-up).
using TFindMaterialNumber = std::function<int(const std::string& identification)>;

class TRodkinTools {
 public:
  // False without the toggle or when the directory's data file does not
  // exist; otherwise the library's project interface for it and true.
  static bool ConstructRodkinProjectInterface(files::TProjectDir& projectDir,
                                              std::unique_ptr<TRodkinProjectInterface>& project, bool is3D);
  // Clears both outs; false without the toggle or without the mesh file the
  // call type reads (call types 1, 2, 9: the soil mesh with MPM_MODE, else
  // the calculation output; others: the data file).
  static bool ConstructRodkinMeshInterface(files::TProjectDir& projectDir, model::TCallType callType,
                                           const std::string& phaseName, std::shared_ptr<TRodkinMeshInterface>& mesh,
                                           std::string& fileName, bool is3D);
  // Clears the out; false without the toggle or for a call type other than
  // 5 and 10. A ".dat" file maps the step to its result index through the
  // project interface; any other file uses the step itself. A negative
  // index raises model::EModelError "Cannot load rodkin results for this
  // step: <index>".
  static bool ConstructRodkinResultsInterface(const std::string& fileName, const std::string& phaseName, int callType,
                                              std::int64_t step, std::shared_ptr<TRodkinResultsInterface>& results,
                                              bool is3D);
  // The Name of the data model's phase with that ID; empty when none.
  static std::string RodkinPhaseName(int phaseID, const TDataModel& dataModel);
  // The identity of a phase for the library: the root name of the phase's
  // entity file (GetEXX) read as an identifier; the empty identifier when
  // the file does not exist. The data model's phase is that phase only
  // while the file is read. A file that is not JSON raises
  // model::EModelException, a root name that is no identifier
  // objectmodel::EUniqueIDFormatError naming it.
  static objectmodel::TUniqueID GetGUIDOfPhase(int phaseID, files::TProjectDir& projectDir, TDataModel& dataModel);
  // Moved coordinates (with an updated mesh), element activity and cluster
  // materials from the step's results.
  static void ApplyResultsToDataModel(TRodkinResultsInterface& results, TDataModel& dataModel,
                                      const TFindMaterialNumber& findMaterialNumber);
  // The fourteen values of the step's calculation information from the
  // result store's results interface; model::EModelError when the store
  // holds none of this library.
  static void LoadCalculationInfoRodkin(TDataModel& dataModel, std::int64_t globalStep, model::TCalcInfo& calcInfo,
                                        model::TReached& reached);
  static void StoreCalculationInfo(const std::array<double, 14>& values, model::TCalcInfo& calcInfo,
                                   model::TReached& reached);
};

}  // namespace vrk::results::rodkin
