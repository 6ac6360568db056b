/*
 * Reads a project's phases, then replays its calculation steps in a private data model and copies
 * the values at the requested points into a TDataForCurves. The two public requests differ only in
 * the steps and quantities they hand to GetData, which does the work in one TMiningRun inside a
 * task. A run loads the first step, maps the points to soil elements once, and then reloads step
 * after step, storing the step's record before the point values. Step records are addressed by
 * position in FStepList, the list of the whole project, even when fewer steps are mined. If the
 * project could not be read that list stays empty, and a request mines nothing.
 */
#include "curves/data/curves_data_miner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "curves/curves_errors.h"
#include "curves/data/data_for_curves.h"
#include "files/project/compatibility_checker.h"
#include "files/project/project_dir.h"
#include "materials/base/material_queries.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/phases/calculation_settings.h"
#include "model/structures/structure.h"
#include "model/structures/structure_loads.h"
#include "results/data_provider_errors.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/data_loader.h"
#include "results/rodkin/rodkin_library.h"
#include "results/store/data_provider_registry.h"
#include "results/store/result_filter.h"
#include "results/store/result_groups.h"
#include "runtime/format.h"
#include "runtime/logging.h"
#include "runtime/task_controller.h"
#include "runtime/translation.h"

namespace vrk::curves {

namespace {

constexpr double kMinerNaN = std::numeric_limits<double>::quiet_NaN();

// Selects the quantities GetStructureLoadValue handles. The ranges are enumeration ordinals, so
// renumbering TContourType means changing them too.
bool IsMinerLoadContourType(model::TContourType contourType) {
  const int ordinal = static_cast<int>(contourType);
  return (ordinal >= 264 && ordinal <= 275) || (ordinal >= 453 && ordinal <= 456) || ordinal == 529;
}

// The tolerance is 1e-12 times the smaller magnitude, but at least 1e-12. For 1000 and
// 1000.0000000005 it is about 1e-9, so they count as the same; near zero the fixed floor takes
// over.
bool MinerSameValue(double a, double b) {
  return std::fabs(a - b) <= std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
}

bool MinerSamePoint(const geometry::TVrkPointRec& a, const geometry::TVrkPointRec& b) {
  return std::fabs(a.X - b.X) <= 1e-10 && std::fabs(a.Y - b.Y) <= 1e-10 && std::fabs(a.Z - b.Z) <= 1e-10;
}

}  // namespace

// One mining body: the private model with its loader and filter, freed
// (and the provider chains rebuilt) when the run ends, however it ends.
class TCurvesDataMiner::TMiningRun {
 public:
  TMiningRun(TCurvesDataMiner& miner, TDataForCurves& data) : FMiner(miner), FData(data) {}
  // The filter and the loader were built on the model, so they go first. The registry is
  // reinitialised last, when the private model no longer exists.
  ~TMiningRun() {
    FFilter.reset();
    FLoader.reset();
    FModel.reset();
    results::TDataProviderRegistry::ReInitialize();
  }
  TMiningRun(const TMiningRun&) = delete;
  TMiningRun& operator=(const TMiningRun&) = delete;

