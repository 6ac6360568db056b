/*
 * Fills four tables, on loads, prescribed displacements, moving loads and water loads, whose rows
 * each tie one structure node to the forces found there. A single lookup, LoadKinds, decides for
 * each column kind its header, its unit and the place its value is read from, and the column
 * adaptor works from that lookup, so adding a kind mostly means adding an entry. Each table names
 * its sub tables, adds columns and then appends rows, and the sub table numbers must agree across
 * those three steps. Row IDs are derived from the last row already present, so rows have to be
 * numbered and appended one after another.
 */
#include "tables/model/load_tables.h"

#include <array>
#include <cmath>
#include <limits>
#include <map>

#include "model/mesh/node.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/gen_info.h"
#include "model/structures/structure.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_loads.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/hidden_toggle_query.h"
#include "tables/table_project.h"
#include "tables/table_texts.h"

namespace vrk::tables {

namespace {

using TForces = model::TStructureForces;

// Where AsDouble reads a value. The lsOpposite sources use the far end of the structure's chain
// instead of the row's own node. lsInteger has no case in that switch, because integer kinds are
// answered before it is reached.
enum class TLoadSource : std::uint8_t { lsNone, lsInteger, lsCoord, lsForces, lsOpposite, lsOppositeCoord, lsScalar };

struct TLoadKind {
  std::string Header;
  int UnitType = -1;  // -1: no unit
  // An array entry that LoadKinds does not fill keeps this default, so its column reads as NaN and
  // has an empty header.
  TLoadSource Source = TLoadSource::lsNone;
  TForces::TResultTypeVector Vector = TForces::rtvLoad;
  int Component = 0;
};

// One group of three kinds X, Y, Z: the header pattern holds "%s" for the
// axis letter.
struct TLoadGroup {
  // The X kind. Y and Z must follow it directly in the enumeration, since LoadKinds writes to
  // First + 0, 1 and 2.
  TLoadInfoPropIndex First;
  const char* Pattern;
  bool UpperAxis;
  model::TUnitType Unit;
  TLoadSource Source;
  // Read for lsForces and lsOpposite only; the coordinate groups carry rtvLoad just to fill the
  // field.
  TForces::TResultTypeVector Vector;
};

// The array is built once, on the first call, and shared by reference afterwards. It is indexed
// directly by the property kind, so its size has to cover the whole enumeration.
const std::array<TLoadKind, kLoadInfoPropIndexCount>& LoadKinds() {
  static const std::array<TLoadKind, kLoadInfoPropIndexCount> kinds = [] {
    std::array<TLoadKind, kLoadInfoPropIndexCount> k{};
    k[lipiNone] = {"None"};
    k[lipiID] = {"ID", -1, TLoadSource::lsInteger};
    k[lipiLocalNumber] = {"Local node", -1, TLoadSource::lsInteger};
    k[lipiNodeNumber] = {"Node", -1, TLoadSource::lsInteger};
    k[lipiColor] = {"Colour", -1, TLoadSource::lsInteger};
    static const TLoadGroup groups[] = {
        {lipiCoordX, "%s", true, model::utDistance, TLoadSource::lsCoord, TForces::rtvLoad},
        {lipiPointLoadX, "F_%s#", false, model::utPointLoad, TLoadSource::lsForces, TForces::rtvLoad},
        {lipiLineLoadX, "q_%s#", false, model::utLineLoad, TLoadSource::lsForces, TForces::rtvLoad},
        {lipiDistributedLoadX, "q_%s#", false, model::utAreaLoad, TLoadSource::lsForces, TForces::rtvLoad},
        {lipiAppliedPointLoadX, "F_a,%s#", false, model::utPointLoad, TLoadSource::lsForces, TForces::rtvAppliedLoad},
        {lipiAppliedLineLoadX, "q_a,%s#", false, model::utLineLoad, TLoadSource::lsForces, TForces::rtvAppliedLoad},
        {lipiAppliedDistributedLoadX, "q_a,%s#", false, model::utAreaLoad, TLoadSource::lsForces,
         TForces::rtvAppliedLoad},
        {lipiDynamicPointLoadX, "F_d,%s#", false, model::utPointLoad, TLoadSource::lsForces, TForces::rtvDynamicLoad},
        {lipiDynamicLineLoadX, "q_d,%s#", false, model::utLineLoad, TLoadSource::lsForces, TForces::rtvDynamicLoad},
        {lipiDynamicDistributedLoadX, "q_d,%s#", false, model::utAreaLoad, TLoadSource::lsForces,
         TForces::rtvDynamicLoad},
        {lipiPrescrDispLoadX, "U_%s#", false, model::utDistance, TLoadSource::lsForces,
         TForces::rtvPrescribedDisplacement},
        {lipiReactionForceX, "F_a,%s#", false, model::utPointLoad, TLoadSource::lsForces, TForces::rtvReactionForce},
        {lipiWaterLoadX, "q_%s#", false, model::utStress, TLoadSource::lsForces, TForces::rtvWaterLoad},
        {lipiLoadOriginalX, "%s_original#", true, model::utDistance, TLoadSource::lsCoord, TForces::rtvLoad},
        {lipiMovedLoadX, "%s", true, model::utDistance, TLoadSource::lsForces, TForces::rtvMovedCoordinate},
        {lipiLineLoadOriginalStartX, "%s_start,original#", true, model::utDistance, TLoadSource::lsCoord,
         TForces::rtvLoad},
        {lipiLineLoadOriginalEndX, "%s_end,original#", true, model::utDistance, TLoadSource::lsOppositeCoord,
         TForces::rtvLoad},
        {lipiMovedLineLoadStartX, "%s_start#", true, model::utDistance, TLoadSource::lsForces,
         TForces::rtvMovedCoordinate},
        {lipiMovedLineLoadEndX, "%s_end#", true, model::utDistance, TLoadSource::lsOpposite,
         TForces::rtvMovedCoordinate},
        {lipiLineLoadStartX, "q_%s,start#", false, model::utLineLoad, TLoadSource::lsForces, TForces::rtvLoad},
        {lipiLineLoadEndX, "q_%s,end#", false, model::utLineLoad, TLoadSource::lsOpposite, TForces::rtvLoad},
        {lipiAppliedLineLoadStartX, "q_a,%s,start#", false, model::utLineLoad, TLoadSource::lsForces,
         TForces::rtvAppliedLoad},
        {lipiAppliedLineLoadEndX, "q_a,%s,end#", false, model::utLineLoad, TLoadSource::lsOpposite,
         TForces::rtvAppliedLoad},
        {lipiMomentX, "M_%s#", false, model::utLinearMoment, TLoadSource::lsForces, TForces::rtvMoment},
        {lipiAppliedMomentX, "M_a,%s#", false, model::utLinearMoment, TLoadSource::lsForces, TForces::rtvAppliedMoment},
        {lipiDynamicMomentX, "M_d,%s#", false, model::utLinearMoment, TLoadSource::lsForces, TForces::rtvDynamicMoment},
    };
    // Expands each group into three kinds. For lipiPointLoadX with "F_%s#" the loop stores "F_x#",
    // "F_y#" and "F_z#" at First, First + 1 and First + 2, with components 0, 1 and 2.
    for (const TLoadGroup& g : groups)
      for (int c = 0; c < 3; ++c) {
        // Counts on the letters x, y, z being consecutive: 'x' + 2 is 'z'. The second element ends
        // the string.
        const char axis[2] = {static_cast<char>((g.UpperAxis ? 'X' : 'x') + c), 0};
        k[g.First + c] = {runtime::FormatDot(g.Pattern, {axis}), g.Unit, g.Source, g.Vector, c};
      }
    // A single number rather than an X, Y, Z triple, so it stands outside the groups. AsDouble
    // fetches it as the applied moment result.
    k[lipiBendingMoment] = {"M", model::utPlaneMoment, TLoadSource::lsScalar};
    return k;
  }();
  return kinds;
}

// Index 0 gives X and 1 gives Y; every other index falls through to Z, so callers must keep to
// 0..2.
double Component(const geometry::TVrkPointRec& p, int c) { return c == 0 ? p.X : c == 1 ? p.Y : p.Z; }

// The cast is unchecked: the item must really be a load row. Null has to be ruled out before the
// result is dereferenced.
const TElementColumnDataLoadInfo* RowOf(TColumnItem item) {
  return static_cast<const TElementColumnDataLoadInfo*>(item);
}

}  // namespace

// Translation happens here on each call, so the shared array keeps the untranslated text. A kind
// beyond the array makes at() throw.
std::string LoadInfoColumnCaption(TLoadInfoPropIndex kind) { return Tr(LoadKinds().at(kind).Header); }

// Decides which columns a 2D project leaves out: all the vector moments, and the Z member of each
// coordinate, load and displacement triple.
bool IsLoadInfoKindOnlyFor3D(TLoadInfoPropIndex kind) {
  if (kind >= lipiMomentX && kind <= lipiDynamicMomentZ) return true;
  // Works only while the kinds from lipiCoordZ to lipiAppliedLineLoadEndZ are unbroken X, Y, Z
  // triples. Distances 0, 3, 6 from lipiCoordZ are Z kinds, while 1 and 2 are the X and Y of the
  // next group. A single kind inserted in this range would shift every later answer.
  return kind >= lipiCoordZ && kind <= lipiAppliedLineLoadEndZ && (kind - lipiCoordZ) % 3 == 0;
}

// ---- rows ----

TElementColumnDataLoadInfo::TElementColumnDataLoadInfo(results::TDataModel* dataModel, model::TModel* model,
                                                       const model::TStructure* structure,
                                                       const model::TStructureForces* forces)
    : TElementColumnData(dataModel, model, rpiNone), FStructure(structure), FStructureForces(forces) {
  // Without a model or structure there is no chain to search, so the constructor stops before
  // looking for the opposite end.
  if (dataModel == nullptr || structure == nullptr) return;
  const auto chains = dataModel->GetStructureTypeList(structure->StructureType()).CreateChainDictionary();
  const auto chain = chains.find(structure->ChainNo());
  if (chain == chains.end() || chain->second.empty()) return;
  // The opposite end is the last node of the chain's last structure. For a chain of three lines, a
  // row made for the first line points to the end of the third; for a chain of one it is the end
  // of the structure itself.
  const model::TStructure* last = chain->second.back();
  FOppositeNode = last->LastNode();
  // The last force entry is taken as the one at the chain's end. The count check keeps the index
  // from becoming -1 when the structure has no forces.
  if (last->Forces().Count() > 0) FOppositeStructureForces = &last->Forces()[last->Forces().Count() - 1];
}

// Only the first line of a group shows the ID; the others stay blank, so that a group reads as one
// cell.
std::string TElementColumnDataLoadInfo::AsWideString() const {
  return LocalRowIndex() == 0 ? std::to_string(FID) : std::string();
}

std::int32_t TElementColumnDataLoadInfo::Color() const { return plot::clBtnFace; }

// Orders rows by ID. Subtracting the two comparisons gives -1, 0 or 1 and cannot overflow as a
// difference of IDs could. The other row must be a load row too.
int TElementColumnDataLoadInfo::CompareTo(const TElementColumnData& other) const {
  const std::int32_t otherID = static_cast<const TElementColumnDataLoadInfo&>(other).FID;
  return (FID > otherID) - (FID < otherID);
}

// ---- adaptor ----

bool TColumnDataAdaptorLoadInfo::IsIntegerKind() const {
  // A range test, so the integer kinds must stay together in the enumeration, from lipiID to
  // lipiColor.
  return FLoadInfoPropIndex >= lipiID && FLoadInfoPropIndex <= lipiColor;
}

// Rows belong together when their IDs match. This is what makes the nodes of one water load a
// group, as they are given a common ID. A null item belongs to no group.
bool TColumnDataAdaptorLoadInfo::SameGroup(TColumnItem a, TColumnItem b) const {
  return a != nullptr && b != nullptr && RowOf(a)->ID() == RowOf(b)->ID();
}

std::int32_t TColumnDataAdaptorLoadInfo::AsInteger(TColumnItem item) const {
  if (item == nullptr) return 0;
  const TElementColumnDataLoadInfo& row = *RowOf(item);
  switch (FLoadInfoPropIndex) {
    case lipiID: return row.ID();
    case lipiLocalNumber: return row.LocalEnumeration();
    case lipiNodeNumber: return row.NodeNumber();
    case lipiColor: return row.Color();
    default: return 0;
  }
}

// An integer kind succeeds even for a null item, with the value 0 from AsInteger; the other kinds
// leave the decision to the base class.
bool TColumnDataAdaptorLoadInfo::TryAsInteger(TColumnItem item, std::int32_t& value) const {
  if (IsIntegerKind()) {
    value = AsInteger(item);
    return true;
  }
  return TColumnDataAdaptorDouble::TryAsInteger(item, value);
}

double TColumnDataAdaptorLoadInfo::AsDouble(TColumnItem item) const {
  // Tested before the item, so a column with an invalid kind throws even for a null item. It also
  // guards the unchecked array index below.
  if (FLoadInfoPropIndex == lipiNone || FLoadInfoPropIndex >= kLoadInfoPropIndexCount)
    throw runtime::ERuntimeError("Undefined property index");
  if (item == nullptr) return std::numeric_limits<double>::quiet_NaN();
  // Must come before the source switch, which would answer NaN for these kinds. A 32-bit integer
  // fits a double exactly.
  if (IsIntegerKind()) return AsInteger(item);
  const TElementColumnDataLoadInfo& row = *RowOf(item);
  const TLoadKind& kind = LoadKinds()[FLoadInfoPropIndex];
  // Stands for "no value" where the forces or the opposite node are absent, which keeps such a
  // cell distinct from a real zero.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  switch (kind.Source) {
    case TLoadSource::lsCoord: return Component(row.NodeCoordinates(), kind.Component);
    case TLoadSource::lsOppositeCoord:
      return row.OppositeNode() != nullptr ? Component(row.OppositeNode()->Coord(), kind.Component) : nan;
    case TLoadSource::lsForces:
      return row.StructureForces() != nullptr
                 ? Component(row.StructureForces()->GetResultVector(kind.Vector), kind.Component)
                 : nan;
    // Same result vector as the start column, read at the far end of the chain. For example,
    // lipiLineLoadStartX and lipiLineLoadEndX both use rtvLoad and differ only in whose forces are
    // asked.
    case TLoadSource::lsOpposite:
      return row.OppositeStructureForces() != nullptr
                 ? Component(row.OppositeStructureForces()->GetResultVector(kind.Vector), kind.Component)
                 : nan;
    case TLoadSource::lsScalar:
      return row.StructureForces() != nullptr ? row.StructureForces()->GetResult(TForces::rtAppliedMoment) : nan;
    default: return nan;
  }
}

