#include "visualization/display_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "model/definitions/contour_type_classes.h"
#include "model/definitions/contour_type_tables.h"
#include "plot/xml_helpers.h"
#include "results/buffers/smoothing_type.h"
#include "runtime/translation.h"

namespace vrk::visualization {

namespace {
constexpr double kUnsetMin = 1e100;
constexpr double kUnsetMax = -1e100;

std::string IntText(long long value) { return std::to_string(value); }

// The integer text of child "name", or "fallback" when there is none.
long long ChildInteger(pugi::xml_node node, const char* name, long long fallback) {
  const pugi::xml_node child = node.child(name);
  return child ? plot::XmlTextToInteger(child.text().get()) : fallback;
}

bool ChildBool(pugi::xml_node node, const char* name, bool fallback) {
  const pugi::xml_node child = node.child(name);
  return child ? plot::XmlTextToBool(child.text().get()) : fallback;
}

geometry::TVrkPointRec ChildPoint(pugi::xml_node node, const char* name, const geometry::TVrkPointRec& fallback) {
  const pugi::xml_node child = node.child(name);
  return child ? plot::ReadPointFromXML(child, "") : fallback;
}

// Levels of ShadeColor.
constexpr long long kLastColorScheme = 4;
}  // namespace

TDisplayManager::TDisplayManager(const reports::TReportInformation* displayType,
                                 const TDisplayManProjectData& projectData,
                                 std::unique_ptr<reports::TFlagManager> flagManager)
    : FProjectData(projectData),
      FLegendData(std::make_unique<plot::TLegendData>()),
      FScaleFactors(std::make_unique<plot::TScaleFactorManager>(projectData.MeshDiagonal)),
      FFlagManager(std::move(flagManager)) {
  // One copy of the look-ups: the one a view re-points when it moves to
  // another project.
  FStateParamInfoGetter = std::move(FProjectData.GetStateParameterData);
  FCalcParamInfoGetter = std::move(FProjectData.GetCalcParameterData);
  FProjectData.GetStateParameterData = nullptr;
  FProjectData.GetCalcParameterData = nullptr;
  SetDisplayType(displayType);
}

TDisplayManager::~TDisplayManager() = default;

void TDisplayManager::SetDisplayType(const reports::TReportInformation* report) {
  const model::TContourType before = MainContourType();
  AssignDisplayType(report);
  // A legend range given for one quantity says nothing of another: the
  // view's next quantity has its legend found anew.
  const model::TContourType after = MainContourType();
  if (report != nullptr && before != model::ctNone && after != before && FLegendData->HasGivenRange())
    FLegendData->SetAutoScale(true);
}

void TDisplayManager::AssignDisplayType(const reports::TReportInformation* report) {
  FShowDeformedMesh = false;
  if (report == nullptr) {
    FDisplayType.reset();
    return;
  }
  auto copy = std::make_unique<reports::TReportInformation>();
  copy->Assign(*report);
  FDisplayType = std::move(copy);
  // Only plots have vector data; a table report asked for it would raise.
  FShowDeformedMesh = FDisplayType->OutputType() == reports::otImage && FDisplayType->HasVector() &&
                      model::IsDisplacementContourType(FDisplayType->GetMainContourType());
}

model::TContourType TDisplayManager::MainContourType() const {
  return FDisplayType ? FDisplayType->GetMainContourType() : model::ctNone;
}

void TDisplayManager::SetPlotType(plot::TPlotType value) {
  FPlotType = value;
  FChangedDisplaySettings = true;
}

void TDisplayManager::ApplyPlotTypeSet(const TPlotTypeSet& plotTypes, plot::TPlotType defaultType) {
  FPlotTypeSet = plotTypes;
  if (plotTypes.contains(FPlotType)) return;
  for (const plot::TPlotType candidate : {defaultType, plot::ptDistribution, plot::ptDistributionPlane}) {
    if (plotTypes.contains(candidate)) {
      FPlotType = candidate;
      return;
    }
  }
  FPlotType = plotTypes.empty() ? plot::ptNone : *plotTypes.begin();
}

void TDisplayManager::SetNodeSelection(bool value) {
  if (FNodeSelection == value) return;
  FNodeSelection = value;
  FChangedDisplaySettings = true;
}

// The margin keeps a factor typed as 1.00001, whose difference to 1 rounds
// to just above 1e-5, from counting as exploded.
bool TDisplayManager::DoExplode() const { return std::abs(FExplodeFactor - 1) > 1e-5 + 1e-12; }

void TDisplayManager::Explode(TExplodeType type, TExplodeDir dir) {
  constexpr double kStep = 0.1;
  double factor = FExplodeFactor;
  if (type == TExplodeType::exExplode) {
    if (dir == TExplodeDir::exOut)
      factor = std::min(10.0, std::max(factor, 1.0) + kStep);
    else if (factor > 1)
      factor = std::max(1.0, factor - kStep);
  } else {
    if (dir == TExplodeDir::exOut)
      factor = std::max(kStep, std::min(factor, 1.0) - kStep);
    else if (factor < 1)
      factor = std::min(1.0, factor + kStep);
  }
  // Steps of 0.1 that add up to 1 come back to 1 exactly.
  factor = std::round(factor * 1000) / 1000;
  if (factor == FExplodeFactor) return;
  FExplodeFactor = factor;
  FChangedDisplaySettings = true;
}

bool TDisplayManager::IsConnectivityPlot() const {
  // Only plots have vector data; a table report asked for it would raise.
  return FDisplayType && FDisplayType->OutputType() == reports::otImage && FDisplayType->HasVector() &&
         FDisplayType->GetMainContourType() == model::ctCUx;
}

void TDisplayManager::SetIgnoreDiscontinuities(bool value) {
  FIgnoreDiscontinuities = value;
  if (FSmoothingType != results::stNoSmoothing)
    FSmoothingType = results::SmoothingTypeFromFlags(true, FIgnoreDiscontinuities);
}

bool TDisplayManager::CanDisplayLegend() const {
  if (!FDisplayType || FDisplayType->OutputType() != reports::otImage) return false;
  // A report with a vector (the deformed mesh, the connectivity plot) draws
  // the mesh in its materials' colours, no values: nothing to explain.
  if (FDisplayType->HasVector()) return false;
  const model::TContourType contourType = FDisplayType->GetMainContourType();
  if (contourType == model::ctNone || IsConnectivityPlot()) return false;
  // Plastic points are told apart in the title block; no range of values
  // is found for them, so a colour bar would stand for nothing.
  if (FDisplayType->HasPlasticPoints() || FPlotType == plot::ptPlasticPoints ||
      model::IsPlasticPointContourType(contourType))
    return false;
  if (model::IsElementGeometryContourType(contourType)) return FLegendData->HasValidRange(true);
  return true;
}

plot::TLegendMode TDisplayManager::GetLegendMode() const {
  if (model::IsMeshQualityContourType(MainContourType())) return plot::lmQuality;
  switch (FPlotType) {
    case plot::ptContourLines:
    case plot::ptShrinkContourLines: return plot::lmLines;
    case plot::ptColorContourLines:
    case plot::ptShrinkColorContourLines: return plot::lmColorLines;
    // These diagrams take the colour of the value's sign, not of a legend
    // interval: their legend is the length scale their height is read on.
    case plot::ptDistribution:
    case plot::ptDistributionPlane:
    case plot::ptDistributionOpen:
    case plot::ptDistributionEnvelope:
    case plot::ptDistributionEnvelopeOpen: return plot::lmDistance;
    default: return plot::lmShading;
  }
}

std::string TDisplayManager::GetTitle() const {
  if (!FDisplayType) return {};
  const model::TContourType main = MainContourType();
  if (main == model::ctStateParameter || main == model::ctCalcParameter) {
    // The report stands for every parameter of its kind: the shown one is
    // named by its own name.
    std::string name;
    model::TUnitType unitType = model::utUndefined;
    if (main == model::ctStateParameter && FStateParamInfoGetter) {
      model::TStateParameterRec parameter;
      FStateParamInfoGetter(FStateParameterIndex, parameter, unitType);
      name = parameter.Name;
    } else if (main == model::ctCalcParameter && FCalcParamInfoGetter) {
      std::string units;
      FCalcParamInfoGetter(FStateParameterIndex, name, units, unitType);
    }
    if (!name.empty()) return name;
    return runtime::TranslateUiText(main == model::ctStateParameter ? "State parameter" : "Calculated result") + " " +
           std::to_string(FStateParameterIndex + 1);
  }
  // The quantity's caption names the component ("Total displacements |u|").
  return FDisplayType->DescriptionWithUnits();
}

void TDisplayManager::SetMinMaxValues(double minValue, double maxValue, std::int32_t minMeshPoint,
                                      std::int32_t maxMeshPoint, std::int32_t minElement, std::int32_t maxElement,
                                      TMeshPointType minType, TMeshPointType maxType) {
  // Equal extremes found elsewhere (another step, another structure) still
  // move the markers and the scan line: only a repeat of all is skipped.
  if (minValue == FMinDisplayedValue && maxValue == FMaxDisplayedValue && minMeshPoint == FMeshPointNumberMinValue &&
      maxMeshPoint == FMeshPointNumberMaxValue && minElement == FElementNumberMinValue &&
      maxElement == FElementNumberMaxValue && minType == FMinMeshPointType && maxType == FMaxMeshPointType)
    return;
  FMinDisplayedValue = minValue;
  FMaxDisplayedValue = maxValue;
  FMeshPointNumberMinValue = minMeshPoint;
  FMeshPointNumberMaxValue = maxMeshPoint;
  FElementNumberMinValue = minElement;
  FElementNumberMaxValue = maxElement;
  FMinMeshPointType = minType;
  FMaxMeshPointType = maxType;
  // Deformations, arrows and diagrams are drawn to the size of the model:
  // the largest displayed magnitude sets the automatic factor.
  const model::TScaleGroup group = GetScaleGroup();
  if (group != model::sgUndefined && std::isfinite(minValue) && std::isfinite(maxValue) && minValue <= maxValue)
    FScaleFactors->SetAutoScaleFactor(
        group, std::max({std::fabs(maxValue), std::fabs(minValue), std::fabs(maxValue - minValue)}));
  if (!FMinMaxLocked || !FLegendData->HasValidRange(true)) {
    // A quantity bounded by its nature (a magnitude, a ratio, an angle)
    // has its bound as the end of its legend: a magnitude's legend starts
    // at 0, not one interval below it.
    const model::TContourType main = MainContourType();
    double bound = 0;
    FLegendData->SetHasFixedMin(main != model::ctNone && model::GetContourTypeFixedMinimum(main, bound));
    FLegendData->SetFixedMinValue(bound);
    FLegendData->SetHasFixedMax(main != model::ctNone && model::GetContourTypeFixedMaximum(main, bound));
    FLegendData->SetFixedMaxValue(bound);
    FLegendData->SetMinMaxValues(minValue, maxValue);
  }
  FOnMinMaxChanged.Notify()();
}

void TDisplayManager::ResetMinMaxValues() {
  FMinDisplayedValue = kUnsetMin;
  FMaxDisplayedValue = kUnsetMax;
  FMeshPointNumberMinValue = FMeshPointNumberMaxValue = -1;
  FElementNumberMinValue = FElementNumberMaxValue = -1;
  // The legend forgets the range of what was shown before, unless the user
  // holds it: a quantity that then finds no value (one the step lacks) has
  // no colour scale to explain.
  if (!FMinMaxLocked) FLegendData->SetMinMaxValues(kUnsetMin, kUnsetMax);
  FOnMinMaxChanged.Notify()();
}

model::TScaleGroup TDisplayManager::GetScaleGroup() const {
  return FDisplayType ? FDisplayType->ScaleGroup() : model::sgUndefined;
}

double TDisplayManager::ScaleValue(double value) const { return FScaleFactors->ScaleValue(GetScaleGroup(), value); }

geometry::TVrkPointRec TDisplayManager::ScaleVector(const geometry::TVrkPointRec& vector) const {
  return FScaleFactors->ScaleVector(GetScaleGroup(), vector);
}

geometry::TVrkPointRec TDisplayManager::ScaleDeformation(const geometry::TVrkPointRec& vector) const {
  return FScaleFactors->ScaleVector(model::sgDeformation, vector);
}

geometry::TVrkPointRec TDisplayManager::ScaleInterfaceVector(const geometry::TVrkPointRec& vector) const {
  return FScaleFactors->ScaleVector(model::sgConnectivityPlot, vector);
}

void TDisplayManager::SetMeshDiagonal(double length) {
  FProjectData.MeshDiagonal = length;
  FScaleFactors->SetMeshDiagonal(length);
}

void TDisplayManager::SaveToXML(pugi::xml_node parent) const {
  pugi::xml_node node = parent.append_child("DisplayManager");
  plot::AddTextElement(node, "CallType", IntText(static_cast<int>(FProjectData.CallType)));
  plot::AddTextElement(node, "SoilTransparent", FSoilTransparent ? "true" : "false");
  plot::AddTextElement(node, "ContourTransparent", FContourTransparent ? "true" : "false");
  plot::AddTextElement(node, "UseSmoothing", FUseSmoothing ? "true" : "false");
  plot::AddTextElement(node, "SmoothingType", IntText(FSmoothingType));
  if (FDisplayType) plot::AddTextElement(node, "DisplayType", IntText(FDisplayType->ID()));
  plot::AddTextElement(node, "StateParameterIndex", IntText(FStateParameterIndex));
  plot::AddTextElement(node, "ColorScheme", IntText(FColorScheme));
  plot::AddTextElement(node, "PlotType", IntText(FPlotType));
  plot::WritePointToXML(FResultGridStep, node, "ResultGridStep");
  plot::WritePointToXML(FResultGridOffSet, node, "ResultGridOffSet");
  plot::AddTextElement(node, "ScanLineType", IntText(static_cast<int>(FScanLineType)));
  plot::AddTextElement(node, "ScanlineLabel", FScanlineLabel ? "true" : "false");
  pugi::xml_node userScanline = node.append_child("UserScanline");
  for (int i = 0; i < FUserScanline.Count(); ++i) {
    const model::TDataPoint& point = FUserScanline.GetItems(i);
    pugi::xml_node item = userScanline.append_child("DataPoint");
    plot::WritePointToXML(point.AsRec(), item, "");
    plot::AddTextElement(item, "Value", plot::FloatToXmlText(point.Value));
    plot::AddTextElement(item, "ID", IntText(point.ID));
  }
  plot::AddTextElement(node, "ShowInactiveSafetyClusters", FShowInactiveSafetyClusters ? "true" : "false");
  plot::AddTextElement(node, "ExplodeFactor", plot::FloatToXmlText(FExplodeFactor));
  FScaleFactors->SaveToXML(node);
  if (FFlagManager) FFlagManager->SaveToXML(node);
  FLegendData->SaveToXML(node);
}

void TDisplayManager::LoadFromXML(pugi::xml_node node, const reports::TReportInformationList& catalogue) {
  const pugi::xml_node own =
      std::string(node.name()) == "DisplayManager" ? node : plot::FindElementDeep(node, "DisplayManager");
  if (!own) return;
  // Everything is read and checked before anything is applied.
  const reports::TReportInformation* report = FDisplayType.get();
  if (const pugi::xml_node idNode = own.child("DisplayType")) {
    const long long id = plot::XmlTextToInteger(idNode.text().get());
    const int index = catalogue.IndexOfID(static_cast<std::int32_t>(id));
    if (index < 0) {
      throw EDisplayManagerError("DisplayType " + IntText(id) + " of the stored view is not a known report");
    }
    report = catalogue.Items(index);
  }
  const long long plotType = ChildInteger(own, "PlotType", FPlotType);
  if (plotType < 0 || plotType > 255) {
    throw EDisplayManagerError("PlotType " + IntText(plotType) + " of the stored view is out of range");
  }
  const long long scanLine = ChildInteger(own, "ScanLineType", static_cast<int>(FScanLineType));
  if (scanLine < 0 || scanLine > static_cast<int>(TScanLineType::sltPosition)) {
    throw EDisplayManagerError("ScanLineType " + IntText(scanLine) + " of the stored view is out of range");
  }
  const bool soilTransparent = ChildBool(own, "SoilTransparent", FSoilTransparent);
  const bool contourTransparent = ChildBool(own, "ContourTransparent", FContourTransparent);
  const bool useSmoothing = ChildBool(own, "UseSmoothing", FUseSmoothing);
  const long long smoothingType = ChildInteger(own, "SmoothingType", FSmoothingType);
  const long long stateParameter = ChildInteger(own, "StateParameterIndex", FStateParameterIndex);
  const pugi::xml_node explode = own.child("ExplodeFactor");
  const double explodeFactor = explode ? plot::XmlTextToFloat(explode.text().get()) : FExplodeFactor;
  const long long colorScheme = ChildInteger(own, "ColorScheme", FColorScheme);
  if (colorScheme < 0 || colorScheme > kLastColorScheme) {
    throw EDisplayManagerError("ColorScheme " + IntText(colorScheme) + " of the stored view is out of range");
  }
  const geometry::TVrkPointRec gridStep = ChildPoint(own, "ResultGridStep", FResultGridStep);
  const geometry::TVrkPointRec gridOffset = ChildPoint(own, "ResultGridOffSet", FResultGridOffSet);
  const bool scanlineLabel = ChildBool(own, "ScanlineLabel", FScanlineLabel);
  const bool showInactiveSafetyClusters = ChildBool(own, "ShowInactiveSafetyClusters", FShowInactiveSafetyClusters);
  const pugi::xml_node userScanlineNode = own.child("UserScanline");
  model::TDataPointList userScanline;
  for (pugi::xml_node item = userScanlineNode.child("DataPoint"); item; item = item.next_sibling("DataPoint")) {
    const long long id = ChildInteger(item, "ID", 0);
    if (id < INT32_MIN || id > INT32_MAX) {
      throw EDisplayManagerError("UserScanline point ID " + IntText(id) + " of the stored view is out of range");
    }
    const pugi::xml_node value = item.child("Value");
    userScanline.Add(model::TDataPoint(plot::ReadPointFromXML(item, ""),
                                       value ? plot::XmlTextToFloat(value.text().get()) : 0,
                                       static_cast<std::int32_t>(id)));
  }

  // The owned parts check their own values before they apply any; they go
  // first so that a bad one leaves this manager's own settings untouched.
  FScaleFactors->LoadFromXML(own);
  if (FFlagManager) FFlagManager->LoadFromXML(own);
  FLegendData->LoadFromXML(own);
  // The stored view's legend belongs to its quantity.
  if (report != FDisplayType.get()) AssignDisplayType(report);
  FPlotType = static_cast<plot::TPlotType>(plotType);
  FScanLineType = static_cast<TScanLineType>(scanLine);
  FSoilTransparent = soilTransparent;
  FContourTransparent = contourTransparent;
  FUseSmoothing = useSmoothing;
  FSmoothingType = static_cast<std::int32_t>(smoothingType);
  FStateParameterIndex = static_cast<std::int32_t>(stateParameter);
  FExplodeFactor = explodeFactor;
  FColorScheme = static_cast<int>(colorScheme);
  FResultGridStep = gridStep;
  FResultGridOffSet = gridOffset;
  FScanlineLabel = scanlineLabel;
  FShowInactiveSafetyClusters = showInactiveSafetyClusters;
  // An older view without the element keeps the scan line it has.
  if (userScanlineNode) {
    FUserScanline.Clear();
    for (int i = 0; i < userScanline.Count(); ++i) FUserScanline.Add(userScanline.GetItems(i));
  }
}

}  // namespace vrk::visualization