  // The model does not exist until PrepareMiningModel has run, so that call comes first. The soil
  // elements and structure nodes of the points are then listed in the model before the first
  // Reload.
  void Run(const model::TStepList& steps, const std::vector<const model::TNodeStressPoint*>& points,
           const std::vector<model::TContourType>& contourTypes) {
    PrepareMiningModel(points, contourTypes);
    FModel->SoilSetUp().SoilUsedForCurves().clear();
    FModel->SoilSetUp().StructureNodesForCurves().clear();
    FFilter = std::make_unique<results::TResultFilter>(*FModel);
    // StoreStepData indexes the records by position in the full step list, so the number set is
    // that of FStepList and not of the steps to be mined.
    FData.SetNrSteps(static_cast<int>(FMiner.FStepList.size()));
    std::vector<model::TSoilElem*> elements(points.size(), nullptr);
    // The mapping is made once, on the mesh of the first load, and the element pointers are used
    // again after each Reload. They must therefore stay valid across reloads.
    for (std::size_t i = 0; i < points.size(); ++i) elements[i] = MapPointToElement(*points[i]);
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (elements[i] != nullptr) FModel->SoilSetUp().SoilUsedForCurves().push_back(elements[i]->GlobalID());
      if (points[i]->StructureType() != model::fsNone && points[i]->IsNode()) {
        if (model::TNode* node = FModel->Nodes().GetNodeByID(points[i]->ID()))
          FModel->SoilSetUp().StructureNodesForCurves().push_back(node);
      }
    }
    for (const model::TStep& step : steps) {
      // Noted before the reload, so a step that cannot be read still counts as visited.
      FMiner.FVisitedSteps.push_back(step.Step());
      if (!FLoader->Reload(step.Step(), step.Phase())) {
        // A step whose files cannot be read keeps no valid data; the other
        // steps are mined as usual.
        runtime::LogInfo(runtime::FormatDot("Curves: the results of step %d were not read: %s",
                                            {step.Step(), FLoader->LoadProblems()}));
        continue;
      }
      // Must follow a successful Reload, because it copies the load multipliers and times the
      // model holds for the step now loaded.
      StoreStepData(step);
      for (std::size_t i = 0; i < points.size(); ++i)
        for (model::TContourType contourType : contourTypes)
          GatherPointValue(step.Step(), *points[i], contourType, elements[i]);
    }
  }

 private:
  // Works in two stages: a load of the first step without result groups, which gives the mesh and
  // the materials, and then the choice of the groups that the later reloads bring in.
  void PrepareMiningModel(const std::vector<const model::TNodeStressPoint*>& points,
                          const std::vector<model::TContourType>& contourTypes) {
    FModel = std::make_unique<results::TDataModel>(&FMiner.FPhases, nullptr);
    FModel->SetCallType(model::TCallType::CurveResults);
    const model::TProjectType type = FMiner.FProjectType;
    // Only the four listed project types are 2D; any other value makes the model 3D.
    FModel->SetIs3D(!(type == model::pt2DKindA || type == model::pt2DKindB || type == model::pt2DKindD ||
                      type == model::pt2DKindE));
    FModel->GenInfo().ProjectType = type;
    // Needs a non-empty step list, which GetData checks before it starts a run.
    const model::TStep& first = FMiner.FStepList.front();
    FModel->SetStep(first.Step());
    const files::TProjectData& units = FMiner.FProjectData;
    model::TGenInfo& info = FModel->GenInfo();
    info.SetUnitF(units.UnitForce);
    info.SetUnitL(units.UnitLength);
    info.SetUnitT(units.UnitTime);
    info.SetUnitTemp(units.UnitTemperature);
    info.SetUnitMass(units.UnitMass);
    info.SetUnitEnergy(units.UnitEnergy);
    info.SetUnitPower(units.UnitPower);
    FModel->SetInitialResultGroups({});
    FModel->ResultData().ResetLoadedResultGroups();
    FLoader = results::TDataLoader::GetDataLoader(*FModel, FMiner.FProjectDir);
    FLoader->SetMaterialList(&FModel->MaterialList());
    // Structures are read only when at least one requested point belongs to one. This has to be
    // decided before Load.
    FModel->SetShouldReadStructures(std::any_of(points.begin(), points.end(), [](const model::TNodeStressPoint* p) {
      return p->StructureType() != model::fsNone;
    }));
    if (!FLoader->Load(first.Step(), FMiner.FPhases.DeterminePhaseIDOfStep(first.Step())))
      throw ECurvesError(runtime::Format(runtime::TranslateUiText("Could not load the project for curves: %s"),
                                         {FLoader->LoadProblems()}));
    // Calculated results are the project's formulas over other quantities:
    // the private model evaluates the same ones and loads what they need.
    results::TDataModel& project = FData.DataModel();
    // The clones are added in the project's order, because a result's index here becomes the index
    // its values are stored under. A different order would put the values under another formula.
    for (int i = 0; i < project.GetMaxNumberCalcParameters(); ++i)
      FModel->CalculatedResults().Add(project.CalculatedResults()[i].Clone());
    // Asking for calculated results also requires the quantities their formulas use, so those are
    // added to the list from which the result groups are made. The quantities to gather stay as
    // the caller gave them.
    std::vector<model::TContourType> loaded = contourTypes;
    if (std::find(contourTypes.begin(), contourTypes.end(), model::ctCalcParameter) != contourTypes.end()) {
      const model::TContourTypeArray needed = FModel->GetAllCalcContourTypes();
      loaded.insert(loaded.end(), needed.begin(), needed.end());
    }
    FModel->SetInitialResultGroups(results::CreateContourList(loaded));
    FModel->ResultData().ResetLoadedResultGroups();
    FModel->SetStep(-1);
  }