std::string TColumnDataAdaptorLoadInfo::AsString(TColumnItem item) const {
  if (item == nullptr) return {};
  if (IsIntegerKind()) return std::to_string(AsInteger(item));
  // A displacement component that is free shows a word in place of its number. AsDouble does not
  // make this distinction and still returns the stored component.
  if (FLoadInfoPropIndex >= lipiPrescrDispLoadX && FLoadInfoPropIndex <= lipiPrescrDispLoadZ)
    if (const auto* displacement = dynamic_cast<const model::TStructurePrescribedDispl*>(RowOf(item)->Structure())) {
      // The order X, Y, Z matches the kinds, so the distance from lipiPrescrDispLoadX picks the
      // flag: lipiPrescrDispLoadY gives 1 and thus YFree.
      const bool free[] = {displacement->XFree(), displacement->YFree(), displacement->ZFree()};
      if (free[FLoadInfoPropIndex - lipiPrescrDispLoadX]) return Tr("Free");
    }
  return TColumnDataAdaptorDouble::AsString(item);
}

// Throws for an invalid kind, as AsDouble does. A kind without a unit, or a call without a
// geometry, gives an empty string.
std::string TColumnDataAdaptorLoadInfo::DataUnit(const void* geometry) const {
  if (FLoadInfoPropIndex == lipiNone || FLoadInfoPropIndex >= kLoadInfoPropIndexCount)
    throw runtime::ERuntimeError(runtime::FormatDot("Unexpected property-index: %d", {FLoadInfoPropIndex}));
  const TLoadKind& kind = LoadKinds()[FLoadInfoPropIndex];
  if (kind.UnitType < 0 || geometry == nullptr) return {};
  // The untyped pointer has to be the results data model; nothing checks this.
  const auto* dataModel = static_cast<const results::TDataModel*>(geometry);
  return dataModel->GenInfo().UnitTypeToString(static_cast<model::TUnitType>(kind.UnitType));
}

