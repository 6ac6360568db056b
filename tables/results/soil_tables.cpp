/*
 * Builds the soil result tables, with one row per element node, stress point, material point or
 * whole element. TTableDataModel keeps the selected element ids, turns them into a list of active
 * elements before a fill, and picks the table constructor that fits the display type. The
 * constructor creates the columns first and then walks the elements to add rows. In the point
 * tables an adaptor asks the data model for a value when a cell is read, using the element and
 * point held by the row; the whole-element table stores its values in the columns during the fill.
 * Fixed columns come before the result columns, and their count links a quantity's list position
 * to its column.
 */
#include "tables/results/soil_tables.h"

#include <limits>

#include "materials/base/material.h"
#include "model/definitions/contour_type_classes.h"
#include "model/definitions/data_model_texts.h"
#include "model/entities/entity.h"
#include "model/entities/entity_model.h"
#include "model/entities/entity_registry.h"
#include "model/mesh/cluster.h"
#include "model/mesh/material_services.h"
#include "model/mesh/mesh_interface.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/phases/gen_info.h"
#include "reports/report_registration.h"
#include "reports/rich_text_conversions.h"
#include "results/datamodel/data_model.h"
#include "results/rodkin/rodkin_library.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/text_utils.h"
#include "tables/engine/table_filters.h"
#include "tables/table_project.h"
#include "tables/table_texts.h"

