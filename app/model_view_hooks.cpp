#include "app/model_view_hooks.h"

#include <cmath>
#include <exception>
#include <limits>

#include "app/app_errors.h"
#include "app/output_project_manager.h"
#include "app/project_entity_states.h"
#include "materials/base/material_queries.h"
#include "model/definitions/contour_type_tables.h"
#include "model/mesh/cluster.h"
#include "model/mesh/soil_element.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/gen_info.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_data.h"

namespace vrk::app {

namespace {

// The colour slots of the ruler's labels: text and background.
constexpr int kRulerTextSlot = 3;         // clPenColor
constexpr int kRulerBackgroundSlot = 50;  // clHintBoxBg

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TModelViewHooks::TModelViewHooks(TOutputProjectManager& project, visualization::TSelectionManager* selection,
                                 const plot::TColorManager& colors, TViewDataGetter viewData)
    : FProject(project), FSelection(selection), FColors(colors), FViewData(std::move(viewData)) {}

visualization::TVisualizationBase* TModelViewHooks::Visualization() {
  visualization::TVisualizationData* data = FViewData ? FViewData() : nullptr;
  return data != nullptr ? data->Visualization() : nullptr;
}

// ---- hint box ----

views::THintBoxSource TModelViewHooks::HintSource() {
  results::TDataModel& data = FProject.Data();
  views::THintBoxSource source;
  source.Is3D = FProject.GetIs3D();
  source.CallType = FProject.GetCallType();
  source.CalculationType = data.CalcInfo().CalculationType;
  source.DistanceUnit = data.GenInfo().UnitTypeToString(model::utDistance);
  source.StressUnit = data.GenInfo().UnitTypeToString(model::utStress);
  source.SumMsf = data.StepInfo().SumMSF;
  source.GetContourResults = [this](model::TContourType type, int) { return HitContourValue(type); };
  source.StateParamInfo = [this](std::int32_t index, model::TStateParameterRec& info, model::TUnitType& unitType) {
    FProject.Data().StateParameters().GetStateParameterData(index, info, unitType, nullptr);
  };
  source.UnitText = [this](model::TUnitType unitType) {
    return unitType == model::utUndefined ? std::string() : FProject.Data().GenInfo().UnitTypeToString(unitType);
  };
  source.HitMaterial = [this](const visualization::THitData& hit) { return HitMaterial(hit); };
  return source;
}

double TModelViewHooks::HitContourValue(model::TContourType contourType) { return ContourValueAt(FHit, contourType); }

double TModelViewHooks::ContourValueAt(const visualization::THitData& hit, model::TContourType contourType) {
  visualization::TVisualizationBase* visualization = Visualization();
  if (visualization == nullptr) return kNoValue;
  const model::TContourType types[] = {contourType};
  try {
    const std::vector<double> values = visualization->GetHitDataContourTypeValues(hit, types);
    return values.empty() ? kNoValue : values.front();
  } catch (const std::exception&) {
    // A quantity the hovered item has no value of (the displayed report's
    // quantity at a stress point, say) makes no row: the question comes
    // from a mouse move and must not end in the event loop.
    return kNoValue;
  }
}

std::optional<views::THintMaterial> TModelViewHooks::HitMaterial(const visualization::THitData& hit) {
  const model::TCluster* cluster = hit.SoilElem != nullptr ? hit.SoilElem->Cluster() : nullptr;
  if (cluster == nullptr) return std::nullopt;
  const model::TMaterialProperties* properties = cluster->MaterialProperties();
  const results::TSoilMaterialFacts facts = FProject.Data().GetMaterialFacts(*cluster);
  if (!facts.HasMaterial || properties == nullptr || properties->Material == nullptr) return std::nullopt;
  views::THintMaterial material;
  const model::TSoilModelType soilModel = facts.SoilModelType;
  material.HasFrictionStrength = soilModel != model::smLinearElastic && soilModel != model::smModifiedCamClay &&
                                 soilModel != model::smHoekBrown && soilModel != model::smJointedRock;
  material.IsHoekBrown = properties->IsMaterialHoekBrown;
  material.IsUndrainedC = properties->IsMaterialUnDrainedC;
  material.SinPhi = properties->SoilPropSinPhi;
  material.HoekBrown = {properties->SoilPropSigCi, properties->SoilPropMi, properties->SoilPropGSI,
                        properties->SoilPropDisturbance};
  return material;
}

void TModelViewHooks::PrepareResultData(std::span<const model::TContourType> contourTypes) {
  FProject.PrepareResultData(contourTypes);
}

std::vector<model::TContourType> TModelViewHooks::DisplayQuantities() {
  const reports::TReportInformation* report = DisplayType();
  if (report == nullptr) return {};
  if (report->GetMainContourType() == model::ctCalcParameter)
    return FProject.Data().GetCalcContourTypes(StateParameterIndex());
  return report->GetContourTypes();
}

const model::TStructure* TModelViewHooks::NodeStructure(const model::TNode& node) {
  return FProject.Data().GetNodeStructure(&node);
}

const reports::TReportInformation* TModelViewHooks::DisplayType() {
  visualization::TVisualizationData* data = FViewData ? FViewData() : nullptr;
  return data != nullptr ? data->DisplayManager().DisplayType() : nullptr;
}

int TModelViewHooks::StateParameterIndex() {
  visualization::TVisualizationData* data = FViewData ? FViewData() : nullptr;
  return data != nullptr ? data->DisplayManager().StateParameterIndex() : 0;
}

// ---- picking ----

void TModelViewHooks::ProcessHitData(visualization::THitData& hit) {
  if (visualization::TVisualizationBase* visualization = Visualization()) visualization->ProcessHitData(hit);
}

const model::TSoilElem* TModelViewHooks::SoilElemOfSide(const model::T3DElemSide& side) { return side.SoilElem(); }

const model::TStructure* TModelViewHooks::StructureOfSide(const model::T3DElemSide& side) { return side.Structure(); }

// ---- interactive ruler ----

const visualization::TDisplayManager& TModelViewHooks::DisplayManager() {
  visualization::TVisualizationData* data = FViewData ? FViewData() : nullptr;
  if (data == nullptr) throw EAppError("The view has no display state.");
  return data->DisplayManager();
}

double TModelViewHooks::MainValueAtHit(visualization::THitData& hit) {
  visualization::TVisualizationBase* visualization = Visualization();
  if (visualization == nullptr) return kNoValue;
  visualization->ProcessHitData(hit);
  return ContourValueAt(hit, visualization->DisplayManager().MainContourType());
}

std::string TModelViewHooks::UnitText() {
  const reports::TReportInformation* report = DisplayType();
  if (report == nullptr) return {};
  const model::TUnitType unitType = model::ContourTypeUnitTypes()[report->GetMainContourType()];
  return unitType == model::utUndefined ? std::string() : FProject.Data().GenInfo().UnitTypeToString(unitType);
}

views::TRulerLabelStyle TModelViewHooks::LabelStyle() {
  views::TRulerLabelStyle style;
  style.FontName = FLabelFontName;
  style.FontSize = FLabelFontSize;
  style.TextColor = FColors.GetColor(kRulerTextSlot);
  style.BackgroundColor = FColors.GetColor(kRulerBackgroundSlot);
  return style;
}

// ---- curve points ----

std::vector<const model::TStructure*> TModelViewHooks::StructuresUsingNode(int nodeNumber) {
  const model::TStructureList holders = FProject.Data().StructureList().CreateStructureListUsingNode(nodeNumber);
  std::vector<const model::TStructure*> result;
  for (int i = 0; i < holders.Count(); ++i) result.push_back(holders.Items(i));
  return result;
}

void TModelViewHooks::UseNodeInCurves(const model::TNode& node, int structureId, model::TStructureType structureType) {
  if (FSelection != nullptr) FSelection->AddNode(node, structureType, structureId);
}

void TModelViewHooks::UseStressPointInCurves(const model::TStressPoint& point) {
  if (FSelection != nullptr) FSelection->AddStressPoint(point);
}

// ---- curve-point selector ----

void TModelViewHooks::TogglePoint(const model::TPointVariant& point) {
  // Model views toggle soil points (no structure components), structure
  // views the points of the structures they show.
  if (FSelection != nullptr)
    FSelection->TogglePoint(point, CurvePointComponents, -1, visualization::TSelectAmount::saSelectMultiple);
}

void TModelViewHooks::SelectionChanged() {
  if (OnSelectionChanged) OnSelectionChanged();
}

TProjectVisibilityStates* TModelViewHooks::ViewStates() {
  visualization::TVisualizationData* data = FViewData();
  return data != nullptr ? dynamic_cast<TProjectVisibilityStates*>(&data->VisibilityManager().States()) : nullptr;
}

bool TModelViewHooks::NodeGroupsVisible() {
  const TProjectVisibilityStates* states = ViewStates();
  return states == nullptr || states->TriStateOf(plot::TGlobalEntityKind::gekNodeGroups) != plot::TTriState::sFalse;
}

bool TModelViewHooks::StressPointGroupsVisible() {
  const TProjectVisibilityStates* states = ViewStates();
  return states == nullptr ||
         states->TriStateOf(plot::TGlobalEntityKind::gekStressPointGroups) != plot::TTriState::sFalse;
}

void TModelViewHooks::ShowPointGroups() {
  TProjectVisibilityStates* states = ViewStates();
  if (states == nullptr) return;
  states->BeginUpdate();
  try {
    states->SetVisibilityOf(plot::TGlobalEntityKind::gekNodeGroups, true);
    states->SetVisibilityOf(plot::TGlobalEntityKind::gekStressPointGroups, true);
  } catch (...) {
    states->EndUpdate(true);
    throw;
  }
  states->EndUpdate(true);
}

void TModelViewHooks::HidePointGroups(bool nodes, bool stressPoints) {
  TProjectVisibilityStates* states = ViewStates();
  if (states == nullptr || (!nodes && !stressPoints)) return;
  states->BeginUpdate();
  try {
    if (nodes) states->SetVisibilityOf(plot::TGlobalEntityKind::gekNodeGroups, false);
    if (stressPoints) states->SetVisibilityOf(plot::TGlobalEntityKind::gekStressPointGroups, false);
  } catch (...) {
    states->EndUpdate(true);
    throw;
  }
  states->EndUpdate(true);
}

// ---- menus ----

reports::TMenuVisibiltyData TModelViewHooks::MenuVisibilityData() { return ProjectMenuVisibilityData(FProject); }

reports::TMenuVisibiltyData ProjectMenuVisibilityData(TOutputProjectManager& project) {
  results::TDataModel& data = project.Data();
  reports::TMenuVisibiltyData situation;
  situation.ProjectType = project.ProjectType();
  situation.IsMPM = project.IsMPM();
  situation.CallType = project.GetCallType();
  situation.StructureTypeSet = {model::fsNone, model::fsSoil};
  situation.OutputTypes = {reports::otNone,          reports::otImage,    reports::otTable,
                           reports::otNameValuePair, reports::otMetafile, reports::otCustomForm};
  situation.SoilModelTypes = data.SoilSetUp().SoilModelTypes();
  situation.CSType = model::cstNone;
  situation.TestableCalculationType = data.CalcInfo().TestableCalculationType();
  situation.IsAxissymetricDependent = project.GetIs3D() || data.GenInfo().Axisymmetric();
  situation.StateParameterCount = data.StateParameters().GetTotalUDSMStateParameterCount();
  situation.GetStateParameterInfo = [&data](std::int32_t index, model::TStateParameterRec& parameter,
                                            model::TUnitType& unitType) {
    data.StateParameters().GetStateParameterData(index, parameter, unitType, nullptr);
  };
  situation.CalcParameterCount = data.GetMaxNumberCalcParameters();
  situation.GetcalcParameterInfo = [&data](std::int32_t index, std::string& name, std::string& units,
                                           model::TUnitType& unitType) {
    data.GetCalcParameterData(index, name, units, unitType);
  };
  situation.IsContourTypePresent = [&data](model::TContourType contourType) {
    return data.ResultData().IsContourTypePresent(contourType);
  };
  situation.CurrentPhase = data.Phase();
  return situation;
}

bool TModelViewHooks::HasSoil() {
  const model::TSoilElemList& soil = FProject.Data().SoilElementList();
  for (int i = 0; i < soil.Count(); ++i) {
    const model::TSoilElem* element = soil.Items(i);
    if (element->IsActive() && !element->IsFiltered()) return true;
  }
  return false;
}

}  // namespace vrk::app