// ---- formatter ----

TColorValue TLoadInfoColumnFormatter::GetColor() const {
  // A cell without a value has no row to take a colour from, so it falls back to the fixed
  // column's colour.
  if (Value() != nullptr) return FColorAdaptor.AsInteger(Value());
  return TFixedColumnFormatter::GetColor();
}

// Frames a group as one block: a top line on its first row and a bottom line on its last. In a
// group of four, rows 0 and 3 get one each and rows 1 and 2 neither; a group of one gets both.
TCellBorders TLoadInfoColumnFormatter::GetCellBorders() const {
  TCellBorders borders = {cbsFull, cbsFull, cbsNone, cbsNone};
  if (LocalRowIndex() == 0) borders[cbTop] = cbsFull;
  if (LocalRowIndex() >= LocalRows() - 1) borders[cbBottom] = cbsFull;
  return borders;
}

// ---- tables ----

std::int32_t TBaseLoadTable::NextID(int subTable) const {
  // One more than the last row's ID, or 1 in an empty sub table. The row count would not do,
  // because rows can share an ID: after two water loads of three nodes the IDs are 1, 1, 1, 2, 2,
  // 2 and the next is 3, not 7.
  const TModelSubTable& sub = SubTable(subTable);
  return sub.RowCount() == 0 ? 1 : sub.Row<TElementColumnDataLoadInfo>(sub.RowCount() - 1)->ID() + 1;
}

