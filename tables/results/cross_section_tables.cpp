#include "tables/results/cross_section_tables.h"

#include <limits>

#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/soil_element.h"
#include "plot/xml_helpers.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/text_utils.h"
#include "tables/engine/table_filters.h"
#include "tables/table_project.h"
#include "tables/table_texts.h"

namespace vrk::tables {

namespace {

// Main quantities that have no value at a cut point (principal directions
// and their parts): their plot reports show the related table report.
bool HasNoCutPointValue(model::TContourType type) {
  switch (type) {
    case model::ctUndefined:
    case model::ctEps1:
    case model::ctEps2:
    case model::ctEps3:
    case model::ctdEps1:
    case model::ctdEps2:
    case model::ctdEps3:
    case model::ctPEps1:
    case model::ctPEps2:
    case model::ctPEps3:
    case model::ctPhasePrincipalStrain:
    case model::ctCUx:
    case model::ctSigmaTotal1:
    case model::ctSigmaTotal2:
    case model::ctSigmaTotal3:
    case model::ctPrincipalTotalStress:
    case model::ctNone:
    case model::ctTotPrincipalStrain:
    case model::ctIncPrincipalStrain:
    case model::ctPrincipalEffectiveStress:
    case model::ctSigmaEffective1:
    case model::ctSigmaEffective2:
    case model::ctSigmaEffective3: return true;
    default: return false;
  }
}

TReportNodePropIndex BaseKindOf(TCrossSectionPointPropIndex kind) {
  switch (kind) {
    case csiDescription: return rpiNodeDescription;
    case csiMaterial: return rpiNodeMatDescription;
    case csiCluster: return rpiNodeCluster;
    case csiNone: return rpiNone;
    default: return rpiData;
  }
}

// The stress points of the cut elements in cut order; an empty cut lists
// none (the soil table would take "no elements" for "every element").
class TCrossSectionStressPointsConstructor : public TTableConstructorReportSoilStressPoints {
 public:
  TCrossSectionStressPointsConstructor(ITableProject& project, std::unique_ptr<results::TBaseCrossSection> section)
      : TTableConstructorReportSoilStressPoints(project), FSection(std::move(section)) {
    for (const auto& cut : FSection->CrossSectionSoilElemList())
      if (cut->SoilElem() != nullptr) FCutElements.push_back(cut->SoilElem());
  }

 protected:
  void FillRows() override {
    const long long total = static_cast<long long>(FCutElements.size());
    for (long long i = 0; i < total; ++i) {
      const model::TSoilElem* element = FCutElements[static_cast<std::size_t>(i)];
      AddElementRows(*element, element->Cluster());
      ReportProgress(i, total);
    }
  }