namespace vrk::tables {

namespace {

// Handed to the data model queries as their missing-parameter argument. It differs from the NaN
// that the adaptors return themselves for a skipped cell.
constexpr double kMissingStateParameter = std::numeric_limits<double>::infinity();

// The cast is unchecked: these adaptors may only be used in columns whose rows are soil element
// rows, which the constructors below ensure.
const TElementColumnDataSoilElement& SoilRowOf(const TElementColumnData& row) {
  return static_cast<const TElementColumnDataSoilElement&>(row);
}

// The data model's queries take non-const pointers, hence the const_cast. The result may be null,
// and DataValue tests for that before it dereferences the element.
model::TSoilElem* Element(const TElementColumnData& row) {
  return const_cast<model::TSoilElem*>(SoilRowOf(row).SoilElement());
}

int CompareTextsWithoutCase(const std::string& a, const std::string& b) {
  return CompareCompareBuffers(TStringObject(a).CompareValue(), TStringObject(b).CompareValue());
}

}  // namespace

// ---- row objects ----

TElementColumnDataSoilElement::TElementColumnDataSoilElement(results::TDataModel* dataModel, model::TModel* model,
                                                             const model::TSoilElem* element,
                                                             const model::TCluster* cluster,
                                                             TReportNodePropIndex accentuatedColumn)
    : TElementColumnData(dataModel, model, accentuatedColumn), FSoilElement(element), FCluster(cluster) {}

// Null without a cluster or with a material number below 1; AsWideString shows that case as "No
// soil".
const materials::TVrkMaterial* TElementColumnDataSoilElement::Material() const {
  // The cluster's material as it stands now: a phase change replaces the
  // project's materials, the cluster stays and takes the new phase's.
  return FCluster != nullptr && FCluster->SoilMatNo() >= 1 ? FCluster->Material() : nullptr;
}

// The description of an element is spread over the first three rows of its group, and later rows
// stay blank. For element 12 in cluster 3, row 0 reads "Clus. 3 - El. 12", row 1 names the
// material and row 2 the parent entity. A group with fewer than three rows shows just the first
// parts.
std::string TElementColumnDataSoilElement::AsWideString() const {
  if (FSoilElement == nullptr) return {};
  switch (LocalRowIndex()) {
    case 0:
      return runtime::Format(Tr("Clus. %d - El. %d"),
                             {FSoilElement->ClusterID(), FSoilElement->GlobalID().AsOneBasedIndex()});
    case 1: {
      const materials::TVrkMaterial* material = Material();
      if (material == nullptr) return Tr("No soil");
      // The name is free text, so it is escaped to keep its characters from being read as
      // subscript or superscript markup.
      return reports::EscapeSubSuperscriptMarkup(material->GetIdentification());
    }
    case 2: {
      if (FModel == nullptr) return {};
      // The parent's description is an extra: a failing look-up leaves the cell blank instead of
      // breaking the display or export of the whole table. An element without an entity, or an
      // entity without parents, gives the same blank.
      try {
        const model::TEntity* entity = FModel->EntityRegistry().GetInternalEntity(*FSoilElement);
        if (entity == nullptr || entity->ParentsCount() == 0) return {};
        return reports::EscapeSubSuperscriptMarkup(entity->GetParent(0)->GetDescription());
      } catch (const std::exception&) {
        return {};
      }
    }
    default: return {};
  }
}

// A row without an element falls back to the button-face colour, so the formatters get a usable
// colour in either case.
std::int32_t TElementColumnDataSoilElement::Color() const {
  return FSoilElement != nullptr ? FSoilElement->MatColor() : plot::clBtnFace;
}

std::int32_t TElementColumnDataSoilElement::Number() const {
  // Element numbers are one-based here, which leaves 0 free to mean "no element".
  return FSoilElement != nullptr ? FSoilElement->GlobalID().AsOneBasedIndex() : 0;
}

std::int32_t TElementColumnDataSoilElement::ClusterNumber() const {
  return FSoilElement != nullptr ? FSoilElement->ClusterID() : 0;
}

std::int32_t TElementColumnDataSoilElement::ElementID() const {
  return FSoilElement != nullptr ? FSoilElement->GlobalID().AsOneBasedIndex() : 0;
}

std::int32_t TElementColumnDataSoilElement::MatNumber() const {
  return FSoilElement != nullptr ? FSoilElement->MaterialID() : 0;
}

// Orders by element number, so rows of one element compare as equal. The result is -1, 0 or 1
// without a subtraction that could overflow: for elements 7 and 12 it is 0 - 1 = -1. A row without
// an element, or of a different row class, also gives 0.
int TElementColumnDataSoilElement::CompareTo(const TElementColumnData& other) const {
  const auto* soil = dynamic_cast<const TElementColumnDataSoilElement*>(&other);
  if (FSoilElement == nullptr || soil == nullptr || soil->FSoilElement == nullptr) return 0;
  const std::int32_t a = FSoilElement->GlobalID().AsOneBasedIndex();
  const std::int32_t b = soil->FSoilElement->GlobalID().AsOneBasedIndex();
  return (a > b) - (a < b);
}

TElementColumnDataSoilElementNode::TElementColumnDataSoilElementNode(results::TDataModel* dataModel,
                                                                     model::TModel* model,
                                                                     const model::TSoilElem* element,
                                                                     const model::TCluster* cluster,
                                                                     const model::TNode* node)
    : TElementColumnDataSoilElement(dataModel, model, element, cluster), FNode(node) {}

// Gives the node's own ID rather than the element's number; ElementID still returns the latter. A
// null node gives 0.
std::int32_t TElementColumnDataSoilElementNode::Number() const { return FNode != nullptr ? FNode->ID() : 0; }

TElementColumnDataSoilElementStressPoint::TElementColumnDataSoilElementStressPoint(
    results::TDataModel* dataModel, model::TModel* model, const model::TSoilElem* element,
    const model::TCluster* cluster, const model::TStressPoint* stressPoint)
    : TElementColumnDataSoilElement(dataModel, model, element, cluster), FStressPoint(stressPoint) {}

std::int32_t TElementColumnDataSoilElementStressPoint::Number() const {
  return FStressPoint != nullptr ? FStressPoint->ID() : 0;
}

TElementColumnDataSoilElementMaterialPoint::TElementColumnDataSoilElementMaterialPoint(results::TDataModel* dataModel,
                                                                                       model::TModel* model,
                                                                                       const model::TSoilElem* element,
                                                                                       const model::TCluster* cluster,
                                                                                       std::uint64_t materialPoint)
    : TElementColumnDataSoilElement(dataModel, model, element, cluster), FMaterialPoint(materialPoint) {}

// ---- adaptors ----

double TColumnDataAdaptorReportSoilNode::DataValue(const TElementColumnData& row) const {
  // The null test has to come first, because the skip test dereferences the element. NaN marks a
  // cell for which the quantity is not to be displayed, while the row itself stays in the table.
  model::TSoilElem* element = Element(row);
  if (element == nullptr || DataModel()->DoSkipResultDisplay(ContourType(), *element))
    return std::numeric_limits<double>::quiet_NaN();
  // Valid because the node constructor creates both this adaptor and the node rows;
  // MakeDataAdaptor and AddElementRows of a constructor must always agree on the row class.
  const auto& node = static_cast<const TElementColumnDataSoilElementNode&>(row);
  return DataModel()->GetSoilNodeContourTypeData(ContourType(), element, const_cast<model::TNode*>(node.Node()),
                                                 StateParameterIndex(), kMissingStateParameter, IsSmoothingUsed());
}

double TColumnDataAdaptorReportSoilStresspoint::DataValue(const TElementColumnData& row) const {
  model::TSoilElem* element = Element(row);
  if (element == nullptr || DataModel()->DoSkipResultDisplay(ContourType(), *element))
    return std::numeric_limits<double>::quiet_NaN();
  // The row must be a stress point row, as the stress point constructor makes them. Unlike the
  // node query, this one takes no smoothing flag.
  const auto& point = static_cast<const TElementColumnDataSoilElementStressPoint&>(row);
  return DataModel()->GetSoilStressPointContourTypeData(ContourType(), element,
                                                        const_cast<model::TStressPoint*>(point.StressPoint()),
                                                        StateParameterIndex(), kMissingStateParameter);
}

// Plastic-point quantities show a caption instead of a number. For other quantities the empty text
// makes the column fall back to its number text.
std::string TColumnDataAdaptorReportSoilStresspoint::DataText(const TElementColumnData& row) const {
  if (!model::IsPlasticPointContourType(ContourType())) return {};
  const auto& point = static_cast<const TElementColumnDataSoilElementStressPoint&>(row);
  return DataModel()->GetSoilStressPointContourTypeText(ContourType(), Element(row),
                                                        const_cast<model::TStressPoint*>(point.StressPoint()),
                                                        StateParameterIndex(), kMissingStateParameter);
}

// Plastic-point cells are ordered by the caption the user sees, not by the number behind it.
// Identification columns and other quantities keep the comparison of the base class.
int TColumnDataAdaptorReportSoilStresspoint::Compare(TColumnItem a, TColumnItem b) const {
  if (ReportNodePropIndex() == rpiData && model::IsPlasticPointContourType(ContourType()))
    return CompareTextsWithoutCase(AsString(a), AsString(b));
  return TColumnDataAdaptorReport::Compare(a, b);
}

// Must use the same condition as Compare: a numeric key for a plastic-point column would sort by
// value and contradict the caption order, so none is offered.
TSortKeyKind TColumnDataAdaptorReportSoilStresspoint::SortKeyKind() const {
  if (ReportNodePropIndex() == rpiData && model::IsPlasticPointContourType(ContourType())) return TSortKeyKind::skNone;
  return TColumnDataAdaptorReport::SortKeyKind();
}

// The material point's 64-bit id alone identifies the value. The element is needed just for the
// test whether the quantity is to be displayed there.
double TColumnDataAdaptorReportSoilMaterialpoint::DataValue(const TElementColumnData& row) const {
  model::TSoilElem* element = Element(row);
  if (element == nullptr || DataModel()->DoSkipResultDisplay(ContourType(), *element))
    return std::numeric_limits<double>::quiet_NaN();
  const auto& point = static_cast<const TElementColumnDataSoilElementMaterialPoint&>(row);
  return DataModel()->GetSoilMaterialPointContourTypeData(ContourType(), point.MaterialPoint(), StateParameterIndex(),
                                                          kMissingStateParameter);
}

std::string TColumnDataAdaptorReportSoilMaterialpoint::DataText(const TElementColumnData& row) const {
  if (!model::IsPlasticPointContourType(ContourType())) return {};
  const auto& point = static_cast<const TElementColumnDataSoilElementMaterialPoint&>(row);
  return DataModel()->GetSoilMaterialPointContourTypeText(ContourType(), point.MaterialPoint(), StateParameterIndex(),
                                                          kMissingStateParameter);
}

// ---- constructors ----

void TTableConstructorReportSoilElement::FillRows() {
  // A given selection is used as it stands, without a test for activity, because
  // RefreshSoilElements has already left out inactive elements. Without a selection the table
  // covers the whole model, and the activity test happens below.
  if (FSoilElements != nullptr) {
    for (int i = 0; i < FSoilElements->Count(); ++i)
      if (const model::TSoilElem* element = FSoilElements->Items(i)) AddElementRows(*element, element->Cluster());
    return;
  }
  for (const model::TSoilElem* element : FDataModel->SoilElementList())
    if (element != nullptr && element->IsActive()) AddElementRows(*element, element->Cluster());
}

// Gives the material and cluster columns a list of values to choose from. The entries come from
// the data model and not from the rows, so an entry can match no row at all. Columns are found by
// their adaptor rather than by position, because the tables place them differently and the
// material point table has neither.
void FillSoilValueFilters(TTableManager& manager, results::TDataModel* dataModel) {
  for (int c = 0; c < manager.ColumnList().Count(); ++c) {
    TColumn* column = manager.ColumnList().Items(c);
    const auto* adaptor = dynamic_cast<const TColumnDataAdaptorReport*>(column->ColumnDataAdaptor());
    // Columns without a report adaptor have no identification kind to look at.
    if (adaptor == nullptr) continue;
    if (adaptor->ReportNodePropIndex() == rpiNodeMatDescription) {
      auto filter = std::make_unique<TEnumColumnFilter>(column);
      if (const model::IClusterMaterials* materials = dataModel->ClusterMaterials()) {
        const int count = dataModel->CountSoilMaterials();
        // Material numbers start at 1. A number without a material is left out and the others keep
        // theirs: with three materials of which the second is absent, the entries are 1 and 3.
        for (int k = 1; k <= count; ++k)
          if (const materials::TVrkMaterial* material = materials->GetSoilMaterialByNumber(k))
            filter->AddValue(k, material->GetIdentification());
      }
      column->SetFilter(std::move(filter));
    } else if (adaptor->ReportNodePropIndex() == rpiNodeCluster) {
      auto filter = std::make_unique<TEnumColumnFilter>(column);
      for (const auto& cluster : dataModel->Clusters())
        filter->AddValue(cluster->ID(), Tr("Cluster ") + std::to_string(cluster->ID()));
      column->SetFilter(std::move(filter));
    }
  }
}

void TTableConstructorReportSoilElement::AfterFill() { FillSoilValueFilters(*FTableManager, FDataModel); }

// Rows() is still empty at this point, since a fill creates the columns before the rows; the
// column reads the row objects that are added later.
void TTableConstructorReportSoilElement::AddSoilElementColumn() {
  auto column = std::make_unique<TReferrerColumn>(
      std::make_unique<TSoilElementColumnFormatter>(), std::make_unique<TElementColumnUserInterface>(),
      std::make_unique<TColumnDataAdaptorReport>(rpiNodeDescription, FDataModel), Rows());
  column->SetHeader(Tr("Soil element"));
  column->SearchData().SearchDataType = sdtInteger;
  column->SearchData().SearchText = Tr("Soil element to find");
  column->SearchData().Caption = Tr("Find soil element");
  // The unique pointer is empty after the move, so further set-up has to go through the returned
  // pointer. The filter also needs the column it belongs to.
  TColumn* added = AddColumn(std::move(column));
  added->SetFilter(std::make_unique<TIntegerColumnFilter>(added));
  FTableManager->SetDefaultSearchColumn(added);
}

// With "shown" false the column gets width 0 but still exists. It therefore counts as a fixed
// column and still receives its value filter after the fill.
void TTableConstructorReportSoilElement::AddMaterialColumn(bool shown) {
  auto column = std::make_unique<TReferrerColumn>(
      std::make_unique<TSoilElementColumnFormatter>(), std::make_unique<TElementColumnUserInterface>(),
      std::make_unique<TColumnDataAdaptorReport>(rpiNodeMatDescription, FDataModel), Rows());
  column->SetHeader(Tr("Material"));
  if (!shown) column->SetWidth(0);
  AddColumn(std::move(column));
}

void TTableConstructorReportSoilElement::AddClusterColumn() {
  auto column = std::make_unique<TReferrerColumn>(
      std::make_unique<TSoilElementColumnFormatter>(), std::make_unique<TElementColumnUserInterface>(),
      std::make_unique<TColumnDataAdaptorReport>(rpiNodeCluster, FDataModel), Rows());
  column->SetHeader(Tr("Cluster"));
  // Hidden through its width, in every table that has it, so that the cluster filter has a column
  // to work on.
  column->SetWidth(0);
  AddColumn(std::move(column));
}

// Shared by the node and stress point tables, which differ in the header text they supply through
// GetNumberColumnHeader.
void TTableConstructorReportSoilElement::AddNumberColumn() {
  auto column = std::make_unique<TReferrerColumn>(
      std::make_unique<TSoilElementColumnFormatter>(), std::make_unique<TFixedColumnUserInterface>(),
      std::make_unique<TColumnDataAdaptorReport>(rpiNodeNumber, FDataModel), Rows());
  column->SetHeader(GetNumberColumnHeader());
  column->SearchData().SearchDataType = sdtInteger;
  TColumn* added = AddColumn(std::move(column));
  added->SetFilter(std::make_unique<TIntegerColumnFilter>(added));
}

// Adds the columns of one quantity, one for each parameter where it has several. Three state
// parameters give three columns with indices 0 to 2 and also three entries in FContourTypeList, so
// that list and result columns stay in step.
void TTableConstructorReportSoilElement::AddReferrerResultColumns(model::TContourType contourType,
                                                                  bool withStateParameters) {
  // The condition covers both tests before the "?": a state-parameter quantity gives no columns
  // when the caller does not want them, and any other quantity ignores the flag.
  const int count = contourType == model::ctStateParameter && !withStateParameters ? 0 : ColumnCountOf(contourType);
  for (int index = 0; index < count; ++index) {
    if (!IsAdmitted(contourType)) continue;
    std::string header, unit;
    ColumnHeaderAndUnit(contourType, index, header, unit);
    std::unique_ptr<TColumnDataAdaptorReport> adaptor = MakeDataAdaptor();
    adaptor->SetContourType(contourType);
    // The adaptor keeps the index, because the columns of one quantity differ in nothing else when
    // they query the data model.
    adaptor->SetStateParameterIndex(index);
    auto column =
        std::make_unique<TReferrerColumn>(std::make_unique<TGroupedColumnFormatter>(),
                                          std::make_unique<TDefaultColumnUserInterface>(), std::move(adaptor), Rows());
    column->SetHeader(header);
    // A unit of exactly one blank passes unchanged, whereas any other is trimmed: " kN " becomes
    // "kN", and two blanks become an empty unit.
    column->SetDataUnit(unit == " " ? unit : runtime::Trimmed(unit));
    if (model::IsPlasticPointContourType(contourType)) column->SearchData().SearchDataType = sdtString;
    TColumn* added = AddColumn(std::move(column));
    // The filter with the plastic-point kinds goes to this one quantity in stress point tables.
    // Other plastic-point columns get the text search alone.
    if (contourType == model::ctPlasticPoint && FTableDataType == model::tdElementStressPoints)
      added->SetFilter(MakePlasticPointFilter(added));
    // Appended once per column, right after the column itself. RemoveResultColumn works from list
    // positions, so a missing or extra entry would make it remove the wrong column.
    FContourTypeList.push_back(contourType);
  }
}

// Nodes

TTableConstructorReportSoilNodes::TTableConstructorReportSoilNodes(ITableProject& project)
    : TTableConstructorReportSoilElement(project) {
  FTableDataType = model::tdElementNodes;
}

std::string TTableConstructorReportSoilNodes::GetNumberColumnHeader() const { return Tr("Node"); }

std::unique_ptr<TColumnDataAdaptorReport> TTableConstructorReportSoilNodes::MakeDataAdaptor() const {
  auto adaptor = std::make_unique<TColumnDataAdaptorReportSoilNode>(rpiData, FDataModel);
  // The smoothing choice is fixed when the columns are created, so SetSmoothed has to be called
  // before Construct.
  adaptor->SetSmoothingType(FSmoothed ? results::stNormalSmoothing : results::stNoSmoothing);
  return adaptor;
}

void TTableConstructorReportSoilNodes::CreateColumns() {
  AddSoilElementColumn();
  AddMaterialColumn(false);
  AddClusterColumn();
  AddNumberColumn();
  AddLocalNumberColumn();
  // Matches the five calls above, which puts the first result column at index 5. Adding or
  // removing a fixed column means changing this number too.
  FNrFixedColumns = 5;
  for (model::TContourType contourType : ReportInformation().GetContourTypes()) AddResultColumns(contourType);
}

// A node shared by several elements gets a row in each of them. The local number starts again at 1
// for every element and follows the order of its node list.
void TTableConstructorReportSoilNodes::AddElementRows(const model::TSoilElem& element, const model::TCluster* cluster) {
  int local = 1;
  for (const model::TNode* node : element.Nodes()) {
    auto row = std::make_unique<TElementColumnDataSoilElementNode>(FDataModel, FProject.EntityModel(), &element,
                                                                   cluster, node);
    row->SetLocalEnumeration(local++);
    AddRow(std::move(row));
  }
}

// Stress points

TTableConstructorReportSoilStressPoints::TTableConstructorReportSoilStressPoints(ITableProject& project)
    : TTableConstructorReportSoilElement(project) {
  // AddReferrerResultColumns tests this value when it decides on the plastic-point filter, so it
  // has to be set before the columns are created.
  FTableDataType = model::tdElementStressPoints;
}

std::string TTableConstructorReportSoilStressPoints::GetNumberColumnHeader() const { return Tr("Stress point"); }

// No smoothing is set here: the table data's Smoothed flag affects the node table and leaves
// stress point values as they are.
std::unique_ptr<TColumnDataAdaptorReport> TTableConstructorReportSoilStressPoints::MakeDataAdaptor() const {
  return std::make_unique<TColumnDataAdaptorReportSoilStresspoint>(rpiData, FDataModel);
}

void TTableConstructorReportSoilStressPoints::CreateColumns() {
  AddSoilElementColumn();
  AddMaterialColumn(false);
  AddClusterColumn();
  AddNumberColumn();
  AddLocalNumberColumn();
  FNrFixedColumns = 5;
  for (model::TContourType contourType : ReportInformation().GetContourTypes()) AddResultColumns(contourType);
}

void TTableConstructorReportSoilStressPoints::AddElementRows(const model::TSoilElem& element,
                                                             const model::TCluster* cluster) {
  const int points = element.NrStressPoints();
  // Stress point IDs are one-based and run on from element to element. With 12 points per element,
  // the element with zero-based index 2 has first = 24 and the IDs 25 to 36. This relies on every
  // element having the same number of stress points.
  const std::int32_t first = element.GlobalID().AsZeroBasedIndex() * points;
  for (int k = 1; k <= points; ++k) {
    model::TStressPoint* point = FDataModel->StressPoints().Get(first + k);
    // The first point of each element serves as a trial for all its points. The returned values
    // are ignored; what counts is whether the query raises. A quantity that fails for one element
    // loses its columns for the whole table, and later elements no longer try it.
    if (k == 1 && point != nullptr)
      DropFailingQuantities([&](model::TContourType contourType) {
        FDataModel->GetSoilStressPointContourTypeData(contourType, const_cast<model::TSoilElem*>(&element), point, 0,
                                                      std::numeric_limits<double>::infinity());
      });
    // A row is added even when the look-up gave no stress point; its number then reads 0.
    auto row = std::make_unique<TElementColumnDataSoilElementStressPoint>(FDataModel, FProject.EntityModel(), &element,
                                                                          cluster, point);
    row->SetLocalEnumeration(k);
    AddRow(std::move(row));
  }
}

// Material points

TTableConstructorReportSoilMaterialPoints::TTableConstructorReportSoilMaterialPoints(ITableProject& project)
    : TTableConstructorReportSoilElement(project) {
  FTableDataType = model::tdSoilMaterialPoints;
}

std::string TTableConstructorReportSoilMaterialPoints::GetNumberColumnHeader() const { return Tr("Material point"); }

std::unique_ptr<TColumnDataAdaptorReport> TTableConstructorReportSoilMaterialPoints::MakeDataAdaptor() const {
  return std::make_unique<TColumnDataAdaptorReportSoilMaterialpoint>(rpiData, FDataModel);
}

// This table has two fixed columns, the element and the point number. There is no material,
// cluster or local number column, so the result columns begin at index 2.
void TTableConstructorReportSoilMaterialPoints::CreateColumns() {
  AddSoilElementColumn();
  auto column = std::make_unique<TReferrerColumn>(
      std::make_unique<TDefaultColumnFormatter>(), std::make_unique<TFixedColumnUserInterface>(),
      std::make_unique<TColumnDataAdaptorReport>(rpiNodeNumber, FDataModel), Rows());
  column->SetHeader(GetNumberColumnHeader());
  // Material-point numbers are 64-bit: "Find value" compares their values
  // (exact below 2^53), not 32-bit integers.
  column->SearchData().SearchDataType = sdtDouble;
  TColumn* added = AddColumn(std::move(column));
  added->SetFilter(std::make_unique<TIntegerColumnFilter>(added));
  FNrFixedColumns = 2;
  for (model::TContourType contourType : ReportInformation().GetContourTypes()) AddResultColumns(contourType);
}

void TTableConstructorReportSoilMaterialPoints::AddElementRows(const model::TSoilElem& element,
                                                               const model::TCluster* cluster) {
  // Without a mesh there are no material points to list, so the table keeps its columns and has no
  // rows.
  const auto& mesh = FDataModel->RodkinMesh();
  if (!mesh) return;
  // The mesh counts elements and their material points from 0, unlike the numbers shown in the
  // table. Local number 1 therefore belongs to k = 0.
  const auto index = static_cast<std::uint64_t>(element.GlobalID().AsZeroBasedIndex());
  std::uint64_t count = 0;
  model::CheckMeshResult(mesh->GetElementMaterialPointCount(index, count), "GetElementMaterialPointCount");
  for (std::uint64_t k = 0; k < count; ++k) {
    std::uint64_t id = 0;
    model::CheckMeshResult(mesh->GetElementMaterialPointID(index, k, id), "GetElementMaterialPointID");
    // The trial query needs a real point id, so it runs after the first id is known. An element
    // without material points tries nothing and cannot remove a quantity.
    if (k == 0)
      DropFailingQuantities([&](model::TContourType contourType) {
        FDataModel->GetSoilMaterialPointContourTypeData(contourType, id, 0, std::numeric_limits<double>::infinity());
      });
    auto row = std::make_unique<TElementColumnDataSoilElementMaterialPoint>(FDataModel, FProject.EntityModel(),
                                                                            &element, cluster, id);
    row->SetLocalEnumeration(static_cast<std::int32_t>(k + 1));
    AddRow(std::move(row));
  }
}

// Whole elements

TTableConstructorReportSoilWholeElements::TTableConstructorReportSoilWholeElements(ITableProject& project)
    : TTableConstructorReportSoilElement(project) {
  FTableDataType = model::tdSoilElements;
}

std::string TTableConstructorReportSoilWholeElements::GetNumberColumnHeader() const { return Tr("Soil element"); }

// The cluster column comes last on purpose: it is hidden and not counted in FNrFixedColumns.
// Placed before the results, it would shift them by one, and AddElementRows would address the
// wrong columns.
void TTableConstructorReportSoilWholeElements::CreateColumns() {
  AddSoilElementColumn();
  AddMaterialColumn(true);
  FNrFixedColumns = 2;
  for (model::TContourType contourType : ReportInformation().GetContourTypes()) AddResultColumns(contourType);
  AddClusterColumn();
}

// Adds one row and, for each result column, the matching value. The columns hold plain lists, so
// value n belongs to row n and both must grow together.
void TTableConstructorReportSoilWholeElements::AddElementRows(const model::TSoilElem& element,
                                                              const model::TCluster* cluster) {
  auto* soil = const_cast<model::TSoilElem*>(&element);
  // Has to precede the loop below, because it can remove list entries together with their columns
  // and so change the positions the loop relies on.
  DropFailingQuantities(
      [&](model::TContourType contourType) { FDataModel->GetSoilContourTypeData(contourType, soil); });
  AddRow(std::make_unique<TElementColumnDataSoilElement>(FDataModel, FProject.EntityModel(), &element, cluster));
  for (std::size_t i = 0; i < FContourTypeList.size(); ++i) {
    const model::TContourType contourType = FContourTypeList[i];
    // List position i corresponds to column i + 2 in this table, as the element and material
    // columns come first.
    TColumn* column = FTableManager->ColumnList().Items(static_cast<int>(i) + FNrFixedColumns);
    if (auto* numbers = dynamic_cast<TDoubleContainerColumn*>(column)) {
      // A skipped quantity still adds a NaN; leaving the value out would move the values of all
      // later elements up by one row.
      numbers->Add(FDataModel->DoSkipResultDisplay(contourType, element)
                       ? std::numeric_limits<double>::quiet_NaN()
                       : FDataModel->GetSoilContourTypeData(contourType, soil));
    } else if (auto* texts = dynamic_cast<TStringContainerColumn*>(column)) {
      texts->Add(FDataModel->GetSoilContourTypeText(contourType, soil));
    }
  }
}

// ---- table data ----

TTableDataModel::TTableDataModel(ITableProject& project, const reports::TReportInformation* tableType,
                                 const std::vector<const model::TSoilElem*>& soilElements)
    : TTableDataBase(project), FSoilElements(std::make_unique<model::TSoilElemList>(false)) {
  SetElementType(static_cast<model::TModelComponentType>(4));
  // The selection is kept as ids and not as pointers, so it can be looked up again when the data
  // model's elements change. The element list itself stays empty until RefreshSoilElements runs.
  for (const model::TSoilElem* element : soilElements)
    if (element != nullptr) FSoilIds.push_back(element->GlobalID());
  if (tableType != nullptr) SetTableType(*tableType);
}

model::TStructureTypeSet TTableDataModel::GetStructureTypes() const { return model::TStructureTypeSet{model::fsSoil}; }

// Covers the four soil point kinds. Any other kind raises an exception with its number, so a
// report for structures cannot quietly open as a soil table.
model::TTableDataType TTableDataModel::GetDisplayTypeForPointKind(model::TNSPMPType pointKind) const {
  switch (pointKind) {
    case model::nspmpNode: return model::tdElementNodes;
    case model::nspmpStressPoint: return model::tdElementStressPoints;
    case model::nspmpSoilElement: return model::tdSoilElements;
    case model::nspmpSoilMaterialPoint: return model::tdSoilMaterialPoints;
    default: throw runtime::ERuntimeError(runtime::FormatDot("Unexpected type: %d", {static_cast<int>(pointKind)}));
  }
}

// Rebuilds the element list from the ids. Ids that are unknown or belong to inactive elements are
// passed over but stay in FSoilIds, so such an element returns once it is active again. The
// previous list is destroyed, and pointers to it must not be used afterwards.
void TTableDataModel::RefreshSoilElements() {
  FSoilElements = std::make_unique<model::TSoilElemList>(false);
  if (FDataModel == nullptr) return;
  for (model::TSoilElem::TGlobalID id : FSoilIds)
    if (model::TSoilElem* element = FDataModel->SoilElementList().Get(id))
      if (element->IsActive()) FSoilElements->Add(element);
}

// Selects a constructor, prepares it, fills the manager and hands the constructor to the caller,
// who must keep it while the columns read its rows. For a display type that is not a soil table
// the manager is just reset and the result is null, so callers have to test it.
std::unique_ptr<TTableConstructorReport> TTableDataModel::Build(TTableManager& manager,
                                                                const TTableProgress& progress) {
  RefreshSoilElements();
  std::unique_ptr<TTableConstructorReportSoilElement> constructor;
  switch (DisplayType()) {
    case model::tdElementNodes: {
      auto nodes = std::make_unique<TTableConstructorReportSoilNodes>(FProject);
      // Done while the pointer still has the node constructor's type, and before Construct, since
      // the adaptors take over the setting when the columns are created.
      nodes->SetSmoothed(Smoothed());
      constructor = std::move(nodes);
      break;
    }
    case model::tdElementStressPoints:
      constructor = std::make_unique<TTableConstructorReportSoilStressPoints>(FProject);
      break;
    case model::tdSoilElements:
      constructor = std::make_unique<TTableConstructorReportSoilWholeElements>(FProject);
      break;
    case model::tdSoilMaterialPoints:
      constructor = std::make_unique<TTableConstructorReportSoilMaterialPoints>(FProject);
      break;
    case model::tdStructureMaterialPoints:
      throw runtime::ERuntimeError("Not yet implemented: Structure material points");
    default: manager.Reset(); return nullptr;
  }
  PrepareFill(manager, *constructor, progress);
  constructor->Construct(manager, FSoilElements.get(), nullptr);
  FinishFill(manager, CaptionOf({}));
  return constructor;
}

// Estimates the rows from the model's figures per element instead of performing a fill: 100 active
// elements with 12 stress points each give 1200. Material points are counted per element during a
// real fill, so for them the result can differ from the actual number of rows.
int TTableDataModel::GetRowHint() {
  RefreshSoilElements();
  const int elements = FSoilElements->Count();
  const model::TGenInfo& genInfo = FDataModel->GenInfo();
  switch (DisplayType()) {
    case model::tdElementNodes: return elements * genInfo.NrNodesPerElement;
    case model::tdElementStressPoints: return elements * genInfo.NrStressPointsPerElement;
    case model::tdSoilMaterialPoints: return elements * genInfo.NrMaterialPointsPerElement;
    case model::tdStructureMaterialPoints:
      throw runtime::ERuntimeError("Not yet implemented: Structure material points");
    default: return elements;
  }
}

void TTableDataModel::SaveToXML(pugi::xml_node root) const {
  root.append_child("TableType").text().set(TableType().ID());
  root.append_child("DisplayType").text().set(static_cast<int>(DisplayType()));
  pugi::xml_node elements = root.append_child("SoilElements");
  // Writes the complete selection, including elements that are inactive now. Ids are stored
  // one-based, and LoadFromXML has to read them the same way: zero-based index 0 is written as 1.
  for (model::TSoilElem::TGlobalID id : FSoilIds) elements.append_child("SoilId").text().set(id.AsOneBasedIndex());
}

// Restores the report first and the display type second, because setting the report also sets its
// default display type and would overwrite the stored one. An absent TableType node leaves the
// report unchanged, while an unknown report id raises.
void TTableDataModel::LoadFromXML(const pugi::xml_node& root) {
  if (const pugi::xml_node type = root.child("TableType")) {
    const reports::TReportInformation* report = FindReportByID(type.text().as_int());
    if (report == nullptr) throw runtime::ERuntimeError("Unable to find TableType");
    SetTableType(*report);
  }
  if (const pugi::xml_node display = root.child("DisplayType"))
    SetDisplayType(static_cast<model::TTableDataType>(display.text().as_int()));
  // Replaces the earlier selection instead of adding to it. A missing SoilElements node yields no
  // children in pugixml, which leaves the selection empty.
  FSoilIds.clear();
  for (const pugi::xml_node id : root.child("SoilElements").children("SoilId"))
    FSoilIds.push_back(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(id.text().as_int()));
}

std::unique_ptr<visualization::TVisualizationDataBase> TTableDataModel::Clone() const {
  // Cloning is const, yet the element list must be brought up to date first, hence the const_cast.
  // The copy receives the elements that exist and are active at this moment.
  const_cast<TTableDataModel*>(this)->RefreshSoilElements();
  std::vector<const model::TSoilElem*> elements;
  for (int i = 0; i < FSoilElements->Count(); ++i) elements.push_back(FSoilElements->Items(i));
  auto clone = std::make_unique<TTableDataModel>(FProject, &TableType(), elements);
  clone->SetElementType(ElementType());
  clone->SetStateParameterIndex(StateParameterIndex());
  clone->SetSmoothed(Smoothed());
  // Has to follow the construction of the clone, because passing the report there sets the default
  // display type, which may differ from the one chosen here.
  clone->SetDisplayType(DisplayType());
  return clone;
}

}  // namespace vrk::tables