  // Finds the soil element through which a point's values are read, or null when there is none.
  // Null does not drop the point: structure points are read through their structure, and a node
  // can still get a load value.
  model::TSoilElem* MapPointToElement(const model::TNodeStressPoint& point) {
    model::TSoilElem* found = nullptr;
    if (point.IsNode()) {
      if (!point.Point().IsAssigned()) return nullptr;
      const std::int32_t id = point.ID();
      for (model::TSoilElem* element : FModel->SoilElementList()) {
        if (element->IsFiltered() || element->Cluster() == nullptr || element->Material() == nullptr) continue;
        // A porous element is preferred at a node shared by several. With elements A and B
        // nonporous and C porous, A is taken first, B is skipped, and C replaces A and ends the
        // search. If all are nonporous the first one stays.
        if (found != nullptr && materials::IsMaterialNonporous(element->Material())) continue;
        if (element->GetNodeIndex(id) < 0) continue;
        found = element;
        if (!materials::IsMaterialNonporous(element->Material())) break;
      }
    } else if (point.IsStressPoint()) {
      if (!point.Point().IsAssigned()) return nullptr;
      const std::int32_t id = point.ID();
      for (model::TSoilElem* element : FModel->SoilElementList()) {
        if (element->IsFiltered()) continue;
        for (int k = 0; k < element->NrStressPoints(); ++k) {
          const model::TStressPoint* stressPoint = element->GetStressPoint(k);
          if (stressPoint != nullptr && stressPoint->ID() == id) return element;
        }
      }
    } else if (point.IsMaterialPoint() && FModel->GetIsRodkin() && results::TDataModel::GetIsMPM()) {
      // Material points are matched by their own 64-bit ID, not by the point's ID.
      // GatherPointValue reads them without the element, so a match here only adds the element to
      // SoilUsedForCurves.
      model::IMesh& mesh = *FModel->RodkinMesh();
      const std::uint64_t id = point.MaterialPoint().ID;
      for (model::TSoilElem* element : FModel->SoilElementList()) {
        if (element->IsFiltered()) continue;
        const std::int32_t count = element->GetNrMaterialPoints(&mesh);
        for (std::int32_t k = 0; k < count; ++k)
          if (element->GetMaterialPointID(k, mesh) == id) return element;
      }
    }
    return found;
  }