// Builds the row for one node of the structure but leaves its ID unset; the caller assigns that,
// since numbering differs between tables. The position is zero-based and must be below NodeCount.
std::unique_ptr<TElementColumnDataLoadInfo> TBaseLoadTable::MakeRow(const model::TStructure& structure, int position) {
  results::TDataModel& dataModel = *DataModel();
  const std::int32_t nodeID = structure.GetConnec(position);
  const model::TNode* node = dataModel.Nodes().Get(nodeID);
  // Forces are looked up by node number, not by position. A row without forces is still made, and
  // its force columns then read as NaN.
  auto row = std::make_unique<TElementColumnDataLoadInfo>(&dataModel, Project().EntityModel(), &structure,
                                                          structure.Forces().Get(nodeID));
  row->SetNodeNumber(nodeID);
  // If the node is not found, the row keeps its initial coordinates.
  if (node != nullptr) row->SetNodeCoordinates(node->Coord());
  // Shown counting from 1, so position 0 becomes local node 1.
  row->SetLocalEnumeration(position + 1);
  return row;
}

void TBaseLoadTable::AddStructureRows(int subTable, const model::TStructure& structure) {
  for (int k = 0; k < structure.NodeCount(); ++k) {
    auto row = MakeRow(structure, k);
    // The ID must be set before the row is appended, because NextID looks at the last row in the
    // sub table. Each node gets its own ID here, so every row is a group of one.
    row->SetID(NextID(subTable));
    SubTable(subTable).AddOwnedRow(std::move(row));
  }
}

