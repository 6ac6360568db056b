/*
 * Lists where one cross section cuts chosen structures, as a table with a description column, a
 * point number and the report's quantities. The table data object keeps the section as a
 * definition and cuts a new one for a fill: Build prepares the results, cuts the structures,
 * filters the cuts by the recorded global numbers and hands section and cuts to the constructor.
 * Construct then makes columns and rows, and the adaptor reads cell values straight from the cut
 * points. Rows and cuts are linked by raw pointers, so the constructor Build returns has to
 * outlive the use of the filled manager.
 */
#include "tables/results/cs_structure_tables.h"

#include <algorithm>
#include <limits>

#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "model/structures/structure.h"
#include "plot/xml_helpers.h"
#include "reports/report_information.h"
#include "results/crosssections/cross_section_structure.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "runtime/text_utils.h"
#include "tables/engine/table_filters.h"
#include "tables/table_project.h"
#include "tables/table_texts.h"

namespace vrk::tables {

// ---- row objects and adaptor ----

TElementColumnDataCSStructures::TElementColumnDataCSStructures(results::TDataModel* dataModel, model::TModel* model,
                                                               const results::TCrossSectionStructure* csStructure)
    : TElementColumnDataStructureElement(dataModel, model, csStructure->Structure()), FCSStructure(csStructure) {}

// The base class gets rpiData whatever the kind, which routes its number and text calls to
// DataValue; the kind then chooses within that method.
TColumnDataAdaptorCSStructurePoint::TColumnDataAdaptorCSStructurePoint(TCSStructurePointPropIndex kind,
                                                                       results::TDataModel* dataModel)
    : TColumnDataAdaptorReport(rpiData, dataModel), FCSStructurePointPropIndex(kind) {}

// LocalEnumeration is one-based and the cut's points are zero-based: in a cut with 3 points,
// number 1 reads point 0, while number 4 gives index 3 and so NaN.
double TColumnDataAdaptorCSStructurePoint::DataValue(const TElementColumnData& row) const {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // The cast is unchecked: this adaptor may be used just in columns whose rows are
  // TElementColumnDataCSStructures, as FillRows makes them.
  const results::TCrossSectionStructure* cut = static_cast<const TElementColumnDataCSStructures&>(row).CSStructure();
  const int index = row.LocalEnumeration() - 1;
  if (cut == nullptr || index < 0 || index >= cut->NrPoints()) return kNaN;
  const results::TCSStructurePoint& point = cut->GetPoint(index);
  switch (FCSStructurePointPropIndex) {
    case cssiX: return point.Coord.X;
    case cssiY: return point.Coord.Y;
    case cssiZ: return point.Coord.Z;
    case cssiData: {
      // The contour type's enum value is the index into the point's results. A quantity beyond the
      // end of that vector reads as NaN.
      const auto slot = static_cast<std::size_t>(ContourType());
      return slot < point.StructureResults.size() ? point.StructureResults[slot] : kNaN;
    }
    default: return kNaN;
  }
}

// ---- constructor ----

TTableConstructorCSStructure::TTableConstructorCSStructure(ITableProject& project) : TTableConstructorReport(project) {
  FTableDataType = model::tdStructureNodes;
}

TTableConstructorCSStructure::~TTableConstructorCSStructure() = default;

// Moving the unique_ptr does not move the section itself, so the pointers in the cut list stay
// valid. Call it before Construct, because FillRows walks this list.
void TTableConstructorCSStructure::TakeCrossSection(std::unique_ptr<results::TBaseCrossSection> section,
                                                    std::vector<const results::TCrossSectionStructure*> cuts) {
  FCrossSection = std::move(section);
  FCSStructureList = std::move(cuts);
}

// A provisional caption: Build ends with FinishFill, which replaces it by GetCaption().
void TTableConstructorCSStructure::SetCaption() { FTableManager->SetCaption(Tr("Structure cross section")); }

void TTableConstructorCSStructure::CreateColumns() {
  // As text this column shows a line of the structure's description, as an integer its
  // ElementID(); hence the integer search and filter on a text column. Sorting goes through the
  // rows' CompareTo.
  auto element = std::make_unique<TReferrerColumn>(
      std::make_unique<TStructureElementColumnFormatter>(), std::make_unique<TElementColumnUserInterface>(),
      std::make_unique<TColumnDataAdaptorReport>(rpiNodeDescription, FDataModel), Rows());
  element->SetHeader(Tr("Structural element"));
  element->SearchData().SearchDataType = sdtInteger;
  element->SearchData().SearchText = Tr("Structural element to find");
  element->SearchData().Caption = Tr("Find structural element");
  TColumn* added = AddColumn(std::move(element));
  // The filter needs the column's final address, so it is made after AddColumn has taken
  // ownership; the local unique_ptr is empty by then.
  added->SetFilter(std::make_unique<TIntegerColumnFilter>(added));
  FTableManager->SetDefaultSearchColumn(added);

  auto number = std::make_unique<TReferrerColumn>(
      std::make_unique<TStructureElementColumnFormatter>(), std::make_unique<TFixedColumnUserInterface>(),
      std::make_unique<TColumnDataAdaptorReport>(rpiNodeLocalEnumeration, FDataModel), Rows());
  number->SetHeader(Tr("Number"));
  number->SearchData().SearchDataType = sdtInteger;
  added = AddColumn(std::move(number));
  added->SetFilter(std::make_unique<TIntegerColumnFilter>(added));

  // Every quantity of the report: the cut holds each one it can give at
  // structure nodes, NaN for the others.
  for (model::TContourType contourType : ReportInformation().GetContourTypes()) {
    // The contour type has to be set before the adaptor moves into the column, since DataValue
    // uses it as its index.
    auto adaptor = std::make_unique<TColumnDataAdaptorCSStructurePoint>(cssiData, FDataModel);
    adaptor->SetContourType(contourType);
    auto column =
        std::make_unique<TReferrerColumn>(std::make_unique<TGroupedColumnFormatter>(),
                                          std::make_unique<TDefaultColumnUserInterface>(), std::move(adaptor), Rows());
    column->SetHeader(model::ContourTypeColumnHeaders()[contourType]);
    const std::string unit = FDataModel->GetUnit(contourType);
    // A unit of one blank is kept as it is. Trimmed to an empty string, it would make AddColumn
    // ask the adaptor for a unit instead.
    column->SetDataUnit(unit == " " ? unit : runtime::Trimmed(unit));
    AddColumn(std::move(column));
    // One entry per value column, in column order. The two columns before them have no entry, so
    // entry 0 belongs to column 2.
    FContourTypeList.push_back(contourType);
  }
}

// Turns the cuts into rows, structure by structure, so the rows of one structure stay together and
// form a group.
void TTableConstructorCSStructure::FillRows() {
  const long long total = static_cast<long long>(FCSStructureList.size());
  for (long long i = 0; i < total; ++i) {
    const results::TCrossSectionStructure* cut = FCSStructureList[static_cast<std::size_t>(i)];
    // A cut without a structure, or with a disabled one, gives no rows and no progress call; its
    // position still counts in the total.
    if (cut->Structure() == nullptr || !cut->Structure()->Enabled()) continue;
    for (int k = 0; k < cut->NrPoints(); ++k) {
      auto row = std::make_unique<TElementColumnDataCSStructures>(FDataModel, FProject.EntityModel(), cut);
      // Stored one-based, because the number column shows it unchanged; DataValue takes the 1 off
      // again.
      row->SetLocalEnumeration(k + 1);
      AddRow(std::move(row));
    }
    ReportProgress(i, total);
  }
}

// ---- table data ----

TTableDataCSStructures::TTableDataCSStructures(ITableProject& project, const reports::TReportInformation* tableType,
                                               model::TModelComponentSet structureTypes,
                                               const std::vector<std::int32_t>& structureIndices,
                                               int crossSectionNumber,
                                               const results::TCrossSectionPoints& crossSectionPoints)
    : TTableDataStructures(project, nullptr, structureTypes, &structureIndices) {
  // The base constructor is given no report: during its run a virtual call would not reach the
  // GetTableReport of this class.
  CreateSection(crossSectionNumber, crossSectionPoints);
  // Set here, where the report is kept as it is.
  if (tableType != nullptr) SetTableType(*tableType);
  // Comes after SetTableType, which sets the display type itself, and also covers the case without
  // a report, where that call is left out.
  SetDisplayType(model::tdStructureNodes);
}

TTableDataCSStructures::~TTableDataCSStructures() = default;

// Replaces the section held so far. Without a data model there is none, and Build then returns
// null.
void TTableDataCSStructures::CreateSection(int crossSectionNumber, const results::TCrossSectionPoints& points) {
  FCrossSectionData = FDataModel != nullptr
                          ? results::TBaseCrossSection::CreateFromCSPoints(*FDataModel, crossSectionNumber, points,
                                                                           results::csdmStructure, nullptr)
                          : nullptr;
}

// Returns the caller's own object, not a copy; SetTableType copies it at once with Assign.
const reports::TReportInformation* TTableDataCSStructures::GetTableReport(
    const reports::TReportInformation& report) const {
  return &report;
}

model::TCrossSectionType TTableDataCSStructures::CrossSectionType() const {
  return FCrossSectionData != nullptr ? FCrossSectionData->CrossSectionType() : model::cstNone;
}

results::TCrossSectionPoints TTableDataCSStructures::CrossSectionPoints() const {
  return FCrossSectionData != nullptr ? FCrossSectionData->GetCSPoints() : results::TCrossSectionPoints{};
}

// An empty phase text has a format of its own, so that no doubled comma appears in the caption.
std::string TTableDataCSStructures::GetCaption() const {
  const std::string callType = model::CallTypeCaptions()[static_cast<int>(FProject.CallType())];
  const std::string phaseStep = FProject.PhaseStepDescription();
  const std::string quantity = TableType().DescriptionWithUnits();
  if (!phaseStep.empty())
    return runtime::Format(Tr("%s, %s cross section, %s, %s"), {callType, StructureKinds(), phaseStep, quantity});
  return runtime::Format(Tr("%s, %s cross section, %s"), {callType, StructureKinds(), quantity});
}

std::unique_ptr<TTableConstructorReport> TTableDataCSStructures::Build(TTableManager& manager,
                                                                       const TTableProgress& progress) {
  // Nothing can be cut, so the manager is emptied and the caller gets null instead of a
  // constructor.
  if (FDataModel == nullptr || FCrossSectionData == nullptr) {
    manager.Reset();
    return nullptr;
  }
  auto constructor = std::make_unique<TTableConstructorCSStructure>(FProject);
  // The report's results first: the cut reads them.
  PrepareFill(manager, *constructor, progress);
  std::unique_ptr<results::TBaseCrossSection> section =
      results::TBaseCrossSection::CreateFromCSPoints(*FDataModel, FCrossSectionData->CrossSectionNumber(),
                                                     FCrossSectionData->GetCSPoints(), results::csdmStructure, nullptr);
  model::TStructureList& list = FDataModel->StructureList();
  std::vector<model::TStructure*> structures;
  structures.reserve(static_cast<std::size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) structures.push_back(list.Items(i));
  section->BuildStructureList(structures);
  // The recorded structures, by their global numbers, in the section's
  // order.
  const std::vector<std::int32_t>& indices = StructureIndices();
  std::vector<const results::TCrossSectionStructure*> cuts;
  // The outer loop runs over the section, so its order decides and a number recorded twice adds no
  // second cut. With cuts of structures 7, 3, 9 and recorded numbers 3, 7, 7, the result is 7, 3.
  for (const auto& cut : section->CrossSectionStructureList())
    if (cut->Structure() != nullptr &&
        std::find(indices.begin(), indices.end(), cut->Structure()->GlobalID()) != indices.end())
      cuts.push_back(cut.get());
  // The section may be given away once the loop above is done with it, but it must be handed over
  // before Construct fills the rows.
  constructor->TakeCrossSection(std::move(section), std::move(cuts));
  constructor->Construct(manager, nullptr, nullptr);
  FinishFill(manager, GetCaption());
  return constructor;
}

// The points are written even without a section, as default ones. The section number is not part
// of "CSPoints".
void TTableDataCSStructures::SaveToXML(pugi::xml_node root) const {
  TTableDataStructures::SaveToXML(root);
  const results::TCrossSectionPoints points = CrossSectionPoints();
  pugi::xml_node node = root.append_child("CSPoints");
  // Stored as the enum's integer value, so renumbering TCrossSectionType would change the meaning
  // of stored views.
  node.append_child("CSType").text().set(static_cast<int>(points.CSType));
  plot::WritePointToXML(points.P1, node, "Point1");
  plot::WritePointToXML(points.P2, node, "Point2");
  plot::WritePointToXML(points.P3, node, "Point3");
  node.append_child("IsInfinite").text().set(points.IsInfinite);
}

void TTableDataCSStructures::LoadFromXML(const pugi::xml_node& root) {
  TTableDataStructures::LoadFromXML(root);
  // Applied after the base class has loaded, so a stored display type has the last word; a missing
  // one changes nothing.
  if (const pugi::xml_node display = root.child("DisplayType"))
    SetDisplayType(static_cast<model::TTableDataType>(display.text().as_int()));
  if (const pugi::xml_node node = root.child("CSPoints")) {
    results::TCrossSectionPoints points;
    points.CSType = static_cast<model::TCrossSectionType>(node.child("CSType").text().as_int());
    points.P1 = plot::ReadPointFromXML(node, "Point1");
    points.P2 = plot::ReadPointFromXML(node, "Point2");
    points.P3 = plot::ReadPointFromXML(node, "Point3");
    const pugi::xml_node infinite = node.child("IsInfinite");
    points.IsInfinite = infinite ? infinite.text().as_bool() : false;
    // The section is built anew from the stored points, with number 0 because "CSPoints" holds
    // none.
    CreateSection(0, points);
  }
}

// The copy cuts its own section from the same number and points, so the two objects share no
// section.
std::unique_ptr<visualization::TVisualizationDataBase> TTableDataCSStructures::Clone() const {
  auto clone = std::make_unique<TTableDataCSStructures>(
      FProject, &TableType(), StructureTypes(), StructureIndices(),
      FCrossSectionData != nullptr ? FCrossSectionData->CrossSectionNumber() : 0, CrossSectionPoints());
  clone->SetSmoothed(Smoothed());
  // Must follow the construction, which has set the display type to structure nodes.
  clone->SetDisplayType(DisplayType());
  clone->SetElementType(ElementType());
  return clone;
}

}  // namespace vrk::tables