  // Fills the record of the step at its position in the full list. Phase and step number must both
  // match.
  void StoreStepData(const model::TStep& step) {
    const model::TStepList& all = FMiner.FStepList;
    int index = -1;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].Phase() == step.Phase() && all[i].Step() == step.Step()) {
        index = static_cast<int>(i);
        break;
      }
    // A step that is not in the project's list has no record to fill and is passed over.
    if (index < 0) return;
    TStepData& record = FData.Steps().at(static_cast<std::size_t>(index));
    // This is a position in the list, not a step number: the record at index 3 gets 2 whatever its
    // global step is, and the first record gets -1. When only some steps are mined, the record it
    // points to may not have been filled in this run.
    record.PrevStep = index - 1;
    record.GlobalStepNr = step.Step();
    record.PhaseNumber = step.Phase();
    record.ValidData = true;
    record.IsResetDisplacementsToZero = false;
    record.Is3D = FModel->Is3D();
    const model::TPhaseData* phase = FMiner.FPhases.GetPhase(step.Phase());
    // A phase that is not found counts as calculation type 0, hence as not dynamic.
    const int calcType = phase != nullptr ? phase->Parameters().CalcType : 0;
    record.IsDynamic = calcType == 4 || calcType == 10;
    // Starting from NaN keeps an entry that is not assigned below distinct from a real 0.
    record.ProjectData.fill(kMinerNaN);
    const model::TReached& reached = FModel->Reached();
    record.ProjectData[pdtStep] = step.Step();
    record.ProjectData[pdtTime] = reached.SumMTime;
    record.ProjectData[pdtDynamicTime] = reached.SumMDynTime;
    record.ProjectData[pdtForceX] = reached.ForceX;
    record.ProjectData[pdtForceY] = reached.ForceY;
    record.ProjectData[pdtForceZ] = reached.ForceZ;
    record.ProjectData[pdtSumMWeight] = reached.SumMWeight;
    record.ProjectData[pdtSumMArea] = reached.SumMArea;
    record.ProjectData[pdtSumMStage] = reached.SumMStage;
    record.ProjectData[pdtSumMSf] = reached.SumMSf;
    record.ProjectData[pdtPMax] = reached.PPMax;
    record.ProjectData[pdtCSP] = reached.RelStiff;
    record.ProjectData[pdtGlobalError] = reached.GlobalError;
  }

  void Store(const model::TNodeStressPoint& point, std::int32_t step, model::TContourType contourType,
             std::int32_t stateParameterIndex, double value) {
    FData.CurvesData().SetResultData(point, step, contourType, stateParameterIndex, value);
  }

  // Reads one quantity at one point from the step now loaded, by a route that depends on the kind
  // of point. When the store reports an error nothing is written, so a later look-up gives NaN
  // unless a value was there before.
  void GatherPointValue(std::int32_t step, const model::TNodeStressPoint& point, model::TContourType contourType,
                        model::TSoilElem* element) {
    if (contourType == model::ctCalcParameter) {
      GatherCalculatedResults(step, point, element);
      return;
    }
    results::TResultData& store = FModel->ResultData();
    bool error = false;
    switch (point.NSPMPType()) {
      case model::nspmpNode: {
        if (element != nullptr && point.Point().IsAssigned()) {
          // The value is that of the mapped element at this node. Where materials meet, the choice
          // made in MapPointToElement thus decides which side the curve shows.
          const int local = element->GetNodeIndex(point.ID());
          if (local >= 0) {
            const double value = store.GetScalarData(
                contourType, element, element->Nodes()[static_cast<std::size_t>(local)], 0, 0, false, &error);
            if (!error) Store(point, step, contourType, 0, value);
          }
        }
        // Runs even without a soil element, and after the store above: it compares the loads with
        // the value already held and replaces that only by a larger magnitude.
        GetStructureLoadValue(step, point, contourType);
        break;
      }
      case model::nspmpStressPoint: {
        if (element == nullptr || !point.Point().IsAssigned()) break;
        model::TStressPoint* stressPoint = nullptr;
        for (int k = 0; k < element->NrStressPoints() && stressPoint == nullptr; ++k)
          if (element->GetStressPoint(k) != nullptr && element->GetStressPoint(k)->ID() == point.ID())
            stressPoint = element->GetStressPoint(k);
        if (stressPoint == nullptr) break;
        // Checked before the branch, so a filtered element or an absent quantity does not register
        // state parameters either.
        if (FFilter->IsResultFiltered(contourType, *element) || !store.IsContourTypePresent(contourType)) break;
        if (contourType == model::ctStateParameter) {
          // Gathers the parameters seen for this point over the mined steps. An entry is added
          // only after its value was read, and the first one found under a name is kept.
          auto& parameters = FData.StateParametersForAllPhases()[TCurvePointIdentity::Of(point)];
          const int count = FModel->StateParameters().GetMaxNumberStateParameters();
          for (int index = 0; index < count; ++index) {
            // The flag is shared by all reads in this method; without the reset, one failed
            // parameter would make the following ones look failed too.
            error = false;
            const double value = store.GetScalarData(contourType, element, stressPoint, index, kMinerNaN, &error);
            if (error) continue;
            TStateParameterEntry entry;
            FModel->GetStateParameterData(index, entry.Parameter, entry.UnitType);
            parameters.try_emplace(entry.Parameter.Name, entry);
            Store(point, step, contourType, index, value);
          }
        } else {
          const double value = store.GetScalarData(contourType, element, stressPoint, 0, 0, &error);
          if (!error) Store(point, step, contourType, 0, value);
        }
        break;
      }
      case model::nspmpStructureNode: {
        model::TStructure* structure = FModel->StructureList().FindElement(point.StructureType(), point.StructureID());
        model::TNode* node = point.Point().IsAssigned() ? FModel->Nodes().GetNodeByID(point.ID()) : nullptr;
        // The structure is looked up again at each step, because whether it is enabled can change
        // between phases. A disabled one gives no value of its own here.
        if (structure != nullptr && node != nullptr && structure->Enabled()) {
          const double value = store.GetScalarData(contourType, structure, node, results::stNoSmoothing, &error);
          if (!error) Store(point, step, contourType, 0, value);
        }
        GetStructureLoadValue(step, point, contourType);
        break;
      }
      case model::nspmpStructureStressPoint: {
        model::TStructure* structure = FModel->StructureList().FindElement(point.StructureType(), point.StructureID());
        // As at a structure node: a structure not active at the step has
        // no value there (the step's blocks hold 0 for it).
        if (structure == nullptr || !point.Point().IsAssigned() || !structure->Enabled()) break;
        for (int k = 0; k < structure->NrStressPoints(); ++k) {
          model::TStressPoint* stressPoint = structure->GetStressPoints(k);
          if (stressPoint->ID() != point.ID()) continue;
          const double value = store.GetScalarData(contourType, structure, stressPoint, &error);
          if (!error) Store(point, step, contourType, 0, value);
          break;
        }
        break;
      }
      case model::nspmpSoilMaterialPoint: {
        const double value = store.GetScalarData(contourType, point.MaterialPoint().ID, 0, 0, &error);
        if (!error) Store(point, step, contourType, 0, value);
        break;
      }
      default:
        // The exception leaves Run and ends the mining, but the run's destructor still frees the
        // private model.
        throw ECurvesError(
            runtime::FormatDot("Unsupported NSPMP type encountered: %d", {static_cast<int>(point.NSPMPType())}));
    }
  }

  // Every calculated result at a soil node or soil stress point, stored
  // under its number; a result that does not evaluate there is not stored.
  void GatherCalculatedResults(std::int32_t step, const model::TNodeStressPoint& point, model::TSoilElem* element) {
    // Structure points without a soil element stop here, and other kinds match neither branch
    // below, so nothing is stored for them.
    if (element == nullptr || !point.Point().IsAssigned()) return;
    const int count = FModel->GetMaxNumberCalcParameters();
    if (point.NSPMPType() == model::nspmpNode) {
      const int local = element->GetNodeIndex(point.ID());
      if (local < 0) return;
      model::TNode* node = element->Nodes()[static_cast<std::size_t>(local)];
      for (int index = 0; index < count; ++index)
        StoreCalculatedResult(point, step, index, [&] {
          // NaN is passed as the default, which lets StoreCalculatedResult tell a result without a
          // value from a result of 0.
          return FModel->GetSoilNodeContourTypeData(model::ctCalcParameter, element, node, index, kMinerNaN, false);
        });
    } else if (point.NSPMPType() == model::nspmpStressPoint) {
      for (int k = 0; k < element->NrStressPoints(); ++k) {
        model::TStressPoint* stressPoint = element->GetStressPoint(k);
        if (stressPoint == nullptr || stressPoint->ID() != point.ID()) continue;
        for (int index = 0; index < count; ++index)
          StoreCalculatedResult(point, step, index, [&] {
            return FModel->GetSoilStressPointContourTypeData(model::ctCalcParameter, element, stressPoint, index,
                                                             kMinerNaN);
          });
        // The stress point has been found and its results are done, so the rest of the element
        // need not be searched.
        return;
      }
    }
  }

  // A variable the step has no value of (no displacements in the initial
  // phase, say) leaves the result out at that step.
  void StoreCalculatedResult(const model::TNodeStressPoint& point, std::int32_t step, int index,
                             const std::function<double()>& evaluate) {
    // Only data provider errors are taken as "no value"; any other exception passes through and
    // ends the run. NaN is dropped here because SetResultData would otherwise create a series for
    // it.
    double value = kMinerNaN;
    try {
      value = evaluate();
    } catch (const results::EDataProvider&) {
      return;
    }
    if (!std::isnan(value)) Store(point, step, model::ctCalcParameter, index, value);
  }

  // The largest-magnitude load value at the point's node, over the loads
  // that use the node (and lie within the point's structure).
  void GetStructureLoadValue(std::int32_t step, const model::TNodeStressPoint& point, model::TContourType contourType) {
    // Step 0 is left out, as are quantities that are not loads. This lets GatherPointValue call
    // the method for each node without checking first.
    if (step == 0 || !IsMinerLoadContourType(contourType) || !point.Point().IsAssigned()) return;
    model::TStructure* structure =
        point.StructureType() == model::fsNone
            ? nullptr
            : FModel->StructureList().FindElement(point.StructureType(), point.StructureID());
    // The node is taken from the private model by ID, since the point may refer to the node of
    // another model.
    model::TNode* node = FModel->Nodes().GetNodeByID(point.ID());
    if (node == nullptr) return;
    if (point.StructureType() == model::fsEmbeddedPile || point.StructureType() == model::fsEmbeddedPileRow) {
      // For embedded piles the loads are looked up at the soil node in the same position, if there
      // is one. Values are still stored under the original point, so the curve stays with the
      // pile.
      if (model::TNode* soilNode = FindSoilNodeAt(node->Coord())) node = soilNode;
    }
    const model::TStructureList users = FModel->StructureList().CreateStructureListUsingNode(node->ID());
    for (int i = 0; i < users.Count(); ++i) {
      model::TStructure* load = users.Items(i);
      // The list holds whatever structures use the node, so those that are not loads are skipped.
      if (dynamic_cast<model::TStructureLoad*>(load) == nullptr) continue;
      // For a point of a structure, a load reaching outside that structure's bounding box by more
      // than the tolerance is ignored. A point without a structure takes any load at its node.
      if (structure != nullptr && !structure->BoundingBox().Contains(load->BoundingBox(), 1e-12)) continue;
      bool error = false;
      const double value = FModel->ResultData().GetScalarData(contourType, load, node, results::stNoSmoothing, &error);
      if (error || std::isnan(value)) continue;
      const double stored = FData.CurvesData().GetResultData(point, step, contourType, 0);
      // The magnitudes are compared but the signed value is stored. Loads of -5, 3 and 8 with
      // nothing held before store -5, skip 3 and then store 8. Of two loads equal in size, such as
      // 8 and -8, the first stays, so rounding noise does not decide the sign.
      if (std::isnan(stored) ||
          (std::fabs(value) > std::fabs(stored) && !MinerSameValue(std::fabs(value), std::fabs(stored))))
        Store(point, step, contourType, 0, value);
    }
  }

  // Looks only at the nodes of the one element found at the position. Null means no node coincides
  // with it, and the caller then keeps the node it had.
  model::TNode* FindSoilNodeAt(const geometry::TVrkPointRec& position) {
    model::TSoilElem* element = nullptr;
    if (!FModel->FindSoilElementAt(position, element, false) || element == nullptr) return nullptr;
    for (model::TNode* node : element->Nodes())
      if (node != nullptr && MinerSamePoint(node->Coord(), position)) return node;
    return nullptr;
  }

  TCurvesDataMiner& FMiner;
  TDataForCurves& FData;
  std::unique_ptr<results::TDataModel> FModel;
  std::unique_ptr<results::TDataLoader> FLoader;
  std::unique_ptr<results::TResultFilter> FFilter;
};