// Adds the column whatever the dimension of the project; the 3D filter sits in AddLoadColumns. The
// kind selects the look: the ID column can be drawn as merged groups, the node numbers as fixed
// cells, and the remaining kinds as grouped values.
TColumn* TBaseLoadTable::AddLoadColumn(int subTable, TLoadInfoPropIndex kind) {
  std::unique_ptr<TColumnFormatter> formatter;
  std::unique_ptr<TColumnUserInterface> userInterface;
  if (kind == lipiID) {
    formatter = std::make_unique<TLoadInfoColumnFormatter>();
    userInterface = std::make_unique<TElementColumnUserInterface>();
  } else if (kind == lipiLocalNumber || kind == lipiNodeNumber) {
    formatter = std::make_unique<TFixedColumnFormatter>();
    userInterface = std::make_unique<TFixedColumnUserInterface>();
  } else {
    formatter = std::make_unique<TGroupedColumnFormatter>();
    userInterface = std::make_unique<TDefaultColumnUserInterface>();
  }
  TColumn* column = AddColumn(subTable, std::move(formatter), std::move(userInterface),
                              std::make_unique<TColumnDataAdaptorLoadInfo>(kind), LoadInfoColumnCaption(kind));
  // Lets the numbering columns be searched as whole numbers.
  if (kind >= lipiID && kind <= lipiNodeNumber) column->SearchData().SearchDataType = sdtInteger;
  return column;
}

