/*
 * Opens the results library's project, mesh and results interfaces while the toggle is on, and
 * copies a step's values into the data model. The Construct functions clear their outputs before
 * any test, so a false answer never leaves an older interface behind, and they ask for the library
 * only after the toggle test. The functions are static and keep no state of their own; what lasts
 * is in the interfaces handed out and in the data model.
 */
#include "results/rodkin/rodkin_tools.h"

#include <algorithm>
#include <set>
#include <vector>

#include "files/project/project_dir.h"
#include "materials/base/material.h"
#include "materials/base/material_list.h"
#include "model/entities/entity_data_model.h"
#include "model/entities/entity_model.h"
#include "model/model_errors.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/phase_data.h"
#include "objectmodel/hidden_toggles.h"
#include "results/datamodel/data_model.h"
#include "results/datamodel/data_model_entity_source.h"
#include "runtime/system_services.h"

namespace vrk::results::rodkin {

namespace {

bool RodkinToggleOn() { return objectmodel::HiddenSettingEnabled(kRodkinToggle); }

std::string LowerRodkinExtension(const std::string& fileName) {
  // Finds the last dot or slash, whichever comes later, so a dot in a folder name is no extension:
  // "run.1/data" gives an empty text, "run.1/Model.DAT" gives ".dat".
  const auto dot = fileName.find_last_of("./");
  std::string extension = dot != std::string::npos && fileName[dot] == '.' ? fileName.substr(dot) : "";
  // Only A to Z are changed, independent of the locale.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return extension;
}

}  // namespace

bool TRodkinTools::ConstructRodkinProjectInterface(files::TProjectDir& projectDir,
                                                   std::unique_ptr<TRodkinProjectInterface>& project, bool is3D) {
  project.reset();
  if (!RodkinToggleOn()) return false;
  const std::string fileName = projectDir.DAT();
  if (!runtime::LongPathFileExists(fileName)) return false;
  project = TRodkinLibrary::Get()->CreateProject(fileName, is3D);
  return true;
}

bool TRodkinTools::ConstructRodkinMeshInterface(files::TProjectDir& projectDir, model::TCallType callType,
                                                const std::string& phaseName,
                                                std::shared_ptr<TRodkinMeshInterface>& mesh, std::string& fileName,
                                                bool is3D) {
  mesh.reset();
  fileName.clear();
  if (!RodkinToggleOn()) return false;
  std::string file;
  const int kind = static_cast<int>(callType);
  if (kind == 1 || kind == 2 || kind == 9)
    file = objectmodel::HiddenSettingEnabled("MPM_MODE") ? projectDir.SoilMesh() : projectDir.BrinmoOutput();
  else
    file = projectDir.DAT();
  if (!runtime::LongPathFileExists(file)) return false;
  mesh = TRodkinLibrary::Get()->CreateMesh(file, phaseName, is3D);
  // Set only after CreateMesh has succeeded, so a raised error leaves both outs cleared.
  fileName = file;
  return true;
}

bool TRodkinTools::ConstructRodkinResultsInterface(const std::string& fileName, const std::string& phaseName,
                                                   int callType, std::int64_t step,
                                                   std::shared_ptr<TRodkinResultsInterface>& results, bool is3D) {
  results.reset();
  if (!RodkinToggleOn()) return false;
  if (callType != 5 && callType != 10) return false;
  // One library pointer serves both calls below, so the index and the results come from the same
  // library even if the folder setting changes.
  std::shared_ptr<TRodkinLibrary> library = TRodkinLibrary::Get();
  std::int64_t index = step;
  // The project interface is a temporary: it answers this one question and is destroyed at the end
  // of the statement.
  if (LowerRodkinExtension(fileName) == ".dat") index = library->CreateProject(fileName, is3D)->ResultIndex(step);
  // Must come before the unsigned cast, which would turn -1 into 2^64 - 1. It also covers a
  // negative step used directly as the index.
  if (index < 0) throw model::EModelError("Cannot load rodkin results for this step: " + std::to_string(index));
  results = library->CreateResults(fileName, phaseName, static_cast<std::uint64_t>(index), is3D);
  return true;
}

std::string TRodkinTools::RodkinPhaseName(int phaseID, const TDataModel& dataModel) {
  const model::TPhaseData* phase = dataModel.GetPhaseData(phaseID);
  return phase ? phase->Name() : std::string();
}

objectmodel::TUniqueID TRodkinTools::GetGUIDOfPhase(int phaseID, files::TProjectDir& projectDir,
                                                    TDataModel& dataModel) {
  if (!runtime::LongPathFileExists(projectDir.GetEXX(phaseID))) return objectmodel::EmptyUniqueID();
  TDataModelEntitySource source(dataModel, projectDir);
  // The phase is switched only after the file is known to exist, and put back on both the normal
  // and the failing path.
  const std::int32_t formerPhase = dataModel.Phase();
  dataModel.SetPhase(phaseID);
  std::string rootName;
  try {
    // Lives inside the try block, so it is destroyed before the former phase is restored.
    model::TModel entityModel(source, source);
    rootName = entityModel.RootName();
  } catch (...) {
    dataModel.SetPhase(formerPhase);
    throw;
  }
  dataModel.SetPhase(formerPhase);
  // Converted after the restore, so a root name that is no identifier raises with the data model
  // already back in its former phase.
  return objectmodel::TUniqueID::FromText(rootName);
}

// The displacements are read through the data model, not from "results", so the step's results
// must already be in its result store when the mesh is an updated one.
void TRodkinTools::ApplyResultsToDataModel(TRodkinResultsInterface& results, TDataModel& dataModel,
                                           const TFindMaterialNumber& findMaterialNumber) {
  model::TSoilElemList& elements = dataModel.SoilElementList();
  if (dataModel.CalcInfo().UpdatedMesh) {
    std::set<const model::TNode*> handled;
    for (int i = 0; i < elements.Count(); ++i) {
      model::TSoilElem* element = elements.Items(i);
      if (!element) continue;
      for (model::TNode* node : element->Nodes()) {
        // Neighbouring elements share nodes. A node moved in this pass is skipped, while one that
        // merely has updated coordinates from an earlier step is computed again.
        if (handled.contains(node) && node->HasUpdatedCoord()) continue;
        const geometry::TVrkPointRec u =
            dataModel.GetSoilNodeContourTypeVector(model::ctUtot, element, node, 0, 0.0, false);
        const geometry::TVrkPointRec& c = node->Coord();
        // Starts from the node's own coordinate, not from the former updated one, so repeated
        // calls do not add up: 2.0 with a displacement of 0.05 gives 2.05 each time.
        node->SetUpdatedCoord({c.X + u.X, c.Y + u.Y, c.Z + u.Z});
        handled.insert(node);
      }
    }
  }
  for (int i = 0; i < elements.Count(); ++i) {
    model::TSoilElem* element = elements.Items(i);
    if (!element) continue;
    const std::int64_t globalIndex = element->GlobalID().AsOneBasedIndex() - 1;
    // An element whose one-based ID is below 1 has no index in the library and becomes inactive
    // without a query.
    element->SetIsActive(globalIndex >= 0 && results.ElementIsActive(static_cast<std::uint64_t>(globalIndex)));
  }
  model::TClusterList& clusters = dataModel.Clusters();
  for (int c = 0; c < clusters.Count(); ++c) {
    model::TCluster& cluster = clusters.Items(c);
    // Cleared first, so a cluster without a reported or known material does not keep the one of an
    // earlier step.
    cluster.SetSoilMatNo(0);
    cluster.SetHasSoil(false);
    if (cluster.ID() < 1) continue;
    const std::string identification = results.ClusterMaterial(static_cast<std::uint64_t>(cluster.ID() - 1));
    if (identification.empty() || !findMaterialNumber) continue;
    if (const int number = findMaterialNumber(identification); number > 0) {
      cluster.SetSoilMatNo(number);
      cluster.SetHasSoil(true);
    }
  }
}

// The position in the array is the only link between a value and its field. Values 0, 4 and 5 go
// to calcInfo, the other eleven to reached.
void TRodkinTools::StoreCalculationInfo(const std::array<double, 14>& values, model::TCalcInfo& calcInfo,
                                        model::TReached& reached) {
  calcInfo.FacPre = values[0];
  reached.ForceX = values[1];
  reached.ForceY = values[2];
  reached.ForceZ = values[3];
  calcInfo.MTime = values[4];
  calcInfo.MDynTime = values[5];
  reached.MSf = values[6];
  reached.MStage = values[7];
  reached.PPMax = values[8];
  reached.SumMTime = values[9];
  reached.SumMDynTime = values[10];
  reached.SumMSf = values[11];
  reached.SumMStage = values[12];
  reached.RelStiff = values[13];
}

void TRodkinTools::LoadCalculationInfoRodkin(TDataModel& dataModel, std::int64_t globalStep, model::TCalcInfo& calcInfo,
                                             model::TReached& reached) {
  // The cast gives null both for an empty store and for results of another class.
  auto* results = dynamic_cast<TRodkinResultsInterface*>(dataModel.ResultData().RodkinResults().get());
  if (!results) throw model::EModelError("The result store holds no results of the in-house results library");
  // The query finishes before any field is written, so a failure status leaves calcInfo and
  // reached unchanged.
  StoreCalculationInfo(results->CalculationInfo(static_cast<std::uint64_t>(globalStep)), calcInfo, reached);
}

}  // namespace vrk::results::rodkin