// Does not report a project that cannot be used: a missing loader, a failed load or check, or an
// exception each leave FStepList empty, which GetData treats as nothing to do.
TCurvesDataMiner::TCurvesDataMiner(files::TProjectDir& projectDir) : FProjectDir(projectDir) {
  std::unique_ptr<files::TProjectLoaderAbs> loader = files::TProjectLoaderDispencer::GetProjectLoader(projectDir);
  if (!loader) return;
  try {
    std::string error;
    if (!loader->Load() || !files::TCompatibilityChecker::Check(projectDir, error)) return;
    FProjectData = loader->ProjectData();
    FProjectType = projectDir.ProjectType();
    loader->LoadPhases(FPhases);
    // A 2D project with dynamics is mined as pt2DKindB. That type is also in the 2D list of
    // PrepareMiningModel, so the change does not affect the dimension of the model.
    if ((FProjectType == model::pt2DKindA || FProjectType == model::pt2DKindD || FProjectType == model::pt2DKindE) &&
        loader->HasDynamics())
      FProjectType = model::pt2DKindB;
  } catch (const std::exception&) {
    // An exception can come halfway through reading the phases, so a partly filled list is
    // emptied.
    FPhases.Clear();
    return;
  }
  // Reached only after a complete read, since the list is derived from the phases.
  FStepList = FPhases.CreateExistingStepsList(&projectDir, model::ssAllExistingInPhase);
}