// Callers can list full X, Y, Z triples; the kinds that exist only in 3D are dropped here for a 2D
// project.
void TBaseLoadTable::AddLoadColumns(int subTable, std::initializer_list<TLoadInfoPropIndex> kinds) {
  for (TLoadInfoPropIndex kind : kinds)
    if (GetIs3D() || !IsLoadInfoKindOnlyFor3D(kind)) AddLoadColumn(subTable, kind);
}

void TBaseLoadTable::AddCommonColumns(int subTable, bool withLocalNumber) {
  AddLoadColumn(subTable, lipiID);
  AddLoadColumn(subTable, lipiNodeNumber);
  // Left out for point loads, whose table passes false; the tables with several nodes per
  // structure pass true.
  if (withLocalNumber) AddLoadColumn(subTable, lipiLocalNumber);
  AddLoadColumns(subTable, {lipiCoordX, lipiCoordY, lipiCoordZ});
}

// "Load information"

void TTableDataLoads::CreateTables() {
  SetCaption(Tr("Load information"));
  // The order fixes the indices used in CreateColumns and CreateRows: 0 for point, 1 for line and
  // 2 for surface loads.
  AddSubTable(Tr("Point load"));
  AddSubTable(Tr("Line load"));
  AddSubTable(Tr("Surface load"));
}

