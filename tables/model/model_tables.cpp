/*
 * Fills the model tables for structure activity per phase, input nodes, node fixities, cluster
 * volumes, deconfinement and rigid-body results. A table class makes its sub-tables and columns
 * first and its rows last; a column's adaptor is made for one property and turns a row pointer
 * into a number, text or unit. Rows travel as untyped pointers, so the row type a table adds must
 * be the one its adaptor casts to. Rows point to structures, nodes and clusters of the data model,
 * which must outlive the table. Absent phase results or an absent entity model lead to fewer
 * columns, empty names or no rows.
 */
#include "tables/model/model_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "files/project/phase_results.h"
#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "model/entities/entity.h"
#include "model/entities/entity_model.h"
#include "model/entities/entity_registry.h"
#include "model/entities/json_entities.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/gen_info.h"
#include "model/structures/rigid_body.h"
#include "model/structures/structure.h"
#include "reports/rich_text_conversions.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "tables/table_project.h"
#include "tables/table_texts.h"

namespace vrk::tables {

namespace {

// Stands for "no value" in the floating-point adaptors, as 0 would look like a real coordinate or
// volume.
constexpr double kNaNValue = std::numeric_limits<double>::quiet_NaN();

// An unchecked cast: T must be exactly the type the table passed to AddOwnedRow or AddRow, or the
// memory is read as something else.
template <typename T>
const T* ItemOf(TColumnItem item) {
  return static_cast<const T*>(item);
}

// "fixed" marks the columns that identify a row (ID, index, name); pass the same flag to
// InterfaceFor so that both parts of a column agree.
std::unique_ptr<TColumnFormatter> FormatterFor(bool fixed) {
  if (fixed) return std::make_unique<TFixedColumnFormatter>();
  return std::make_unique<TDefaultColumnFormatter>();
}

std::unique_ptr<TColumnUserInterface> InterfaceFor(bool fixed) {
  if (fixed) return std::make_unique<TFixedColumnUserInterface>();
  return std::make_unique<TDefaultColumnUserInterface>();
}

// Axis 0 is X and 1 is Y; any other value gives Z, so callers must pass 0 to 2.
double CoordinateOf(const geometry::TVrkPointRec& p, int axis) { return axis == 0 ? p.X : axis == 1 ? p.Y : p.Z; }

}  // namespace

// ---- active structures ----

double TColumnDataAdaptorActiveStructures::AsDouble(TColumnItem item) const {
  if (item == nullptr) return kNaNValue;
  const auto& row = *ItemOf<TActiveStructuresData>(item);
  // A negative column value means the Id column; from 0 upwards it is the position of a phase in
  // the phase list.
  if (FColVal < 0) return row.Structure->ID();
  const auto phase = static_cast<std::size_t>(FColVal);
  // A phase position beyond the row's flags counts as inactive instead of reading past the end.
  return phase < row.ActivePhase.size() && row.ActivePhase[phase] ? 1 : 0;
}

std::int32_t TColumnDataAdaptorActiveStructures::AsInteger(TColumnItem item) const {
  // Null is caught here because AsDouble answers NaN for it, and converting NaN to an integer is
  // undefined behaviour.
  return item == nullptr ? 0 : static_cast<std::int32_t>(AsDouble(item));
}

bool TColumnDataAdaptorActiveStructures::TryAsInteger(TColumnItem item, std::int32_t& value) const {
  // Both kinds of column hold whole numbers (an ID or 0/1), so this succeeds for a null item too,
  // with value 0.
  value = AsInteger(item);
  return true;
}

std::string TColumnDataAdaptorActiveStructures::AsString(TColumnItem item) const {
  if (item == nullptr) return {};
  if (FColVal < 0) return std::to_string(AsInteger(item));
  // An active phase shows "X" and an inactive one an empty cell, while the numeric value behind
  // them stays 1 or 0.
  return AsInteger(item) != 0 ? "X" : "";
}

void TTableDataActiveStructures::CreateTables() {
  SetCaption(Tr("Active structures"));
  static const model::TStructureType kTypes[] = {model::fsBeam,         model::fsPlate,
                                                 model::fsPlate2D,      model::fsInterface,
                                                 model::fsGeoGrid,      model::fsPointSupport,
                                                 model::fsEmbeddedPile, model::fsVolumePile,
                                                 model::fsFixedAnchor,  model::fsNodeToNodeAnchor,
                                                 model::fsGeoGrid2D,    model::fsEmbeddedPileRow};
  for (model::TStructureType type : kTypes) {
    AddSubTable(Tr(model::StructureTypeCaptions()[type]));
    // Grows in step with the sub-tables, so FTableTypes[t] is the structure type of sub-table t;
    // CreateRows relies on this.
    FTableTypes.push_back(type);
  }
}

void TTableDataActiveStructures::CreateColumns() {
  files::TPhaseResults* phaseResults = Project().PhaseResults();
  for (int t = 0; t < NrTabels(); ++t) {
    TColumn* id = AddColumn(t, FormatterFor(true), InterfaceFor(true),
                            std::make_unique<TColumnDataAdaptorActiveStructures>(-1), Tr("Id"));
    id->SearchData().SearchDataType = sdtInteger;
    // Without phase results the sub-table keeps just its Id column; the rows then carry no
    // activity flags either.
    if (phaseResults == nullptr) continue;
    const objectmodel::TVrkIntegerList& phases = phaseResults->Phases();
    for (int p = 0; p < phases.Count(); ++p) {
      const auto* phase = static_cast<const files::TPhaseResult*>(phases.GetObject(p));
      // The column stores position p, not a phase number, so CreateRows must add its flags in the
      // same phase order. The description is free text and is escaped so that its characters are
      // not taken as sub- or superscript mark-up.
      TColumn* column = AddColumn(t, FormatterFor(false), InterfaceFor(false),
                                  std::make_unique<TColumnDataAdaptorActiveStructures>(p),
                                  reports::EscapeSubSuperscriptMarkup(phase->Description()));
      // The cells read "X" or nothing, so they are searched as text and not as numbers.
      column->SearchData().SearchDataType = sdtString;
    }
  }
}

void TTableDataActiveStructures::CreateRows() {
  files::TPhaseResults* phaseResults = Project().PhaseResults();
  for (int t = 0; t < NrTabels(); ++t) {
    const model::TStructureType type = FTableTypes[static_cast<std::size_t>(t)];
    // Rows are made for the structures of the sub-table's own type; a type without structures
    // leaves an empty sub-table, which HasData reports as false.
    for (const model::TStructure* structure : DataModel()->GetStructureTypeList(type)) {
      auto row = std::make_unique<TActiveStructuresData>();
      row->Structure = structure;
      if (phaseResults != nullptr) {
        const objectmodel::TVrkIntegerList& phases = phaseResults->Phases();
        for (int p = 0; p < phases.Count(); ++p) {
          auto* phase = static_cast<files::TPhaseResult*>(phases.GetObject(p));
          // One flag per phase, also for inactive ones, so that the position in ActivePhase equals
          // the phase position. With a structure enabled in the first and third of three phases
          // the flags are true, false, true.
          row->ActivePhase.push_back(phase->GetEnabledStructures(type).IndexOf(structure->ID()) >= 0);
        }
      }
      SubTable(t).AddOwnedRow(std::move(row));
    }
  }
}

// ---- input nodes ----

double TColumnDataAdaptorInputNodes::AsDouble(TColumnItem item) const {
  if (item == nullptr) return kNaNValue;
  const auto& row = *ItemOf<TInputNodes>(item);
  switch (FInputNodesPropIndex) {
    case linIndex: return row.Index;
    case linID: return row.Node->ID();
    case linCoordX:
    case linCoordY:
    // The difference to linCoordX is the axis, so the three coordinate kinds must stay consecutive
    // and in the order X, Y, Z.
    case linCoordZ: return CoordinateOf(row.Node->Coord(), FInputNodesPropIndex - linCoordX);
    default: return 0;
  }
}

std::int32_t TColumnDataAdaptorInputNodes::AsInteger(TColumnItem item) const {
  std::int32_t value = 0;
  TryAsInteger(item, value);
  return value;
}

bool TColumnDataAdaptorInputNodes::TryAsInteger(TColumnItem item, std::int32_t& value) const {
  // Index and node number are whole numbers and take the direct path; coordinates are left to the
  // base class, which decides whether they can be given as integers.
  if (FInputNodesPropIndex == linIndex || FInputNodesPropIndex == linID) {
    value = item == nullptr ? 0 : static_cast<std::int32_t>(AsDouble(item));
    return true;
  }
  return TColumnDataAdaptorDouble::TryAsInteger(item, value);
}

std::string TColumnDataAdaptorInputNodes::AsString(TColumnItem item) const {
  if (item == nullptr) return {};
  if (FInputNodesPropIndex == linIndex || FInputNodesPropIndex == linID) return std::to_string(AsInteger(item));
  return TColumnDataAdaptorDouble::AsString(item);
}

std::string TColumnDataAdaptorInputNodes::DataUnit(const void* geometry) const {
  // Kinds before linCoordX (none, index, node number) have no unit, so this comparison depends on
  // the coordinates coming last in the enumeration.
  if (FInputNodesPropIndex < linCoordX || geometry == nullptr) return {};
  return static_cast<const results::TDataModel*>(geometry)->GenInfo().UnitTypeToString(model::utDistance);
}

void TTableDataInputNodes::CreateTables() {
  SetCaption(Tr("Input nodes"));
  AddSubTable(Tr("Input nodes"));
}

void TTableDataInputNodes::CreateColumns() {
  // Indexed by the kind's numeric value, so the entries must keep the order of the enumeration,
  // including "None" at 0.
  static const char* kHeaders[] = {"None", "Index", "Node", "X", "Y", "Z"};
  for (TInputNodesPropIndex kind : {linIndex, linID, linCoordX, linCoordY, linCoordZ}) {
    // A 2D project gets no Z column at all, so the table has four columns there and five in 3D.
    if (kind == linCoordZ && !GetIs3D()) continue;
    const bool fixed = kind == linIndex || kind == linID;
    TColumn* column = AddColumn(0, FormatterFor(fixed), InterfaceFor(fixed),
                                std::make_unique<TColumnDataAdaptorInputNodes>(kind), Tr(kHeaders[kind]));
    if (fixed) column->SearchData().SearchDataType = sdtInteger;
  }
}

void TTableDataInputNodes::CreateRows() {
  results::TDataModel& dataModel = *DataModel();
  const std::vector<std::int32_t>& inputNodes = dataModel.InputNodes();
  // Zero entries and IDs without a node are skipped, but the index keeps the position in the list.
  // A list of 12, 0, 7 with both nodes present gives rows with index 0 (node 12) and 2 (node 7).
  for (std::size_t k = 0; k < inputNodes.size(); ++k) {
    const std::int32_t id = inputNodes[k];
    if (id == 0) continue;
    const model::TNode* node = dataModel.Nodes().Get(id);
    if (node == nullptr) continue;
    SubTable(0).AddOwnedRow(std::make_unique<TInputNodes>(TInputNodes{node, static_cast<std::int32_t>(k)}));
  }
}

// ---- node fixities ----

double TColumnDataAdaptortNodeFixities::AsDouble(TColumnItem item) const { return AsInteger(item); }

std::int32_t TColumnDataAdaptortNodeFixities::AsInteger(TColumnItem item) const {
  // Null gives 0 here and therefore also in AsDouble, which calls this method, unlike the NaN of
  // the coordinate and cluster adaptors.
  if (item == nullptr) return 0;
  const auto& row = *ItemOf<TNodeFixData>(item);
  switch (FNodeFixPropIndex) {
    case nfID: return row.Node->ID();
    case nfFixX: return row.FixX ? 1 : 0;
    case nfFixY: return row.FixY ? 1 : 0;
    case nfFixZ: return row.FixZ ? 1 : 0;
    case nfFixR: return row.FixR ? 1 : 0;
    default: return 0;
  }
}

bool TColumnDataAdaptortNodeFixities::TryAsInteger(TColumnItem item, std::int32_t& value) const {
  value = AsInteger(item);
  return true;
}

std::string TColumnDataAdaptortNodeFixities::AsString(TColumnItem item) const {
  if (item == nullptr) return {};
  // The node number is printed as such; a fixity shows "X" when set and an empty cell when not, so
  // a free direction is not shown as 0.
  if (FNodeFixPropIndex == nfID) return std::to_string(AsInteger(item));
  return AsInteger(item) != 0 ? "X" : "";
}

void TTableDataNodeFixities::CreateTables() {
  // The caption names the phase and step, because the fixities are those of the step the table was
  // made for; table and sub-table share it.
  const std::string caption = runtime::Format(Tr("Node fixities, %s"), {Project().PhaseStepDescription()});
  SetCaption(caption);
  AddSubTable(caption);
}

void TTableDataNodeFixities::CreateColumns() {
  // Decided once from the data model: without rotation fixities the column for them is left out
  // and a 3D table shows node, x, y and z.
  FHasRotFix = !DataModel()->RotFix().empty();
  static const char* kHeaders[] = {"None", "Node", "Fixity_x#", "Fixity_y#", "Fixity_z#", "Rotation fixity"};
  for (TNodeFixPropIndex kind : {nfID, nfFixX, nfFixY, nfFixZ, nfFixR}) {
    if (kind == nfFixZ && !GetIs3D()) continue;
    if (kind == nfFixR && !FHasRotFix) continue;
    const bool fixed = kind == nfID;
    TColumn* column = AddColumn(0, FormatterFor(fixed), InterfaceFor(fixed),
                                std::make_unique<TColumnDataAdaptortNodeFixities>(kind), Tr(kHeaders[kind]));
    // Node numbers are searched as integers, fixity marks as text, matching what AsString shows.
    column->SearchData().SearchDataType = fixed ? sdtInteger : sdtString;
  }
}

void TTableDataNodeFixities::CreateRows() {
  results::TDataModel& dataModel = *DataModel();
  // Makes a sorted copy because the binary search below needs ascending order, and the data
  // model's own lists must stay as they are. Duplicate IDs do no harm, as just presence is tested.
  auto idSet = [](const std::vector<std::int32_t>& ids) {
    std::vector<std::int32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  };
  const std::vector<std::int32_t> x = idSet(dataModel.FixationsX());
  const std::vector<std::int32_t> y = idSet(dataModel.FixationsY());
  const std::vector<std::int32_t> z = idSet(dataModel.FixationsZ());
  const std::vector<std::int32_t> r = idSet(dataModel.RotFix());
  auto has = [](const std::vector<std::int32_t>& ids, std::int32_t id) {
    return std::binary_search(ids.begin(), ids.end(), id);
  };
  for (const model::TNode& node : dataModel.Nodes()) {
    // The row is first built on the stack and copied to the heap when at least one flag is set, so
    // nodes without a fixity cost no allocation and get no row. It keeps the address of the node
    // inside the data model's node list.
    TNodeFixData row{&node, has(x, node.ID()), has(y, node.ID()), has(z, node.ID()), has(r, node.ID())};
    if (row.FixX || row.FixY || row.FixZ || row.FixR) SubTable(0).AddOwnedRow(std::make_unique<TNodeFixData>(row));
  }
}

// ---- clusters ----

std::string TColumnDataAdaptorCluster::Header(TClusterPropIndex kind) {
  switch (kind) {
    case cpiID: return Tr("ID");
    case cpiClusterName: return Tr("Cluster");
    case cpiVolume: return Tr("Volume_init");
    case cpiVolumeD:
    // The absolute and the percentage kind share a header; the unit from DataUnit tells them
    // apart. The two escaped bytes are the UTF-8 form of the Greek capital delta. A hex escape
    // swallows following hex digits, so text starting with a to f or a digit would need a separate
    // literal after it.
    case cpiVolumeDPercent: return Tr("\xCE\x94Volume_tot#");
    case cpiVolumeDD:
    case cpiVolumeDDPercent: return Tr("\xCE\x94Volume_phase#");
    case cpiDeconfinement: return model::ContourTypeCaptions()[model::ctDeconfinement];
    case cpiNone:
    default: return Tr("None");
  }
}

// Finds the name by way of the cluster's first soil element: its entity in the registry, then that
// entity's first parent, which must be a soil cluster. If a link in this chain is absent the name
// is empty, also when the adaptor was made without a registry.
std::string TColumnDataAdaptorCluster::ClusterName(const model::TCluster& cluster) const {
  if (FEntityRegistry == nullptr) return {};
  const model::TSoilElemList& elements = cluster.SoilElemList();
  const model::TSoilElem* first = elements.Count() > 0 ? elements.Items(0) : nullptr;
  if (first == nullptr) return {};
  const model::TEntity* entity = FEntityRegistry->GetInternalEntity(*first);
  if (entity == nullptr || entity->ParentsCount() == 0) return {};
  const auto* soilCluster = dynamic_cast<const model::TSoilClusterEntity*>(entity->GetParent(0));
  return soilCluster != nullptr ? reports::EscapeSubSuperscriptMarkup(soilCluster->SoilClusterName()) : std::string();
}

double TColumnDataAdaptorCluster::AsDouble(TColumnItem item) const {
  if (item == nullptr) return kNaNValue;
  const model::TCluster& cluster = *ItemOf<model::TCluster>(item);
  switch (FClusterPropIndex) {
    case cpiID: return cluster.ID();
    case cpiVolume: return cluster.Volume();
    // dVolume and ddVolume are fractions of the cluster's volume. With dVolume 0.02 and volume 50
    // this kind gives 1 and the percentage kind gives 2.
    case cpiVolumeD: return cluster.dVolume() * cluster.Volume();
    case cpiVolumeDD: return cluster.ddVolume() * cluster.Volume();
    case cpiVolumeDPercent: return cluster.dVolume() * 100;
    case cpiVolumeDDPercent: return cluster.ddVolume() * 100;
    // Passed on unscaled, although its unit is "%": unlike the volume fractions it is not
    // multiplied by 100.
    case cpiDeconfinement: return cluster.Deconfinement();
    default: return 0;
  }
}

std::int32_t TColumnDataAdaptorCluster::AsInteger(TColumnItem item) const {
  return item != nullptr && FClusterPropIndex == cpiID ? ItemOf<model::TCluster>(item)->ID() : 0;
}

bool TColumnDataAdaptorCluster::TryAsInteger(TColumnItem item, std::int32_t& value) const {
  // The name and "none" kinds also answer true, with value 0, since AsInteger gives a number for
  // the ID alone; the volumes and the deconfinement go to the base class.
  if (FClusterPropIndex == cpiID || FClusterPropIndex == cpiClusterName || FClusterPropIndex == cpiNone) {
    value = AsInteger(item);
    return true;
  }
  return TColumnDataAdaptorDouble::TryAsInteger(item, value);
}

std::string TColumnDataAdaptorCluster::AsString(TColumnItem item) const {
  if (item == nullptr) return {};
  if (FClusterPropIndex == cpiID) return std::to_string(AsInteger(item));
  if (FClusterPropIndex == cpiClusterName) return ClusterName(*ItemOf<model::TCluster>(item));
  return TColumnDataAdaptorDouble::AsString(item);
}

std::string TColumnDataAdaptorCluster::DataUnit(const void* geometry) const {
  switch (FClusterPropIndex) {
    case cpiVolume:
    case cpiVolumeD:
    case cpiVolumeDD:
      if (geometry == nullptr) return {};
      // A distance unit "m" becomes "m^2#", where ^ and # are mark-up for the superscript. The
      // percentage kinds below need no data model, so the null test stands in this branch.
      return runtime::Format(
          "%s^2#", {static_cast<const results::TDataModel*>(geometry)->GenInfo().UnitTypeToString(model::utDistance)});
    case cpiVolumeDPercent:
    case cpiVolumeDDPercent:
    case cpiDeconfinement: return "%";
    default: return {};
  }
}

int TColumnDataAdaptorCluster::Compare(TColumnItem a, TColumnItem b) const {
  if (FClusterPropIndex != cpiClusterName) return TColumnDataAdaptorDouble::Compare(a, b);
  // Names are compared as text through their compare buffers. The base comparison is for numbers,
  // and AsDouble gives 0 for the name kind, which would make names equal.
  return CompareCompareBuffers(TStringObject(AsString(a)).CompareValue(), TStringObject(AsString(b)).CompareValue());
}

TSortKeyKind TColumnDataAdaptorCluster::SortKeyKind() const {
  // Names offer no number to sort by, so no sort key is announced for them; the other kinds can be
  // sorted by their double value.
  return FClusterPropIndex == cpiClusterName ? TSortKeyKind::skNone : TSortKeyKind::skDouble;
}

void TTableDataClusterVolumes::CreateTables() {
  SetCaption(Tr("Applied volume strain"));
  AddSubTable(Tr("Applied volume strain"));
}

void TTableDataClusterVolumes::CreateColumns() {
  // Percentage and absolute value of the same quantity stand side by side, first the total and
  // then the phase part; the order of this list is the column order.
  for (TClusterPropIndex kind : {cpiID, cpiVolume, cpiVolumeDPercent, cpiVolumeD, cpiVolumeDDPercent, cpiVolumeDD}) {
    const bool fixed = kind == cpiID;
    TColumn* column =
        AddColumn(0, FormatterFor(fixed), InterfaceFor(fixed), std::make_unique<TColumnDataAdaptorCluster>(kind),
                  TColumnDataAdaptorCluster::Header(kind));
    if (fixed) column->SearchData().SearchDataType = sdtInteger;
  }
}

void TTableDataClusterVolumes::CreateRows() {
  // The clusters belong to the data model, so they are added as unowned rows; AddOwnedRow would
  // delete them a second time.
  for (const auto& cluster : DataModel()->Clusters()) SubTable(0).AddRow(cluster.get());
}

void TTableDataDeconfinement::CreateTables() {
  SetCaption(Tr("Deconfinement factors"));
  AddSubTable(Tr("Deconfinement factors"));
}

void TTableDataDeconfinement::CreateColumns() {
  model::TModel* entityModel = Project().EntityModel();
  // Stays null when there is no entity model; the name column is still made and then shows empty
  // names.
  model::TEntityRegistry* registry = entityModel != nullptr ? &entityModel->EntityRegistry() : nullptr;
  // The registry goes to the name column alone, as the factor is read from the cluster itself. It
  // is used when a cell is read, so the entity model must live as long as the table.
  TColumn* name = AddColumn(0, FormatterFor(true), InterfaceFor(true),
                            std::make_unique<TColumnDataAdaptorCluster>(cpiClusterName, registry),
                            TColumnDataAdaptorCluster::Header(cpiClusterName));
  name->SearchData().SearchDataType = sdtString;
  AddColumn(0, FormatterFor(false), InterfaceFor(false), std::make_unique<TColumnDataAdaptorCluster>(cpiDeconfinement),
            TColumnDataAdaptorCluster::Header(cpiDeconfinement));
}

void TTableDataDeconfinement::CreateRows() {
  // Active clusters are left out, so this table lists just the inactive ones, again as rows owned
  // by the data model.
  for (const auto& cluster : DataModel()->Clusters())
    if (!cluster->IsActive()) SubTable(0).AddRow(cluster.get());
}

// ---- rigid bodies ----

namespace {

using TRigidField = geometry::TVrkPointRec model::TRigidBodyResult::*;

// Describes one column kind as data: header, unit, and which component of which vector to read.
// Field is a pointer to a member of the result record and is null for the name, which is not a
// vector.
struct TRigidKind {
  const char* Header;
  model::TUnitType Unit;
  TRigidField Field;
  int Component;  // -1: the vector's length
};

// The kinds in enumeration order, made from groups of a vector field.
const std::vector<TRigidKind>& RigidKinds() {
  using R = model::TRigidBodyResult;
  // Built once, on first use. A kind's number is its position here, so a group added or moved must
  // be added or moved in the enumeration too, or headers, units and values shift to the wrong
  // column.
  static const std::vector<TRigidKind> kinds = [] {
    std::vector<TRigidKind> k;
    k.push_back({"Name", model::utNone, nullptr, 0});
    auto xyz = [&](std::initializer_list<const char*> headers, model::TUnitType unit, TRigidField field,
                   bool withLength) {
      // Components count up from -1 with a length and from 0 without, so withLength needs four
      // headers and a plain group three. "Name" takes position 0, the two coordinate groups 1 to 6
      // and "|u|" 7 with component -1; "u_y#" is then 9 with component 1.
      int component = withLength ? -1 : 0;
      for (const char* header : headers) k.push_back({header, unit, field, component++});
    };
    xyz({"X", "Y", "Z"}, model::utDistance, &R::Coordinate, false);
    xyz({"X_upd.", "Y_upd.", "Z_upd."}, model::utDistance, &R::UpdatedCoordinate, false);
    xyz({"|u|", "u_x#", "u_y#", "u_z#"}, model::utDistance, &R::TotalDisplacement, true);
    xyz({"|Pu|", "Pu_x#", "Pu_y#", "Pu_z#"}, model::utDistance, &R::PhaseDisplacement, true);
    xyz({"|\xCE\x94u|", "\xCE\x94u_x#", "\xCE\x94u_y#", "\xCE\x94u_z#"}, model::utDistance, &R::IncrementalDisplacement,
        true);
    xyz({"@j_x#", "@j_y#", "@j_z#"}, model::utAngle, &R::TotalRotation, false);
    xyz({"P@j_x#", "P@j_y#", "P@j_z#"}, model::utAngle, &R::PhaseRotation, false);
    xyz({"\xCE\x94@j_x#", "\xCE\x94@j_y#", "\xCE\x94@j_z#"}, model::utAngle, &R::IncrementalRotation, false);
    xyz({"|v|", "v_x#", "v_y#", "v_z#"}, model::utVelocity, &R::VelocityDisplacement, true);
    xyz({"v_rot,x#", "v_rot,y#", "v_rot,z#"}, model::utRotationalVelocity, &R::VelocityRotation, false);
    xyz({"|a|", "a_x#", "a_y#", "a_z#"}, model::utAcceleration, &R::AccelerationDisplacement, true);
    xyz({"|a|('g')", "a_x#('g')", "a_y#('g')", "a_z#('g')"}, model::utAccelerationInG, &R::AccelerationInG, true);
    xyz({"a_rot,x#", "a_rot,y#", "a_rot,z#"}, model::utRotationalAcceleration, &R::AccelerationRotation, false);
    xyz({"|F_reac#|", "F_reac,x#", "F_reac,y#", "F_reac,z#"}, model::utForce, &R::ReactionForce, true);
    xyz({"|M_reac#|", "M_reac,x#", "M_reac,y#", "M_reac,z#"}, model::utLinearMoment, &R::ReactionMoment, true);
    xyz({"|F|", "F_x", "F_y", "F_z"}, model::utForce, &R::InputForce, true);
    xyz({"|M|", "M_x", "M_y", "M_z"}, model::utLinearMoment, &R::InputMoment, true);
    xyz({"|F_a#|", "F_a,x", "F_a,y", "F_a,z"}, model::utForce, &R::ActiveForce, true);
    xyz({"|F_prev#|", "F_prev,x#", "F_prev,y#", "F_prev,z#"}, model::utForce, &R::PreviousForce, true);
    xyz({"|M_a#|", "M_a,x", "M_a,y", "M_a,z"}, model::utLinearMoment, &R::ActiveMoment, true);
    xyz({"|M_prev#|", "M_prev,x#", "M_prev,y#", "M_prev,z#"}, model::utLinearMoment, &R::PreviousMoment, true);
    xyz({"|u|", "u_x", "u_y", "u_z"}, model::utDistance, &R::PrescribedDisplacement, true);
    xyz({"@j_x", "@j_y", "@j_z"}, model::utAngle, &R::PrescribedRotation, false);
    return k;
  }();
  return kinds;
}

const TRigidKind& RigidKind(int propertyIndex) {
  // The one range check for kinds: headers, units and values look theirs up here, so an unknown
  // number raises an error instead of reading outside the list.
  if (propertyIndex < 0 || propertyIndex >= static_cast<int>(RigidKinds().size()))
    throw runtime::ERuntimeError(runtime::FormatDot("Unknown property-index: %d", {propertyIndex}));
  return RigidKinds()[static_cast<std::size_t>(propertyIndex)];
}

}  // namespace

std::string TColumnDataAdaptorRigidBodyResults::GetHeader(int propertyIndex) {
  return Tr(RigidKind(propertyIndex).Header);
}

bool TColumnDataAdaptorRigidBodyResults::IsValidRigidBodyDouble(double value) {
  // Values from 1e20 upwards count as invalid, the same limit from which AsString shows a
  // prescribed component as "Free". NaN fails the comparison as well.
  return value < 1e20 && IsValidDouble(value);
}

double TColumnDataAdaptorRigidBodyResults::AsDouble(TColumnItem item) const {
  // Looked up before the null test, so a wrong property index is reported even for an empty item.
  const TRigidKind& kind = RigidKind(FPropertyIndex);
  if (item == nullptr) return kNaNValue;
  const auto& row = *ItemOf<TRigidBodyTableRowData>(item);
  if (row.RigidBodyResult == nullptr) return kNaNValue;
  // The name kind has no vector; its numeric value is the body's ID.
  if (kind.Field == nullptr) return row.RigidBodyResult->ID;
  const geometry::TVrkPointRec& vector = row.RigidBodyResult->*kind.Field;
  // A negative component asks for the vector's length, 0 to 2 for X, Y or Z: a vector of 3, 4, 0
  // gives 5 for -1 and 4 for 1.
  return kind.Component < 0 ? vector.GetVectorLength() : CoordinateOf(vector, kind.Component);
}

std::string TColumnDataAdaptorRigidBodyResults::AsString(TColumnItem item) const {
  if (item == nullptr) return {};
  if (FPropertyIndex == rbrpiName) return ItemOf<TRigidBodyTableRowData>(item)->Name;
  // The prescribed displacements and rotations are the last groups of the list, so this one
  // comparison covers both. A row without a result gives NaN, which fails the test and goes to the
  // base class.
  if (FPropertyIndex >= rbrpiPrescribedDisplacement && AsDouble(item) >= 1e20) return Tr("Free");
  return TColumnDataAdaptorDouble::AsString(item);
}

std::string TColumnDataAdaptorRigidBodyResults::DataUnit(const void* geometry) const {
  const TRigidKind& kind = RigidKind(FPropertyIndex);
  if (kind.Field == nullptr || geometry == nullptr) return {};
  return static_cast<const results::TDataModel*>(geometry)->GenInfo().UnitTypeToString(kind.Unit);
}

int TColumnDataAdaptorRigidBodyResults::Compare(TColumnItem a, TColumnItem b) const {
  if (FPropertyIndex == rbrpiName)
    return CompareNames(ItemOf<TRigidBodyTableRowData>(a)->Name, ItemOf<TRigidBodyTableRowData>(b)->Name);
  return TColumnDataAdaptorDouble::Compare(a, b);
}

TSortKeyKind TColumnDataAdaptorRigidBodyResults::SortKeyKind() const {
  // For the name AsDouble gives the ID, so a double sort key would order the bodies by ID and not
  // by name.
  return FPropertyIndex == rbrpiName ? TSortKeyKind::skNone : TSortKeyKind::skDouble;
}

void TTableDataRigidBodyResults::CreateTables() {
  // Sets just the caption: which sub-tables exist depends on the calculation type, so
  // CreateColumns adds them together with their columns.
  SetCaption(runtime::Format(Tr("Rigid body results, %s"), {Project().PhaseStepDescription()}));
}

void TTableDataRigidBodyResults::CreateColumns() {
  using K = TRigidBodyResultPropertyIndex;
  // Both ends are included and the kinds between them must be consecutive: from the first
  // coordinate to the last updated coordinate gives six kinds.
  auto range = [](K first, K last) {
    std::vector<K> kinds;
    for (int k = first; k <= last; ++k) kinds.push_back(static_cast<K>(k));
    return kinds;
  };
  // Strings ranges together in the order given, so column order can differ from enumeration order:
  // each rotation group follows its displacement group, though the enumeration keeps them apart.
  auto join = [](std::initializer_list<std::vector<K>> parts) {
    std::vector<K> kinds;
    for (const auto& part : parts) kinds.insert(kinds.end(), part.begin(), part.end());
    return kinds;
  };
  std::vector<std::pair<const char*, std::vector<K>>> tables = {
      {"Coordinates", range(rbrpiCoordinateX, rbrpiUpdatedCoordinateZ)},
      {"Deformations",
       join({range(rbrpiTotalDisplacement, rbrpiTotalDisplacementZ), range(rbrpiTotalRotationX, rbrpiTotalRotationZ),
             range(rbrpiPhaseDisplacement, rbrpiPhaseDisplacementZ), range(rbrpiPhaseRotationX, rbrpiPhaseRotationZ),
             range(rbrpiIncrementalDisplacement, rbrpiIncrementalDisplacementZ),
             range(rbrpiIncrementalRotationX, rbrpiIncrementalRotationZ)})}};
  // Velocities and accelerations are shown for dynamic calculations alone. The entry is added at
  // this point so that it stands between "Deformations" and "Forces".
  if (DataModel()->CalcInfo().IsDynamic())
    tables.push_back({"Dynamics", join({range(rbrpiVelocityDisplacement, rbrpiVelocityDisplacementZ),
                                        range(rbrpiVelocityRotationX, rbrpiVelocityRotationZ),
                                        range(rbrpiAccelerationDisplacement, rbrpiAccelerationDisplacementZ),
                                        range(rbrpiAccelerationRotationX, rbrpiAccelerationRotationZ),
                                        range(rbrpiAccelerationDisplacementG, rbrpiAccelerationDisplacementGZ)})});
  // The first two ranges run across a force group and the moment group next to it, eight kinds
  // each. Active and previous values alternate in the enumeration, so they need four ranges of
  // their own; with the name the sub-table has 33 columns.
  tables.push_back(
      {"Forces", join({range(rbrpiReactionForce, rbrpiReactionMomentZ), range(rbrpiInputForce, rbrpiInputMomentZ),
                       range(rbrpiActiveForce, rbrpiActiveForceZ), range(rbrpiActiveMoment, rbrpiActiveMomentZ),
                       range(rbrpiPrevForce, rbrpiPrevForceZ), range(rbrpiPrevMoment, rbrpiPrevMomentZ)})});
  tables.push_back({"Prescribed displacements", range(rbrpiPrescribedDisplacement, rbrpiPrescribedRotationZ)});
  for (const auto& [caption, kinds] : tables) {
    AddSubTable(Tr(caption));
    // The sub-table just added is the last one, so its index is the count minus 1; the columns
    // below must go to this one.
    const int index = NrTabels() - 1;
    // Every sub-table starts with the body's name, because its rows would otherwise not show which
    // body they belong to.
    TColumn* name = AddColumn(index, FormatterFor(true), InterfaceFor(true),
                              std::make_unique<TColumnDataAdaptorRigidBodyResults>(rbrpiName),
                              TColumnDataAdaptorRigidBodyResults::GetHeader(rbrpiName));
    name->SearchData().SearchDataType = sdtString;
    for (K kind : kinds)
      AddColumn(index, FormatterFor(false), InterfaceFor(false),
                std::make_unique<TColumnDataAdaptorRigidBodyResults>(kind),
                TColumnDataAdaptorRigidBodyResults::GetHeader(kind));
  }
}

void TTableDataRigidBodyResults::CreateRows() {
  model::TModel* entityModel = Project().EntityModel();
  // The row data is made with the entity registry, so without an entity model the sub-tables keep
  // their columns but stay empty.
  if (entityModel == nullptr) return;
  const auto rows =
      CreateRowDataList(DataModel()->GetStructureTypeList(model::fsRigidBody), entityModel->EntityRegistry());
  // A sub-table deletes the rows it owns, so each one gets its own clone; sharing a row would
  // delete it more than once. The list made above is released when this method ends.
  for (int t = 0; t < NrTabels(); ++t)
    for (const auto& row : rows) SubTable(t).AddOwnedRow(row->Clone());
}

}  // namespace vrk::tables