TCurvesDataMiner::~TCurvesDataMiner() = default;

// Tries every quantity, but only at the first existing step of each phase, which keeps the search
// short. What is found is stored as ordinary curve values. The raw pointers borrow from the
// caller's list, which must live until the call returns.
void TCurvesDataMiner::DiscoverAvailableResults(TDataForCurves& dataForCurves,
                                                const model::TNodeStressPointList& points) {
  const model::TStepList steps = FPhases.CreateExistingStepsList(&FProjectDir, model::ssFirstExistingInPhase);
  std::vector<const model::TNodeStressPoint*> list;
  for (const auto& point : points) list.push_back(point.get());
  std::vector<model::TContourType> contourTypes;
  // Builds the quantities by counting ordinals from 0, which relies on the enumeration having no
  // gaps up to kContourTypeCount.
  for (std::size_t ordinal = 0; ordinal < model::kContourTypeCount; ++ordinal)
    contourTypes.push_back(static_cast<model::TContourType>(ordinal));
  GetData(dataForCurves, steps, list, contourTypes);
}

void TCurvesDataMiner::GetSingleCurve(TDataForCurves& dataForCurves, const model::TNodeStressPoint& point,
                                      model::TContourType contourType) {
  // Mines all the steps of the project for one point and one quantity, so a curve is complete
  // where discovery gave only single steps.
  GetData(dataForCurves, FStepList, {&point}, {contourType});
}

void TCurvesDataMiner::GetData(TDataForCurves& dataForCurves, const model::TStepList& steps,
                               const std::vector<const model::TNodeStressPoint*>& points,
                               const std::vector<model::TContourType>& contourTypes) {
  // The list describes the latest request only, and is emptied even when there turns out to be
  // nothing to mine.
  FVisitedSteps.clear();
  runtime::TVrkTaskController::ExecuteThreaded(
      runtime::TranslateUiText("Retrieving data for curves"),
      [&] {
        // Keeps the run from taking the first step of an empty list; the target data then stays as
        // it was.
        if (FStepList.empty()) return;
        {
          // The inner block ends the run before the calls below, so the private model is gone and
          // the provider chains are rebuilt when the target data is finished. If Run throws, those
          // calls are skipped.
          TMiningRun run(*this, dataForCurves);
          run.Run(steps, points, contourTypes);
        }
        dataForCurves.SetNumSteps(static_cast<int>(FStepList.size()));
        dataForCurves.DoAfterStepDataLoaded();
        // Comes last, as it judges the project data from the step records the run has filled.
        dataForCurves.DetermineProjectDataPresence();
      },
      runtime::tppNormal);
}

}  // namespace vrk::curves
