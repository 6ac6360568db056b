#include "curves/charts/curves_manager.h"

#include <filesystem>

#include "curves/curves_errors.h"
#include "curves/data/curves_data_miner.h"
#include "curves/data/data_for_curves_sources.h"
#include "files/project/project_dir.h"
#include "model/definitions/contour_type_classes.h"
#include "runtime/format.h"
#include "runtime/logging.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "runtime/write_back.h"

namespace vrk::curves {

TCurvesManager::TCurvesManager(IGraphProject* project, files::TProjectDir& projectDir, results::TDataModel& dataModel,
                               const TCurvePointAddedCallback& curvePointAdded, bool includeOutputCurvePoints)
    : FProject(project), FProjectDir(projectDir) {
  auto cxx = std::make_unique<TDataForCurvesPreCalc>(projectDir, dataModel, curvePointAdded);
  auto output =
      std::make_unique<TDataForCurvesPostCalc>(projectDir, dataModel, curvePointAdded, includeOutputCurvePoints);
  FCurveDataContainer = std::make_unique<TCurveDataContainer>(std::move(cxx), std::move(output));
  FGraphList = std::make_unique<TGraphList>(project);
}

TCurvesManager::~TCurvesManager() {
  FCurveDataContainer.reset();
  if (FGraphList && FProjectDir.ProjectType() != model::ptUndefined && FGraphList->LoadedFromDisk()) {
    std::string error;
    if (!SaveCharts(error)) runtime::LogInfo("Curves: the charts were not saved: " + error);
  }
  FGraphList.reset();
  FExternalProjects.clear();
}

bool TCurvesManager::SaveCharts(std::string& error) {
  const TGraphListResult result = FGraphList->Save(FProjectDir);
  // Told once: the copy is the user's file as it was, the new file is the
  // list's from now on.
  for (const auto& [file, kept] : result.Kept)
    runtime::ShowWarningMessage(runtime::KeptUnreadMessage(file, kept), runtime::TranslateUiText("charts"));
  error = result.Error;
  return result.Ok;
}

void TCurvesManager::PrepareGraphs() {
  FGraphList->Load(FProjectDir);
  CollectOutputCurvePoints();
}

void TCurvesManager::CollectOutputCurvePoints() {
  model::TNodeStressPointList& list = PostCalc();
  for (int g = 0; g < FGraphList->Count(); ++g) {
    TGraph& graph = FGraphList->GetGraph(g);
    for (const auto& curve : graph.Curves) {
      if (curve->DataOrigin != cdoOutput) continue;
      list.AddIfNotExists(curve->PointX().NSP());
      list.AddIfNotExists(curve->PointY().NSP());
    }
  }
}

void TCurvesManager::LoadProjectData() {
  model::TNodeStressPointList& list = PostCalc();
  if (!list.Changed() || list.Count() == 0) return;
  TDataForCurves& output = FCurveDataContainer->OutputData();
  output.FlushStepData();
  TCurvesDataMiner miner(FProjectDir);
  miner.DiscoverAvailableResults(output, list);
  list.SetChanged(false);
}

bool TCurvesManager::CanCreateChartForDisplayType(model::TContourType contourType, model::TNSPMPType kind) {
  using namespace model;
  switch (kind) {
    case nspmpNode:
      return IsDisplacementContourType(contourType) || IsVelocityContourType(contourType) ||
             IsAccelerationContourType(contourType);
    case nspmpStressPoint:
      return IsStrainContourType(contourType) || IsStressContourType(contourType) ||
             IsSoilParameterContourType(contourType) || IsPorePressureContourType(contourType) ||
             IsFlowVectorContourType(contourType);
    case nspmpStructureNode: return IsStructureForceContourType(contourType) || IsInterfaceContourType(contourType);
    case nspmpStructureStressPoint: return false;
    case nspmpSoilMaterialPoint:
      return IsDisplacementContourType(contourType) || IsVelocityContourType(contourType) ||
             IsAccelerationContourType(contourType) || IsStrainContourType(contourType) ||
             IsStressContourType(contourType) || IsSoilParameterContourType(contourType);
    default: break;
  }
  throw ECurvesError(runtime::FormatDot("Unsupported NSPMP type encountered: %d", {static_cast<int>(kind)}));
}

TGraph* TCurvesManager::CreateChartFromDisplaytype(model::TContourType contourType, int pointIndex) {
  model::TNodeStressPointList& list = PostCalc();
  if (list.Count() == 0) return nullptr;
  LoadProjectData();
  TGraph& graph = FGraphList->AddNewGraph();
  TCurve& curve = graph.AddCurve();
  curve.DataOrigin = cdoOutput;
  curve.InvX = curve.InvY = false;
  curve.PointX().SetNSP(nullptr);
  curve.PointX().FContourType = model::ctNone;
  curve.PointX().FProjectDataType = pdtStep;
  curve.PointY().SetNSP(pointIndex >= 0 && pointIndex < list.Count() ? &list.GetNodeStresspoint(pointIndex)
                                                                     : list.Last());
  curve.PointY().FContourType = contourType;
  curve.PointY().FProjectDataType = pdtNone;
  FCurveDataContainer->Generate(graph, curve);
  graph.SettingsFlags.XAutoScale = true;
  graph.SettingsFlags.YAutoScale = true;
  if (OnShowChart) OnShowChart(graph);
  return &graph;
}

void TCurvesManager::ShowChart(int index) {
  TGraph& graph = FGraphList->GetGraph(index);
  if (graph.GraphType() == gtCrossSectionCurves)
    if (TCsCurveGraphState* state = graph.CsCurveGraphState()) state->SetIsLoadedFromCurvesManager(true);
  if (OnShowChart) OnShowChart(graph);
}

TGraph& TCurvesManager::CopyChart(int index) {
  TGraph& copy = FGraphList->CopyGraph(index);
  std::string error;
  if (!SaveCharts(error)) runtime::LogInfo("Curves: the charts were not saved: " + error);
  return copy;
}

void TCurvesManager::DeleteChart(int index) {
  TGraph& graph = FGraphList->GetGraph(index);
  if (OnCloseChartViews) OnCloseChartViews(graph);
  FGraphList->DeleteGraph(index);
  std::string error;
  if (!SaveCharts(error)) runtime::LogInfo("Curves: the charts were not saved: " + error);
}

TCurveDataContainer* TCurvesManager::CurveDataContainerLoader(TCurveDataContainerLoaderMode mode,
                                                              const std::string& projectName) {
  switch (mode) {
    case cdlmCurrent: LoadProjectData(); return FCurveDataContainer.get();
    case cdlmExistingExternalCXX:
    case cdlmNewExternalCXX: return GetExternalCurveDataContainer(projectName, false);
    case cdlmExistingExternalAll:
    case cdlmNewExternalAll: return GetExternalCurveDataContainer(projectName, true);
  }
  return nullptr;
}

TCurveDataContainer* TCurvesManager::GetExternalCurveDataContainer(const std::string& projectFileName,
                                                                   bool includeOutputPoints) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(projectFileName, error);
  if (error) canonical = std::filesystem::absolute(projectFileName, error);
  const auto key = std::make_pair(canonical.string(), includeOutputPoints);
  const auto found = FExternalProjects.find(key);
  if (found != FExternalProjects.end()) return found->second ? found->second->CurveDataContainer() : nullptr;
  try {
    if (!ExternalProjectOpener) throw ECurvesError("No project opener is installed");
    std::unique_ptr<IExternalCurveProject> project = ExternalProjectOpener(canonical.string(), includeOutputPoints);
    TCurveDataContainer* container = project ? project->CurveDataContainer() : nullptr;
    if (container != nullptr) {
      container->External = true;
      container->ProjectDir = canonical.string();
    }
    FExternalProjects.emplace(key, std::move(project));
    return container;
  } catch (const std::exception& failure) {
    runtime::LogInfo(std::string("Curves: ") + failure.what());
    runtime::ShowErrorMessage(
        runtime::Format(runtime::TranslateUiText("Unable to load project \"%s\"."), {projectFileName}),
        runtime::TranslateUiText("Load curve from other project"));
    return nullptr;
  }
}

const TCurvePoints* TCurvesManager::ExternalCurvePointsFor(const TCurveDataContainer& container) const {
  for (const auto& [key, project] : FExternalProjects)
    if (project && project->CurveDataContainer() == &container) return project->CurvePoints();
  return nullptr;
}

}  // namespace vrk::curves