 private:
  std::unique_ptr<results::TBaseCrossSection> FSection;
  std::vector<const model::TSoilElem*> FCutElements;
};

}  // namespace

// ---- row objects and adaptor ----

TElementColumnDataCrossSection::TElementColumnDataCrossSection(
    results::TDataModel* dataModel, model::TModel* model, const results::TCrossSectionSoilElem* crossSectionSoilElem)
    : TElementColumnDataSoilElement(
          dataModel, model, crossSectionSoilElem->SoilElem(),
          crossSectionSoilElem->SoilElem() != nullptr ? crossSectionSoilElem->SoilElem()->Cluster() : nullptr),
      FCrossSectionSoilElem(crossSectionSoilElem) {}

TColumnDataAdaptorCrossSectionPoint::TColumnDataAdaptorCrossSectionPoint(TCrossSectionPointPropIndex kind,
                                                                         results::TDataModel* dataModel)
    : TColumnDataAdaptorReport(BaseKindOf(kind), dataModel), FCrossSectionPointPropIndex(kind) {}

double TColumnDataAdaptorCrossSectionPoint::DataValue(const TElementColumnData& row) const {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const auto& cut = static_cast<const TElementColumnDataCrossSection&>(row);
  if (FCrossSectionPointPropIndex == csiNumber) return row.LocalEnumeration() + 1;
  const results::TCrossSectionSoilElem* polygon = cut.CrossSectionSoilElem();
  if (polygon == nullptr || row.LocalEnumeration() < 0 || row.LocalEnumeration() >= polygon->NrPoints()) return kNaN;
  const results::TCrossSectionSoilElemPoint& point = polygon->GetPoint(row.LocalEnumeration());
  switch (FCrossSectionPointPropIndex) {
    case csiX: return point.Coord().X;
    case csiY: return point.Coord().Y;
    case csiZ: return point.Coord().Z;
    default: break;
  }
  if (FCrossSectionPointPropIndex < csiV1) return kNaN;
  const int slot = FCrossSectionPointPropIndex - csiV1;
  return slot < point.ValueCount() ? point.GetValue(slot) : kNaN;
}

std::string TColumnDataAdaptorCrossSectionPoint::DataText(const TElementColumnData& row) const {
  if (FCrossSectionPointPropIndex == csiNumber) return std::to_string(row.LocalEnumeration() + 1);
  return {};
}

// ---- point-form constructor ----

TTableConstructorCrossSection::TTableConstructorCrossSection(ITableProject& project)
    : TTableConstructorReport(project) {
  FTableDataType = model::tdElementNodes;
}

TTableConstructorCrossSection::~TTableConstructorCrossSection() = default;

void TTableConstructorCrossSection::TakeCrossSection(std::unique_ptr<results::TBaseCrossSection> section) {
  FCrossSection = std::move(section);
  FCrossSectionSoilElemList = FCrossSection != nullptr ? &FCrossSection->CrossSectionSoilElemList() : nullptr;
}

void TTableConstructorCrossSection::SetCrossSectionSoilElemList(const results::TCrossSectionSoilElemList* list) {
  FCrossSection.reset();
  FCrossSectionSoilElemList = list;
}

void TTableConstructorCrossSection::SetCaption() { FTableManager->SetCaption(Tr("Cross section")); }

TColumn* TTableConstructorCrossSection::AddPointColumn(TCrossSectionPointPropIndex kind, const std::string& header,
                                                       const std::string& unit) {
  auto adaptor = std::make_unique<TColumnDataAdaptorCrossSectionPoint>(kind, FDataModel);
  std::unique_ptr<TColumn> column;
  switch (kind) {
    case csiDescription:
    case csiMaterial:
    case csiCluster:
      column = std::make_unique<TReferrerColumn>(std::make_unique<TSoilElementColumnFormatter>(),
                                                 std::make_unique<TElementColumnUserInterface>(), std::move(adaptor),
                                                 Rows());
      break;
    case csiNumber:
      column =
          std::make_unique<TReferrerColumn>(std::make_unique<TFixedColumnFormatter>(),
                                            std::make_unique<TFixedColumnUserInterface>(), std::move(adaptor), Rows());
      break;
    default:
      column = std::make_unique<TReferrerColumn>(std::make_unique<TGroupedColumnFormatter>(),
                                                 std::make_unique<TDefaultColumnUserInterface>(), std::move(adaptor),
                                                 Rows());
      break;
  }
  column->SetHeader(header);
  if (!unit.empty()) column->SetDataUnit(unit == " " ? unit : runtime::Trimmed(unit));
  if (kind == csiMaterial || kind == csiCluster) column->SetWidth(0);
  if (kind == csiDescription) {
    column->SearchData().SearchDataType = sdtInteger;
    column->SearchData().SearchText = Tr("Soil element to find");
    column->SearchData().Caption = Tr("Find soil element");
  } else if (kind == csiNumber) {
    column->SearchData().SearchDataType = sdtInteger;
  }
  TColumn* added = AddColumn(std::move(column));
  if (kind == csiDescription || kind == csiNumber) added->SetFilter(std::make_unique<TIntegerColumnFilter>(added));
  if (kind == csiDescription) FTableManager->SetDefaultSearchColumn(added);
  return added;
}

void TTableConstructorCrossSection::CreateColumns() {
  AddPointColumn(csiDescription, Tr("Soil element"), {});
  AddPointColumn(csiMaterial, Tr("Material"), {});
  AddPointColumn(csiCluster, Tr("Cluster"), {});
  AddPointColumn(csiNumber, Tr("Local number"), {});
  const std::string lengthUnit = FDataModel->GetUnit(model::ctX);
  AddPointColumn(csiX, model::ContourTypeColumnHeaders()[model::ctX], lengthUnit);
  AddPointColumn(csiY, model::ContourTypeColumnHeaders()[model::ctY], lengthUnit);
  if (!Only2DColumns()) AddPointColumn(csiZ, model::ContourTypeColumnHeaders()[model::ctZ], lengthUnit);
  std::string header, unit;
  ColumnHeaderAndUnit(FTableType, FStateParam, header, unit);
  AddPointColumn(csiV1, header, unit);
  FContourTypeList.push_back(FTableType);
  const results::TResultData& store = FDataModel->ResultData();
  if (FMinType != model::ctUndefined && store.IsContourTypePresent(FMinType)) {
    AddPointColumn(csiV2, model::ContourTypeColumnHeaders()[FMinType], FDataModel->GetUnit(FMinType));
    FContourTypeList.push_back(FMinType);
  }
  if (FMaxType != model::ctUndefined && store.IsContourTypePresent(FMaxType)) {
    AddPointColumn(csiV3, model::ContourTypeColumnHeaders()[FMaxType], FDataModel->GetUnit(FMaxType));
    FContourTypeList.push_back(FMaxType);
  }
}

void TTableConstructorCrossSection::FillRows() {
  if (FCrossSectionSoilElemList == nullptr) return;
  const long long total = FCrossSectionSoilElemList->Count();
  for (long long i = 0; i < total; ++i) {
    const results::TCrossSectionSoilElem& polygon = (*FCrossSectionSoilElemList)[static_cast<int>(i)];
    const int points = polygon.NrVisiblePoints();
    for (int k = 0; k < points; ++k) {
      auto row = std::make_unique<TElementColumnDataCrossSection>(FDataModel, FProject.EntityModel(), &polygon);
      row->SetLocalEnumeration(k);
      AddRow(std::move(row));
    }
    ReportProgress(i, total);
  }
}

void TTableConstructorCrossSection::AfterFill() { FillSoilValueFilters(*FTableManager, FDataModel); }

// ---- table data ----

TTableDataCrossSection::TTableDataCrossSection(ITableProject& project, const reports::TReportInformation* tableType,
                                               int crossSectionNumber, std::int32_t stateParameterIndex,
                                               const results::TCrossSectionPoints& crossSectionPoints)
    : TTableDataBase(project) {
  SetStateParameterIndex(stateParameterIndex);
  CreateSection(crossSectionNumber, crossSectionPoints);
  if (tableType != nullptr) SetTableType(*tableType);
  SetDisplayType(model::tdElementNodes);
  SetElementType(static_cast<model::TModelComponentType>(4));
}

TTableDataCrossSection::~TTableDataCrossSection() = default;

void TTableDataCrossSection::CreateSection(int crossSectionNumber, const results::TCrossSectionPoints& points) {
  FCrossSectionData = FDataModel != nullptr ? results::TBaseCrossSection::CreateFromCSPoints(
                                                  *FDataModel, crossSectionNumber, points, results::csdmSoil, nullptr)
                                            : nullptr;
}

const reports::TReportInformation* TTableDataCrossSection::GetTableReport(
    const reports::TReportInformation& report) const {
  return &report;
}

model::TTableDataType TTableDataCrossSection::GetDisplayTypeForPointKind(model::TNSPMPType pointKind) const {
  switch (pointKind) {
    case model::nspmpNode: return model::tdElementNodes;
    case model::nspmpStressPoint: return model::tdElementStressPoints;
    case model::nspmpSoilElement: return model::tdSoilElements;
    case model::nspmpSoilMaterialPoint: return model::tdSoilMaterialPoints;
    default: throw runtime::ERuntimeError(runtime::FormatDot("Unexpected type: %d", {static_cast<int>(pointKind)}));
  }
}

model::TCrossSectionType TTableDataCrossSection::CrossSectionType() const {
  return FCrossSectionData != nullptr ? FCrossSectionData->CrossSectionType() : model::cstNone;
}

results::TCrossSectionPoints TTableDataCrossSection::CrossSectionPoints() const {
  return FCrossSectionData != nullptr ? FCrossSectionData->GetCSPoints() : results::TCrossSectionPoints{};
}

std::string TTableDataCrossSection::QuantityText() const {
  const model::TContourType main = TableType().GetMainContourType();
  if (FDataModel != nullptr && main == model::ctStateParameter) {
    model::TStateParameterRec parameter;
    model::TUnitType unitType = model::utUndefined;
    FDataModel->GetStateParameterData(StateParameterIndex(), parameter, unitType);
    return parameter.Name;
  }
  if (FDataModel != nullptr && main == model::ctCalcParameter) {
    std::string name, unit;
    model::TUnitType unitType = model::utUndefined;
    FDataModel->GetCalcParameterData(StateParameterIndex(), name, unit, unitType);
    return name;
  }
  return TableType().DescriptionWithUnits();
}

std::string TTableDataCrossSection::GetDescription() const {
  const std::string callType = model::CallTypeCaptions()[static_cast<int>(FProject.CallType())];
  const std::string letter = FCrossSectionData != nullptr ? FCrossSectionData->IDText() : std::string("A");
  const std::string phaseStep = FProject.PhaseStepDescription();
  if (!phaseStep.empty())
    return runtime::Format(Tr("%s, cross section %s-%s*, %s, %s"),
                           {callType, letter, letter, phaseStep, QuantityText()});
  return runtime::Format(Tr("%s, cross section %s-%s*, %s"), {callType, letter, letter, QuantityText()});
}

std::unique_ptr<TTableConstructorReport> TTableDataCrossSection::Build(TTableManager& manager,
                                                                       const TTableProgress& progress) {
  if (FDataModel == nullptr || FCrossSectionData == nullptr) {
    manager.Reset();
    return nullptr;
  }
  // A plot report of a quantity without values at cut points shows its
  // table report; the display type stays.
  if (TableType().OutputType() == reports::otImage && HasNoCutPointValue(TableType().GetMainContourType())) {
    if (reports::TOutputReportInfoManager* catalogue = reports::OutputReportInfoManager()) {
      if (const reports::TReportInformation* related = catalogue->FindRelatedInformation(
              reports::otTable, TableType(), FProject.ProjectType(), FProject.CallType(), {})) {
        const model::TTableDataType display = DisplayType();
        SetTableType(*related);
        SetDisplayType(display);
      }
    }
  }
  std::unique_ptr<results::TBaseCrossSection> section =
      results::TBaseCrossSection::CreateFromCSPoints(*FDataModel, FCrossSectionData->CrossSectionNumber(),
                                                     FCrossSectionData->GetCSPoints(), results::csdmSoil, nullptr);
  const reports::TReportInformation& report = TableType();
  if (report.OutputType() == reports::otTable && report.NSPMPTypeSet().Contains(model::nspmpStressPoint)) {
    // Stress-point form: the stress-point table of the cut elements.
    section->BuildCrossSectionList(1e-12);
    auto constructor = std::make_unique<TCrossSectionStressPointsConstructor>(FProject, std::move(section));
    PrepareFill(manager, *constructor, progress);
    constructor->Construct(manager, nullptr, nullptr);
    FinishFill(manager, GetDescription());
    return constructor;
  }

  auto constructor = std::make_unique<TTableConstructorCrossSection>(FProject);
  PrepareFill(manager, *constructor, progress);
  const model::TContourType main = report.GetMainContourType();
  model::TContourType minType = model::ctUndefined, maxType = model::ctUndefined;
  if (report.OutputType() != reports::otTable && report.ScalarCount() == 3) {
    auto& scalars = const_cast<reports::TReportInformation&>(report);
    const results::TResultData& store = FDataModel->ResultData();
    if (store.IsContourTypePresent(scalars.GetScalarContour(1)) ||
        store.IsContourTypePresent(scalars.GetScalarContour(2))) {
      minType = scalars.GetScalarContour(1);
      maxType = scalars.GetScalarContour(2);
    }
  }
  section->BuildCrossSectionList(1e-12);
  std::vector<model::TContourType> types = {main};
  if (minType != model::ctUndefined) types = {main, minType, maxType};
  section->CalculateValuesForCrossSectionSoilElemList(types, Smoothed(), StateParameterIndex());
  constructor->TakeCrossSection(std::move(section));
  constructor->SetTableType(main);
  constructor->SetEnvelopeTypes(minType, maxType);
  constructor->SetStateParameterIndex(StateParameterIndex());
  constructor->Construct(manager, nullptr, nullptr);
  FinishFill(manager, GetDescription());
  return constructor;
}

void TTableDataCrossSection::SaveToXML(pugi::xml_node root) const {
  root.append_child("TableType").text().set(TableType().ID());
  root.append_child("DisplayType").text().set(static_cast<int>(DisplayType()));
  const results::TCrossSectionPoints points = CrossSectionPoints();
  pugi::xml_node node = root.append_child("CSPoints");
  node.append_child("CSType").text().set(static_cast<int>(points.CSType));
  plot::WritePointToXML(points.P1, node, "Point1");
  plot::WritePointToXML(points.P2, node, "Point2");
  plot::WritePointToXML(points.P3, node, "Point3");
  node.append_child("IsInfinite").text().set(points.IsInfinite);
}

void TTableDataCrossSection::LoadFromXML(const pugi::xml_node& root) {
  if (const pugi::xml_node type = root.child("TableType")) {
    const reports::TReportInformation* report = FindReportByID(type.text().as_int());
    if (report == nullptr) throw runtime::ERuntimeError("Unable to find TableType");
    SetTableType(*report);
    SetDisplayType(model::tdElementNodes);
  }
  if (const pugi::xml_node display = root.child("DisplayType"))
    SetDisplayType(static_cast<model::TTableDataType>(display.text().as_int()));
  if (const pugi::xml_node node = root.child("CSPoints")) {
    results::TCrossSectionPoints points;
    points.CSType = static_cast<model::TCrossSectionType>(node.child("CSType").text().as_int());
    points.P1 = plot::ReadPointFromXML(node, "Point1");
    points.P2 = plot::ReadPointFromXML(node, "Point2");
    points.P3 = plot::ReadPointFromXML(node, "Point3");
    const pugi::xml_node infinite = node.child("IsInfinite");
    points.IsInfinite = infinite ? infinite.text().as_bool() : true;
    CreateSection(0, points);
  }
}

std::unique_ptr<visualization::TVisualizationDataBase> TTableDataCrossSection::Clone() const {
  auto clone = std::make_unique<TTableDataCrossSection>(
      FProject, &TableType(), FCrossSectionData != nullptr ? FCrossSectionData->CrossSectionNumber() : 0,
      StateParameterIndex(), CrossSectionPoints());
  clone->SetSmoothed(Smoothed());
  clone->SetDisplayType(DisplayType());
  clone->SetElementType(ElementType());
  return clone;
}

}  // namespace vrk::tables