void TTableDataLoads::CreateColumns() {
  // Dynamic load columns appear only when the calculation is dynamic.
  const bool dynamic = DataModel()->CalcInfo().IsDynamic();
  AddCommonColumns(0, false);
  AddLoadColumns(0, {lipiPointLoadX, lipiPointLoadY, lipiPointLoadZ, lipiAppliedPointLoadX, lipiAppliedPointLoadY,
                     lipiAppliedPointLoadZ});
  if (dynamic) AddLoadColumns(0, {lipiDynamicPointLoadX, lipiDynamicPointLoadY, lipiDynamicPointLoadZ});
  // In 2D one bending moment replaces the moment vectors. The test is needed for it because
  // AddLoadColumn does not filter by dimension, whereas the vector moments would be dropped in 2D
  // anyway.
  if (!GetIs3D()) {
    AddLoadColumn(0, lipiBendingMoment);
  } else {
    AddLoadColumns(0,
                   {lipiMomentX, lipiMomentY, lipiMomentZ, lipiAppliedMomentX, lipiAppliedMomentY, lipiAppliedMomentZ});
    if (dynamic) AddLoadColumns(0, {lipiDynamicMomentX, lipiDynamicMomentY, lipiDynamicMomentZ});
  }
  AddCommonColumns(1, true);
  AddLoadColumns(1, {lipiLineLoadX, lipiLineLoadY, lipiLineLoadZ, lipiAppliedLineLoadX, lipiAppliedLineLoadY,
                     lipiAppliedLineLoadZ});
  if (dynamic) AddLoadColumns(1, {lipiDynamicLineLoadX, lipiDynamicLineLoadY, lipiDynamicLineLoadZ});
  AddCommonColumns(2, true);
  AddLoadColumns(2, {lipiDistributedLoadX, lipiDistributedLoadY, lipiDistributedLoadZ, lipiAppliedDistributedLoadX,
                     lipiAppliedDistributedLoadY, lipiAppliedDistributedLoadZ});
  if (dynamic)
    AddLoadColumns(2, {lipiDynamicDistributedLoadX, lipiDynamicDistributedLoadY, lipiDynamicDistributedLoadZ});
}

void TTableDataLoads::CreateRows() {
  for (const model::TStructure* structure : DataModel()->StructureList()) {
    const auto* load = dynamic_cast<const model::TStructureLoad*>(structure);
    // The cast yields null for structures that are not loads. Disabled loads are skipped, and
    // moving loads are left to their own table.
    if (load == nullptr || !load->Enabled() || load->IsMovingLoad()) continue;
    switch (load->StructureType()) {
      case model::fsPointLoad: AddStructureRows(0, *load); break;
      case model::fsLineLoad: AddStructureRows(1, *load); break;
      case model::fsDistLoad: AddStructureRows(2, *load); break;
      default: break;
    }
  }
}

// "Prescribed displacement information"

void TTableDataDisplacements::CreateTables() {
  SetCaption(Tr("Prescribed displacement information"));
  AddSubTable(Tr("Prescribed displacements"));
}

void TTableDataDisplacements::CreateColumns() {
  AddCommonColumns(0, true);
  AddLoadColumns(0, {lipiPrescrDispLoadX, lipiPrescrDispLoadY, lipiPrescrDispLoadZ});
  // Reaction forces are added only when this hidden toggle is on.
  if (runtime::IsHiddenToggleOn("OUTPUT_REACTION_FORCES"))
    AddLoadColumns(0, {lipiReactionForceX, lipiReactionForceY, lipiReactionForceZ});
}

void TTableDataDisplacements::CreateRows() {
  // Unlike loads, prescribed displacements need no cast at this point; AsString does it when it
  // has to find the free components.
  for (const model::TStructure* structure : DataModel()->GetStructureTypeList(model::fsPrediscDispl))
    if (structure->Enabled()) AddStructureRows(0, *structure);
}

// "Moving load information"

void TMovingLoadsTable::CreateTables() {
  SetCaption(Tr("Moving load information"));
  AddSubTable(Tr("Point load"));
  AddSubTable(Tr("Line load"));
}

