/*
 * Builds result tables for structural elements, with rows per element, per node or per stress
 * point. Build resolves stored indices to structures, picks the constructor that matches the
 * display type and lets it create columns and then rows. Row objects hold the structure and answer
 * for its names and numbers; in the node and stress point tables the adaptors turn a row into a
 * result value, while the element table stores its values in the columns during the fill. Fixed
 * columns precede the result columns, and FContourTypeList follows the order of the latter.
 */
#include "tables/results/structure_tables.h"

#include <algorithm>
#include <limits>

#include "materials/base/material.h"
#include "materials/base/material_queries.h"
#include "model/definitions/contour_type_classes.h"
#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "model/definitions/model_components.h"
#include "model/entities/entity.h"
#include "model/entities/entity_model.h"
#include "model/entities/entity_registry.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"
#include "reports/rich_text_conversions.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/text_utils.h"
#include "tables/engine/table_filters.h"
#include "tables/table_project.h"
#include "tables/table_texts.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_sources.h"

namespace vrk::tables {

namespace {

// The number is looked up together with the structure type, because a material number alone does
// not tell which kind of material is meant. Callers must expect null, both without a data model
// and for a number that yields no material.
const materials::TVrkMaterial* StructureMaterialOf(const results::TDataModel* dataModel,
                                                   const model::TStructure& structure) {
  if (dataModel == nullptr) return nullptr;
  return materials::GetStructureMaterialByNumber(dataModel->MaterialList(), structure.StructureType(),
                                                 structure.MaterialID());
}

}  // namespace

// ---- row objects ----

std::string TElementColumnDataStructureElementBase::AsWideString() const {
  // The text depends on the row's position within its group: 0 gives the parent's description, 1
  // the element and 2 the material. Further rows stay blank, so the description reads as a short
  // block beside the values.
  if (FStructure == nullptr) return {};
  switch (LocalRowIndex()) {
    case 0: {
      if (FModel == nullptr) return {};
      try {
        const model::TEntity* entity = FModel->EntityRegistry().GetInternalEntity(*FStructure);
        // An entity without a parent has no description to show and leaves the line blank.
        if (entity == nullptr || entity->ParentsCount() == 0) return {};
        // The description is plain text, so it is escaped to keep characters in it from being read
        // as sub- or superscript markup.
        return reports::EscapeSubSuperscriptMarkup(entity->GetParent(0)->GetDescription());
      } catch (const std::exception&) {
        // A structure the entity model does not know has no geometry line.
        return {};
      }
    }
    // Chain 3 with element 12 reads "Element 3-12", followed by the caption of the structure type
    // in brackets.
    case 1:
      return runtime::Format(Tr("Element %d-%d (%s)"), {FStructure->ChainNo(), FStructure->ID(),
                                                        model::StructureTypeCaptions()[FStructure->StructureType()]});
    case 2: {
      if (const materials::TVrkMaterial* material = StructureMaterialOf(FDataModel, *FStructure))
        return reports::EscapeSubSuperscriptMarkup(runtime::Format("(%s)", {material->GetIdentification()}));
      // Without a material the number still identifies the set: material 5 reads "(Mat. Set: 5)".
      return runtime::Format(Tr("(Mat. Set: %d)"), {FStructure->MaterialID()});
    }
    default: return {};
  }
}

std::int32_t TElementColumnDataStructureElementBase::Color() const { return plot::clBtnFace; }

// Local enumeration counts from 1, so 1 reads the node at index 0. An unset enumeration of 0 gives
// index -1, and on a structure with 6 nodes a 7 gives index 6; both return 0, as does a missing
// node.
std::int32_t TElementColumnDataStructureElementBase::Number() const {
  if (FStructure == nullptr) return 0;
  const int index = LocalEnumeration() - 1;
  if (index < 0 || index >= FStructure->NodeCount()) return 0;
  const model::TNode* node = FStructure->Nodes()[static_cast<std::size_t>(index)];
  return node != nullptr ? node->ID() : 0;
}

// Starts from the same node as Number() and crosses to its counterpart on the other side. Two rows
// with equal local enumeration therefore give the same pair of numbers, whichever side each row
// stands for.
std::int32_t TElementColumnDataStructureElementBase::WallNumber() const {
  if (FStructure == nullptr) return 0;
  const int index = LocalEnumeration() - 1;
  if (index < 0 || index >= FStructure->NodeCount()) return 0;
  const model::TNode* other = FStructure->GetNodeOtherSide(FStructure->Nodes()[static_cast<std::size_t>(index)]);
  return other != nullptr ? other->ID() : 0;
}

// Structures have no cluster of their own, so the chain number takes its place.
std::int32_t TElementColumnDataStructureElementBase::ClusterNumber() const {
  return FStructure != nullptr ? FStructure->ChainNo() : 0;
}

std::int32_t TElementColumnDataStructureElementBase::ElementID() const {
  return FStructure != nullptr ? FStructure->ID() : 0;
}

std::int32_t TElementColumnDataStructureElementBase::MatNumber() const {
  return FStructure != nullptr ? FStructure->MaterialID() : 0;
}

// Orders by structure type, then chain, then element number: element 9 of chain 2 comes before
// element 1 of chain 3. Rows of another class or without a structure compare as equal.
int TElementColumnDataStructureElementBase::CompareTo(const TElementColumnData& other) const {
  const auto* structure = dynamic_cast<const TElementColumnDataStructureElementBase*>(&other);
  if (FStructure == nullptr || structure == nullptr || structure->FStructure == nullptr) return 0;
  const model::TStructure& a = *FStructure;
  const model::TStructure& b = *structure->FStructure;
  if (a.StructureType() != b.StructureType()) return a.StructureType() < b.StructureType() ? -1 : 1;
  if (a.ChainNo() != b.ChainNo()) return a.ChainNo() < b.ChainNo() ? -1 : 1;
  // Comparing instead of subtracting cannot overflow: 5 against 7 gives 0 - 1 = -1.
  return (a.ID() > b.ID()) - (a.ID() < b.ID());
}

std::string TElementColumnDataStructureElement::AsWideString() const {
  // Adds the element number to the base text, so elements that share a parent description can be
  // told apart. AddStructureRows creates these rows from a reference, so a structure is present.
  return runtime::Format(Tr("%s (El. %d)"), {TElementColumnDataStructureElementBase::AsWideString(), FStructure->ID()});
}

// ---- adaptors ----

double TColumnDataAdaptorReportStructureNode::DataValue(const TElementColumnData& row) const {
  // The cast is unchecked and relies on the pairing in the nodes constructor, where
  // MakeDataAdaptor supplies this adaptor and AddStructureRows adds rows of this type.
  const auto& node = static_cast<const TElementColumnDataStructureElementNode&>(row);
  model::TStructure* structure = node.Structure();
  // A disabled structure can still be listed, depending on FShowDisabledStructures. Its cells then
  // read as not a number.
  if (structure == nullptr || !structure->Enabled() || DataModel()->DoSkipResultDisplay(ContourType(), *structure))
    return std::numeric_limits<double>::quiet_NaN();
  // A cell is read while painting and sorting: a quantity the store cannot
  // give at this node reads as not a number rather than failing the paint.
  return DataModel()->GetStructureNodeContourTypeData(ContourType(), structure, node.Node(), SmoothingType(), true);
}

double TColumnDataAdaptorReportStructureStressPoint::DataValue(const TElementColumnData& row) const {
  // As with the nodes, the unchecked cast holds because the stress point constructor creates both
  // this adaptor and its rows.
  const auto& point = static_cast<const TElementColumnDataStructureElementStressPoint&>(row);
  if (point.Structure() == nullptr || point.StressPoint() == nullptr) return std::numeric_limits<double>::quiet_NaN();
  return DataModel()->GetStructureStressPointContourTypeData(ContourType(), point.Structure(), point.StressPoint());
}

std::string TColumnDataAdaptorReportStructureStressPoint::DataText(const TElementColumnData& row) const {
  // Only plastic point quantities have a text. For others the empty string is returned and the
  // number comes from DataValue.
  if (!model::IsPlasticPointContourType(ContourType())) return {};
  const auto& point = static_cast<const TElementColumnDataStructureElementStressPoint&>(row);
  return DataModel()->GetStructureStressPointContourTypeText(ContourType(), point.Structure(), point.StressPoint());
}

// ---- constructors ----

model::TStructure* TTableConstructorReportStructure::FirstStructure() const {
  // The first structure stands for the whole list wherever a structure type is needed, namely for
  // the wall node column and the material filter. Null means that the list is absent or empty, or
  // that its first entry is null.
  return FStructuralElements != nullptr && !FStructuralElements->empty() ? FStructuralElements->front() : nullptr;
}

// Walks the structures in list order and leaves the rows of each to the AddStructureRows of the
// concrete table.
void TTableConstructorReportStructure::FillRows() {
  if (FStructuralElements == nullptr) return;
  for (model::TStructure* structure : *FStructuralElements)
    if (structure != nullptr) AddStructureRows(*structure);
}

// Gives the material column its filter once the columns exist. The choices are the materials of
// the first structure's type, not just those that occur in the rows.
void TTableConstructorReportStructure::AfterFill() {
  const model::TStructure* first = FirstStructure();
  for (int c = 0; c < FTableManager->ColumnList().Count(); ++c) {
    TColumn* column = FTableManager->ColumnList().Items(c);
    const auto* adaptor = dynamic_cast<const TColumnDataAdaptorReport*>(column->ColumnDataAdaptor());
    // Columns with another kind of adaptor, or none, give null in the cast and are passed over.
    if (adaptor == nullptr || adaptor->ReportNodePropIndex() != rpiNodeMatDescription) continue;
    auto filter = std::make_unique<TEnumColumnFilter>(column);
    if (first != nullptr && FDataModel != nullptr) {
      const materials::TVrkMaterialList& list = FDataModel->MaterialList();
      const int count = materials::CountStructureMaterials(list, first->StructureType());
      // Material numbers start at 1, and a number without a material is left out while the others
      // keep theirs: with 3 materials and no number 2, the choices are 1 and 3.
      for (int k = 1; k <= count; ++k)
        if (const materials::TVrkMaterial* material =
                materials::GetStructureMaterialByNumber(list, first->StructureType(), k))
          filter->AddValue(k, material->GetIdentification());
    }
    // The filter is attached even without choices, as happens when there is no first structure.
    column->SetFilter(std::move(filter));
  }
}

void TTableConstructorReportStructure::AddStructuralElementColumn() {
  auto column = std::make_unique<TReferrerColumn>(
      std::make_unique<TStructureElementColumnFormatter>(), std::make_unique<TElementColumnUserInterface>(),
      std::make_unique<TColumnDataAdaptorReport>(rpiNodeDescription, FDataModel), Rows());
  column->SetHeader(Tr("Structural element"));
  column->SearchData().SearchDataType = sdtInteger;
  column->SearchData().SearchText = Tr("Structural element to find");
  column->SearchData().Caption = Tr("Find structural element");
  // The local pointer is empty after the move, so everything that follows goes through the pointer
  // AddColumn returns. The filter refers to its column and therefore can only be made now.
  TColumn* added = AddColumn(std::move(column));
  added->SetFilter(std::make_unique<TIntegerColumnFilter>(added));
  FTableManager->SetDefaultSearchColumn(added);
}

void TTableConstructorReportStructure::AddMaterialColumn() {
  auto column = std::make_unique<TReferrerColumn>(
      std::make_unique<TStructureElementColumnFormatter>(), std::make_unique<TElementColumnUserInterface>(),
      std::make_unique<TColumnDataAdaptorReport>(rpiNodeMatDescription, FDataModel), Rows());
  column->SetHeader(Tr("Material"));
  // The column takes no width, but it stays in the column list, where AfterFill finds it by its
  // property index and attaches the material filter.
  column->SetWidth(0);
  AddColumn(std::move(column));
}

void TTableConstructorReportStructure::AddNumberColumn() {
  auto column = std::make_unique<TReferrerColumn>(
      std::make_unique<TStructureElementColumnFormatter>(), std::make_unique<TFixedColumnUserInterface>(),
      std::make_unique<TColumnDataAdaptorReport>(rpiNodeNumber, FDataModel), Rows());
  // The header comes from the concrete table, because the number means something different in
  // each.
  column->SetHeader(GetNumberColumnHeader());
  column->SearchData().SearchDataType = sdtInteger;
  TColumn* added = AddColumn(std::move(column));
  added->SetFilter(std::make_unique<TIntegerColumnFilter>(added));
}

// Shows the number of the node on the other side, so it is added only for interfaces. It counts as
// a fixed column, and CreateColumns raises its count accordingly.
void TTableConstructorReportStructure::AddWallNodeColumn() {
  auto column = std::make_unique<TReferrerColumn>(
      std::make_unique<TStructureElementColumnFormatter>(), std::make_unique<TFixedColumnUserInterface>(),
      std::make_unique<TColumnDataAdaptorReport>(rpiWallNodeNumber, FDataModel), Rows());
  column->SetHeader(Tr("Wall node"));
  column->SearchData().SearchDataType = sdtInteger;
  TColumn* added = AddColumn(std::move(column));
  added->SetFilter(std::make_unique<TIntegerColumnFilter>(added));
}

void TTableConstructorReportStructure::AddReferrerResultColumns(model::TContourType contourType) {
  // A refused quantity gets neither a column nor an entry in FContourTypeList, which keeps the two
  // in step.
  if (!IsAdmitted(contourType)) return;
  // The concrete table chooses the adaptor and thereby where the values come from. The adaptor
  // must know its quantity before it is moved into the column.
  std::unique_ptr<TColumnDataAdaptorReport> adaptor = MakeDataAdaptor();
  adaptor->SetContourType(contourType);
  adaptor->SetStateParameterIndex(0);
  auto column =
      std::make_unique<TReferrerColumn>(std::make_unique<TGroupedColumnFormatter>(),
                                        std::make_unique<TDefaultColumnUserInterface>(), std::move(adaptor), Rows());
  column->SetHeader(model::ContourTypeColumnHeaders()[contourType]);
  const std::string unit = FDataModel->GetUnit(contourType);
  // A unit of exactly one space is kept, since trimming would turn it into an empty string. Other
  // units lose the spaces around them, so " kN " becomes "kN".
  column->SetDataUnit(unit == " " ? unit : runtime::Trimmed(unit));
  // Plastic point cells show text, so a numeric search would not suit them.
  if (model::IsPlasticPointContourType(contourType)) column->SearchData().SearchDataType = sdtString;
  TColumn* added = AddColumn(std::move(column));
  // The filter by kind of plastic point is attached only in the stress point table.
  if (contourType == model::ctPlasticPoint && FTableDataType == model::tdStructureStressPoints)
    added->SetFilter(MakePlasticPointFilter(added));
  // Appended after the column, so the order of the list is the order of the result columns.
  FContourTypeList.push_back(contourType);
}

void TTableConstructorReportStructure::AddAllResultColumns() {
  const model::TContourTypeArray contourTypes = ReportInformation().GetContourTypes();
  // A report that names no quantities still gets one result column, the one for ctUtot.
  if (contourTypes.empty()) {
    AddResultColumns(model::ctUtot);
    return;
  }
  for (model::TContourType contourType : contourTypes) AddResultColumns(contourType);
}

// Elements

TTableConstructorReportStructureElement::TTableConstructorReportStructureElement(ITableProject& project)
    : TTableConstructorReportStructure(project) {
  FTableDataType = model::tdStructureElements;
}

std::string TTableConstructorReportStructureElement::GetNumberColumnHeader() const { return Tr("Structure"); }

void TTableConstructorReportStructureElement::CreateColumns() {
  // Must equal the number of columns added before the results, because AddStructureRows uses it as
  // the offset of the first result column. With 2, the quantity at position 1 is in column 3.
  FNrFixedColums = 2;
  AddStructuralElementColumn();
  AddMaterialColumn();
  AddAllResultColumns();
}

void TTableConstructorReportStructureElement::AddStructureRows(model::TStructure& structure) {
  // A quantity the data model cannot give for a whole structure (a
  // coordinate, say) would fail the fill: it loses its column instead.
  DropFailingQuantities(FNrFixedColums, [&](model::TContourType contourType) {
    // The calls are made only to see whether they fail, and their results are discarded. Text
    // quantities are probed through the text call, the same choice as in the fill below.
    if (model::IsPlasticPointContourType(contourType))
      FDataModel->GetStructureContourTypeText(contourType, &structure);
    else
      FDataModel->GetStructureContourTypeData(contourType, &structure);
  });
  AddRow(std::make_unique<TElementColumnDataStructureElement>(FDataModel, FProject.EntityModel(), &structure));
  // Each result column receives one entry per structure, in the order of the rows. Leaving one out
  // would shift the later values of that column against their rows.
  for (std::size_t i = 0; i < FContourTypeList.size(); ++i) {
    const model::TContourType contourType = FContourTypeList[i];
    TColumn* column = FTableManager->ColumnList().Items(static_cast<int>(i) + FNrFixedColums);
    // The class of the column decides between number and text; a column of neither class receives
    // nothing here.
    if (auto* numbers = dynamic_cast<TDoubleContainerColumn*>(column))
      numbers->Add(FDataModel->GetStructureContourTypeData(contourType, &structure));
    else if (auto* texts = dynamic_cast<TStringContainerColumn*>(column))
      texts->Add(FDataModel->GetStructureContourTypeText(contourType, &structure));
  }
}

// Nodes

TTableConstructorReportStructureNodes::TTableConstructorReportStructureNodes(ITableProject& project)
    : TTableConstructorReportStructure(project) {
  FTableDataType = model::tdStructureNodes;
}

std::string TTableConstructorReportStructureNodes::GetNumberColumnHeader() const { return Tr("Node"); }

std::unique_ptr<TColumnDataAdaptorReport> TTableConstructorReportStructureNodes::MakeDataAdaptor() const {
  auto adaptor = std::make_unique<TColumnDataAdaptorReportStructureNode>(rpiData, FDataModel);
  // The adaptor is given the smoothing type when it is made, so FSmoothingType has to be set
  // before Construct creates the columns.
  adaptor->SetSmoothingType(FSmoothingType);
  return adaptor;
}

void TTableConstructorReportStructureNodes::CreateColumns() {
  // Four fixed columns: element, material, node number and local number.
  FNrFixedColums = 4;
  AddStructuralElementColumn();
  AddMaterialColumn();
  AddNumberColumn();
  const model::TStructure* first = FirstStructure();
  // The first structure decides for the whole table. The wall node column goes before the local
  // number and raises the fixed count from 4 to 5.
  if (first != nullptr && first->StructureType() == model::fsInterface) {
    AddWallNodeColumn();
    FNrFixedColums = 5;
  }
  AddLocalNumberColumn();
  AddAllResultColumns();
}

void TTableConstructorReportStructureNodes::AddStructureRows(model::TStructure& structure) {
  // Interfaces move separately on their two sides, so motion quantities need a row for either
  // side. The last quantity in the list decides; an empty list has to be ruled out first because
  // back() requires an element.
  const bool accent = structure.StructureType() == model::fsInterface && !FContourTypeList.empty() &&
                      model::IsNodeMotionContourType(FContourTypeList.back());
  const int count = structure.NodeCount();
  // The first block has a row for each node of the structure itself. In a table with two sides
  // these rows are tagged with the node number column.
  for (int i = 0; i < count; ++i) {
    auto row = std::make_unique<TElementColumnDataStructureElementNode>(FDataModel, FProject.EntityModel(), &structure,
                                                                        structure.Nodes()[static_cast<std::size_t>(i)],
                                                                        accent ? rpiNodeNumber : rpiNone);
    row->SetLocalEnumeration(i + 1);
    AddRow(std::move(row));
  }
  if (!accent) return;
  // The second block repeats the local numbers with the nodes of the other side. An interface with
  // 6 nodes gets 12 rows, numbered 1 to 6 twice, and the tag now names the wall node column, which
  // tells the two sets apart.
  for (int i = 0; i < count; ++i) {
    auto row = std::make_unique<TElementColumnDataStructureElementNode>(FDataModel, FProject.EntityModel(), &structure,
                                                                        structure.GetNodesW(i), rpiWallNodeNumber);
    row->SetLocalEnumeration(i + 1);
    AddRow(std::move(row));
  }
}

// Stress points

TTableConstructorReportStructureStressPoints::TTableConstructorReportStructureStressPoints(ITableProject& project)
    : TTableConstructorReportStructure(project) {
  FTableDataType = model::tdStructureStressPoints;
}

std::string TTableConstructorReportStructureStressPoints::GetNumberColumnHeader() const { return Tr("Stress point"); }

std::unique_ptr<TColumnDataAdaptorReport> TTableConstructorReportStructureStressPoints::MakeDataAdaptor() const {
  return std::make_unique<TColumnDataAdaptorReportStructureStressPoint>(rpiData, FDataModel);
}

void TTableConstructorReportStructureStressPoints::CreateColumns() {
  // Three fixed columns: element, material and local number.
  FNrFixedColums = 3;
  AddStructuralElementColumn();
  AddMaterialColumn();
  AddLocalNumberColumn();
  AddAllResultColumns();
}

void TTableConstructorReportStructureStressPoints::AddStructureRows(model::TStructure& structure) {
  for (int k = 0; k < structure.NrStressPoints(); ++k) {
    auto row = std::make_unique<TElementColumnDataStructureElementStressPoint>(
        FDataModel, FProject.EntityModel(), &structure, structure.GetStressPoints(k));
    // Stress points are stored from 0 but numbered from 1 in the table.
    row->SetLocalEnumeration(k + 1);
    AddRow(std::move(row));
  }
}

// ---- table data ----

TTableDataStructures::TTableDataStructures(ITableProject& project) : TTableDataBase(project) {
  // No structure kinds are set at this point, so UpdateElementType falls back to beams until
  // LoadFromXML supplies some.
  SetDisplayType(model::tdStructureNodes);
  UpdateElementType();
}

TTableDataStructures::TTableDataStructures(ITableProject& project, const reports::TReportInformation* tableType,
                                           model::TModelComponentSet structureTypes,
                                           const std::vector<std::int32_t>* structureIndices,
                                           const TTableDataStructuresOptions& options)
    : TTableDataBase(project), FStructureTypes(structureTypes) {
  // A given list is taken as it is, even when empty. Only a null pointer starts the search for
  // indices: first the current selection, then, if that yields nothing, every structure of the
  // wanted types.
  if (structureIndices != nullptr) {
    FStructureIndices = *structureIndices;
  } else {
    if (visualization::IVisualizationProject* visualization = project.VisualizationProject())
      if (const visualization::TSelectionManager* selection = visualization->SelectionManager())
        for (int i = 0; i < selection->GetElementCount(); ++i)
          FStructureIndices.push_back(selection->GetElementWithIndex(i).Elem());
    if (FStructureIndices.empty() && FDataModel != nullptr) {
      const model::TStructureTypeSet types = GetStructureTypes();
      // The global ID is stored as the index, and RebuildStructureList later uses it as a position
      // in this same list, so the two must agree.
      for (const model::TStructure* structure : FDataModel->StructureList())
        if (structure != nullptr && types.Contains(structure->StructureType()))
          FStructureIndices.push_back(structure->GlobalID());
    }
  }
  SetDisplayType(model::tdStructureNodes);
  UpdateElementType();
  if (tableType != nullptr) SetTableType(*tableType);
  // Disabled structures keep their rows in a table created this way, and the node adaptor leaves
  // their values as not a number.
  FShowDisabledStructures = true;
  FIgnoreDiscontinuities = options.IgnoreDiscontinuities;
  SetSmoothed(options.UseSmoothing);
}

// The element type is the kind with the lowest number in the set: with kinds 3 and 7 it is 3. An
// empty set gives beams. This has to run again whenever FStructureTypes changes.
void TTableDataStructures::UpdateElementType() {
  model::TModelComponentType lowest = model::esBeam;
  for (int c = 0; c < model::kModelComponentTypeCount; ++c)
    if (FStructureTypes.Contains(static_cast<model::TModelComponentType>(c))) {
      lowest = static_cast<model::TModelComponentType>(c);
      break;
    }
  SetElementType(lowest);
}

// The same component kinds can stand for different structure types in 2D and 3D, so the project's
// dimension takes part in the conversion.
model::TStructureTypeSet TTableDataStructures::GetStructureTypes() const {
  return model::ComponentsToStructureTypes(FProject.Is3D(), FStructureTypes);
}

// This table lists structures only, so general nodes and stress points lead to the same displays
// as those of structures. A kind outside the list raises an error instead of choosing a display
// silently.
model::TTableDataType TTableDataStructures::GetDisplayTypeForPointKind(model::TNSPMPType pointKind) const {
  switch (pointKind) {
    case model::nspmpNode:
    case model::nspmpStructureNode: return model::tdStructureNodes;
    case model::nspmpStressPoint:
    case model::nspmpStructureStressPoint: return model::tdStructureStressPoints;
    case model::nspmpStructureElement: return model::tdStructureElements;
    case model::nspmpSoilMaterialPoint: return model::tdSoilMaterialPoints;
    case model::nspmpStructureMaterialPoint: return model::tdStructureMaterialPoints;
    default: throw runtime::ERuntimeError(runtime::FormatDot("Unexpected type: %d", {static_cast<int>(pointKind)}));
  }
}

// Turns the stored indices into pointers anew for each Build, so pointers from an earlier fill are
// not reused. The order follows the indices, and an index stored twice gives two entries. Without
// a data model the list stays empty.
void TTableDataStructures::RebuildStructureList() {
  FStructureList.clear();
  if (FDataModel == nullptr) return;
  const model::TStructureList& structures = FDataModel->StructureList();
  for (std::int32_t index : FStructureIndices) {
    // A stored index may be anything: only indices of the list are used.
    if (index < 0 || index >= structures.Count()) continue;
    model::TStructure* structure = structures.Items(index);
    if (structure != nullptr && (FShowDisabledStructures || structure->Enabled())) FStructureList.push_back(structure);
  }
}

// The captions follow the numbering of the kinds, not the order in which they were chosen. An
// empty set gives an empty string.
std::string TTableDataStructures::StructureKinds() const {
  std::string kinds;
  for (int c = 0; c < model::kModelComponentTypeCount; ++c) {
    if (!FStructureTypes.Contains(static_cast<model::TModelComponentType>(c))) continue;
    if (!kinds.empty()) kinds += ", ";
    kinds += model::ModelComponentCaptions()[c];
  }
  return kinds;
}

std::unique_ptr<TTableConstructorReport> TTableDataStructures::Build(TTableManager& manager,
                                                                     const TTableProgress& progress) {
  // The list must be current before Construct receives its address, since the columns already
  // depend on its first structure.
  RebuildStructureList();
  std::unique_ptr<TTableConstructorReportStructure> constructor;
  switch (DisplayType()) {
    case model::tdStructureNodes: {
      auto nodes = std::make_unique<TTableConstructorReportStructureNodes>(FProject);
      // Set while the concrete type is still known, and before Construct, because the value
      // adaptors take the smoothing type when the columns are created.
      nodes->SetSmoothingType(results::SmoothingTypeFromFlags(Smoothed(), FIgnoreDiscontinuities));
      constructor = std::move(nodes);
      break;
    }
    case model::tdStructureStressPoints:
      constructor = std::make_unique<TTableConstructorReportStructureStressPoints>(FProject);
      break;
    case model::tdStructureElements:
      constructor = std::make_unique<TTableConstructorReportStructureElement>(FProject);
      break;
    case model::tdStructureMaterialPoints:
      // Both errors are thrown before PrepareFill, so this function has not yet touched the
      // manager when a display type is refused.
      throw runtime::ERuntimeError("Not yet implemented: Structure material points");
    default: throw runtime::ERuntimeError("Unexpected display type");
  }
  PrepareFill(manager, *constructor, progress);
  constructor->Construct(manager, nullptr, &FStructureList);
  FinishFill(manager, CaptionOf({StructureKinds()}));
  return constructor;
}

void TTableDataStructures::SaveToXML(pugi::xml_node root) const {
  // Kinds and indices share one parent element: a kind is an empty child named by its identifier,
  // while an index is a StrId child with the number as its text.
  pugi::xml_node structures = root.append_child("Structures");
  for (int c = 0; c < model::kModelComponentTypeCount; ++c)
    if (FStructureTypes.Contains(static_cast<model::TModelComponentType>(c)))
      structures.append_child(model::ModelComponentIdentifiers()[c].c_str());
  for (std::int32_t index : FStructureIndices) structures.append_child("StrId").text().set(index);
  root.append_child("TableType").text().set(TableType().ID());
  root.append_child("DisplayType").text().set(static_cast<int>(DisplayType()));
}

void TTableDataStructures::LoadFromXML(const pugi::xml_node& root) {
  if (const pugi::xml_node type = root.child("TableType")) {
    const reports::TReportInformation* report = FindReportByID(type.text().as_int());
    if (report == nullptr) throw runtime::ERuntimeError("Unable to find TableType");
    SetTableType(*report);
  }
  // The kinds may also come as a bit set in one number, of which the lower 32 bits are used:
  // 0x100000005 gives 5. SaveToXML does not write this form, and a Structures element read
  // afterwards replaces it.
  if (const pugi::xml_node bits = root.child("StructureTypes"))
    FStructureTypes = model::TModelComponentSet::FromBits(bits.text().as_ullong() & 0xFFFFFFFFull);
  const pugi::xml_node structures = root.child("Structures");
  if (structures) {
    // Cleared only when the element is present, so that without it the kinds read from the bits,
    // or those already set, remain.
    FStructureTypes = {};
    for (const pugi::xml_node child : structures.children()) {
      const std::string name = child.name();
      // Children that match no identifier are ignored. Empty identifiers are skipped because
      // pugixml gives nodes without a name, such as text, an empty name that would otherwise
      // match.
      for (int c = 0; c < model::kModelComponentTypeCount; ++c)
        if (!model::ModelComponentIdentifiers()[c].empty() && model::ModelComponentIdentifiers()[c] == name)
          FStructureTypes.Include(static_cast<model::TModelComponentType>(c));
    }
  }
  // Runs after both forms have been read, since either can change the kinds.
  UpdateElementType();
  FStructureIndices.clear();
  // Without a Structures element the node is null and has no children in pugixml, so the index
  // list stays empty.
  for (const pugi::xml_node id : structures.children("StrId")) FStructureIndices.push_back(id.text().as_int());
}

std::unique_ptr<visualization::TVisualizationDataBase> TTableDataStructures::Clone() const {
  // Passing the address of the indices makes the constructor take them unchanged. An empty list
  // therefore stays empty in the clone and is not filled from the selection.
  auto clone = std::make_unique<TTableDataStructures>(FProject, &TableType(), FStructureTypes, &FStructureIndices);
  // The constructor has derived an element type and set the default display and smoothing, so the
  // current settings must be applied after it.
  clone->SetElementType(ElementType());
  clone->SetStateParameterIndex(StateParameterIndex());
  clone->SetSmoothed(Smoothed());
  clone->SetIgnoreDiscontinuities(FIgnoreDiscontinuities);
  clone->SetDisplayType(DisplayType());
  return clone;
}

}  // namespace vrk::tables