void TMovingLoadsTable::CreateColumns() {
  // There are no ID or node columns in this table, though the rows still carry IDs, which
  // SameGroup compares. The moment columns vanish in 2D.
  AddLoadColumns(0, {lipiLoadOriginalX, lipiLoadOriginalY, lipiLoadOriginalZ, lipiMovedLoadX, lipiMovedLoadY,
                     lipiMovedLoadZ, lipiPointLoadX, lipiPointLoadY, lipiPointLoadZ, lipiAppliedPointLoadX,
                     lipiAppliedPointLoadY, lipiAppliedPointLoadZ, lipiMomentX, lipiMomentY, lipiMomentZ});
  // Start columns come from the row's own node and forces, end columns from the far end of its
  // chain, so a single row describes the whole line.
  AddLoadColumns(
      1, {lipiLineLoadOriginalStartX, lipiLineLoadOriginalStartY, lipiLineLoadOriginalStartZ, lipiLineLoadOriginalEndX,
          lipiLineLoadOriginalEndY,   lipiLineLoadOriginalEndZ,   lipiMovedLineLoadStartX,    lipiMovedLineLoadStartY,
          lipiMovedLineLoadStartZ,    lipiMovedLineLoadEndX,      lipiMovedLineLoadEndY,      lipiMovedLineLoadEndZ,
          lipiLineLoadStartX,         lipiLineLoadStartY,         lipiLineLoadStartZ,         lipiLineLoadEndX,
          lipiLineLoadEndY,           lipiLineLoadEndZ,           lipiAppliedLineLoadStartX,  lipiAppliedLineLoadStartY,
          lipiAppliedLineLoadStartZ,  lipiAppliedLineLoadEndX,    lipiAppliedLineLoadEndY,    lipiAppliedLineLoadEndZ});
}

// One row per structure instead of one per node, made from its first node.
void TMovingLoadsTable::AddStructureRows(int subTable, const model::TStructure& structure) {
  // MakeRow reads the connectivity at position 0, which an empty structure does not have.
  if (structure.NodeCount() == 0) return;
  auto row = MakeRow(structure, 0);
  row->SetID(NextID(subTable));
  SubTable(subTable).AddOwnedRow(std::move(row));
}

void TMovingLoadsTable::CreateRows() {
  // Takes the enabled moving loads, the very ones TTableDataLoads skips, so no load shows up in
  // both tables. For line loads only the first structure of each chain is tested and gets a row; a
  // chain of three lines yields one row.
  auto isMoving = [](const model::TStructure* structure) {
    const auto* load = dynamic_cast<const model::TStructureLoad*>(structure);
    return load != nullptr && load->Enabled() && load->IsMovingLoad();
  };
  for (const model::TStructure* structure : DataModel()->GetStructureTypeList(model::fsPointLoad))
    if (isMoving(structure)) AddStructureRows(0, *structure);
  // The chains by ascending number.
  for (const auto& [chain, structures] : DataModel()->GetStructureTypeList(model::fsLineLoad).CreateChainDictionary())
    if (!structures.empty() && isMoving(structures.front())) AddStructureRows(1, *structures.front());
}

// "Water load information"

void TTableDataWaterLoads::CreateTables() {
  SetCaption(Tr("Water load information"));
  AddSubTable(Tr("Water loads"));
}

void TTableDataWaterLoads::CreateColumns() {
  AddCommonColumns(0, true);
  AddLoadColumns(0, {lipiWaterLoadX, lipiWaterLoadY, lipiWaterLoadZ});
}

void TTableDataWaterLoads::CreateRows() {
  for (const model::TStructure* structure : DataModel()->GetStructureTypeList(model::fsWDistLoad)) {
    if (!structure->Enabled()) continue;
    bool loaded = false;
    // One node with a water load longer than the tolerance is enough to keep the structure, and
    // then all its nodes are listed, including those with a zero load.
    for (const model::TStructureForces& forces : structure->Forces())
      loaded |= forces.GetResultVector(TForces::rtvWaterLoad).GetVectorLength() > 1e-10;
    // Skipping happens before an ID is taken, so the structures left out cause no gaps in the
    // numbering.
    if (!loaded) continue;
    // One ID for every node of the structure: a structure is one group.
    const std::int32_t id = NextID(0);
    // The ID stays fixed throughout this loop. Asking NextID per node, as the base
    // AddStructureRows does, would split the structure into separate groups.
    for (int k = 0; k < structure->NodeCount(); ++k) {
      auto row = MakeRow(*structure, k);
      row->SetID(id);
      SubTable(0).AddOwnedRow(std::move(row));
    }
  }
}

}  // namespace vrk::tables
