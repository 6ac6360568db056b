/*
 * Fills two sub-tables: the forces on a body with their moments and shares, and the stresses at
 * the nodes of its sides. CreateTables sets up sub-tables 0 and 1, CreateColumns builds the force
 * rows and then the columns, and CreateRows hands the rows to the sub-tables, so they have to run
 * in that order. The column adaptors read a row through an untyped item pointer, each for one kind
 * of row. The Total row has to stay last, since the formatter finds it by its position.
 */
#include "tables/model/force_tables.h"

#include <cmath>
#include <limits>

#include "model/mesh/node.h"
#include "model/phases/gen_info.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "tables/table_project.h"
#include "tables/table_texts.h"
#include "visualization/force_data.h"

namespace vrk::tables {

namespace {

using geometry::TVrkPointRec;

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// The casts are unchecked. Items of sub-table 0 must be TForceContainer and those of sub-table 1
// TSideContainter, so an adaptor may only be added to the sub-table of its own row type.
const TForceContainer& ForceRowOf(TColumnItem item) { return *static_cast<const TForceContainer*>(item); }
const TSideContainter& SideRowOf(TColumnItem item) { return *static_cast<const TSideContainter*>(item); }

int CompareTexts(const std::string& a, const std::string& b) {
  return CompareCompareBuffers(TStringObject(a).CompareValue(), TStringObject(b).CompareValue());
}

}  // namespace

std::string ForceTypeText(TForceType type) {
  // The type is used as the index, so the texts must stand in the order of the TForceType values,
  // and a new type needs its text at the matching place.
  static const char* kTexts[] = {
      "Gravity",   "Line loads",  "Prescribed displacements", "Point load", "Anchor", "Fixed-end anchor",
      "Structure", "Soil stress", "Water pressure",           "Total"};
  return Tr(kTexts[type]);
}

void TForceContainer::CalcM(const TVrkPointRec& center) {
  // The moment about the centre in the x-y plane, counter-clockwise positive, on top of the
  // force's own moment; z plays no part. A force (3, 5) acting 2 to the right of the centre and 1
  // above it adds 2 * 5 - 1 * 3 = 7.
  M = InternalM + (Location.X - center.X) * Force.Y - (Location.Y - center.Y) * Force.X;
}

// ---- force columns ----

std::string TColumnDataAdaptorForce::Header(TForcesPropIndex kind) {
  // A force column and its share column have the same header; only the unit from DataUnit, "%" for
  // the shares, tells them apart.
  switch (kind) {
    case fpiID: return Tr("Index");
    case fpiFType: return Tr("Type");
    case fpiLocX: return "X";
    case fpiLocY: return "Y";
    case fpiLocZ: return "Z";
    case fpiFX:
    case fpipFX: return Tr("F_x#");
    case fpiFY:
    case fpipFY: return Tr("F_y#");
    case fpiFZ:
    case fpipFZ: return Tr("F_z#");
    case fpiFTot:
    case fpipFTot: return "|F|";
    case fpiM:
    case fpipM: return Tr("M");
    default: return {};
  }
}

// A null item gives NaN. The index and type columns have no quantity of their own and fall to the
// default, the row's index.
double TColumnDataAdaptorForce::AsDouble(TColumnItem item) const {
  if (item == nullptr) return kNoValue;
  const TForceContainer& row = ForceRowOf(item);
  switch (FKind) {
    case fpiLocX: return row.Location.X;
    case fpiLocY: return row.Location.Y;
    case fpiLocZ: return row.Location.Z;
    case fpiFX: return row.Force.X;
    case fpiFY: return row.Force.Y;
    case fpiFZ: return row.Force.Z;
    case fpiFTot: return row.Force.GetVectorLength();
    case fpiM: return row.M;
    case fpipFX: return row.PercForceX;
    case fpipFY: return row.PercForceY;
    case fpipFZ: return row.PercForceZ;
    case fpipFTot: return row.PercForce;
    case fpipM: return row.PercM;
    default: return row.Index;
  }
}

// Answers the row's index whatever the column shows, and 0 for a null item; TryAsInteger passes
// that on and reports success in every case.
std::int32_t TColumnDataAdaptorForce::AsInteger(TColumnItem item) const {
  return item == nullptr ? 0 : ForceRowOf(item).Index;
}

bool TColumnDataAdaptorForce::TryAsInteger(TColumnItem item, std::int32_t& value) const {
  value = AsInteger(item);
  return true;
}

std::string TColumnDataAdaptorForce::AsString(TColumnItem item) const {
  if (item == nullptr) return {};
  const TForceContainer& row = ForceRowOf(item);
  // The Total row stands for no single force, so its index and location cells are blank. AsDouble
  // still answers a number for them, which is why the test has to be made here, before the base
  // class formats the value.
  const bool total = row.ForceType == ftTotal;
  switch (FKind) {
    case fpiID: return total ? std::string() : std::to_string(row.Index);
    case fpiFType: return ForceTypeText(row.ForceType);
    case fpiLocX:
    case fpiLocY:
    case fpiLocZ:
      if (total) return {};
      break;
    default: break;
  }
  return TColumnDataAdaptorDouble::AsString(item);
}

std::string TColumnDataAdaptorForce::DataUnit(const void* geometry) const {
  if (geometry == nullptr) return {};
  // "geometry" must point to a results::TDataModel, as the cast is unchecked; null gives no unit.
  const model::TGenInfo& genInfo = static_cast<const results::TDataModel*>(geometry)->GenInfo();
  const std::string length = genInfo.UnitTypeToString(model::utDistance);
  switch (FKind) {
    case fpiLocX:
    case fpiLocY:
    case fpiLocZ: return length;
    case fpiFX:
    case fpiFY:
    case fpiFZ:
    case fpiFTot: return genInfo.UnitTypeToString(model::utPointForce);
    case fpiM: {
      const std::string force = genInfo.UnitTypeToString(model::utForce);
      // With kN and m the moment unit is "kNm" in an axisymmetric model and "kNm/m", per unit of
      // length, in the others.
      return FAxisymmetric ? runtime::FormatDot("%s%s", {force, length})
                           : runtime::FormatDot("%s%s/%s", {force, length, length});
    }
    case fpipFX:
    case fpipFY:
    case fpipFZ:
    case fpipFTot:
    case fpipM: return "%";
    default: return {};
  }
}

int TColumnDataAdaptorForce::Compare(TColumnItem a, TColumnItem b) const {
  // Types are compared by their translated texts. The base comparison is left for the other
  // columns, because AsDouble answers the row index for a type.
  if (FKind == fpiFType) return CompareTexts(AsString(a), AsString(b));
  return TColumnDataAdaptorDouble::Compare(a, b);
}

TSortKeyKind TColumnDataAdaptorForce::SortKeyKind() const {
  // A numeric key would put the type column in index order, so it offers none and leaves the
  // ordering to Compare.
  return FKind == fpiFType ? TSortKeyKind::skNone : TSortKeyKind::skDouble;
}

// ---- stress columns ----

std::string TColumnDataAdaptorForceStress::Header(TForcesPropIndex kind) {
  switch (kind) {
    case fpiID: return Tr("Item");
    case fpiNodeID: return Tr("Node id");
    case fpiWP: return "\xCF\x83_W#";
    case fpiNormalSoilStress: return "\xCF\x83'_n#";
    case fpiShearSoilStress: return "\xCF\x84_s#";
    case fpiShearSoilStressT: return "\xCF\x84_t#";
    default: return {};
  }
}

double TColumnDataAdaptorForceStress::AsDouble(TColumnItem item) const {
  if (item == nullptr) return kNoValue;
  const TSideContainter& row = SideRowOf(item);
  // Read before the kind is looked at, so every column, the node id included, needs a row with a
  // side and a node number valid for that side.
  const visualization::TSFForces& forces = row.Side->Forces(row.NodeCnt);
  switch (FKind) {
    case fpiNodeID: return AsInteger(item);
    case fpiWP: return forces.WaterLoadValue;
    case fpiNormalSoilStress: return forces.SoilStressNormalLoadValue;
    case fpiShearSoilStress: return forces.SoilStressShearLoadSValue;
    case fpiShearSoilStressT: return forces.SoilStressShearLoadTValue;
    // One number for side and node that sorts by side first: side 3, node 2 gives 3000002. This
    // holds as long as a side has fewer than a million nodes.
    default: return row.SideCnt * 1e6 + row.NodeCnt;
  }
}

std::int32_t TColumnDataAdaptorForceStress::AsInteger(TColumnItem item) const {
  if (item == nullptr || FKind != fpiNodeID) return 0;
  const TSideContainter& row = SideRowOf(item);
  const model::TNode* node = row.Side->Nodes(row.NodeCnt);
  // A side position without a node shows as id 0.
  return node != nullptr ? node->ID() : 0;
}

bool TColumnDataAdaptorForceStress::TryAsInteger(TColumnItem item, std::int32_t& value) const {
  value = AsInteger(item);
  return true;
}

std::string TColumnDataAdaptorForceStress::AsString(TColumnItem item) const {
  if (item == nullptr) return {};
  const TSideContainter& row = SideRowOf(item);
  // Both numbers start at 0, as CreateRows counts them, so the first row reads "0 - 0".
  if (FKind == fpiID) return runtime::FormatDot("%d - %d", {row.SideCnt, row.NodeCnt});
  if (FKind == fpiNodeID) return std::to_string(AsInteger(item));
  return TColumnDataAdaptorDouble::AsString(item);
}

std::string TColumnDataAdaptorForceStress::DataUnit(const void* geometry) const {
  if (FKind == fpiID || FKind == fpiNodeID || geometry == nullptr) return {};
  const model::TGenInfo& genInfo = static_cast<const results::TDataModel*>(geometry)->GenInfo();
  return runtime::FormatDot("%s/%s^2#",
                            {genInfo.UnitTypeToString(model::utForce), genInfo.UnitTypeToString(model::utDistance)});
}

int TColumnDataAdaptorForceStress::Compare(TColumnItem a, TColumnItem b) const {
  return TColumnDataAdaptorDouble::Compare(a, b);
}

// A double key serves every column here, the text "side - node" too, since AsDouble answers an
// ordered number for it.
TSortKeyKind TColumnDataAdaptorForceStress::SortKeyKind() const { return TSortKeyKind::skDouble; }

// ---- formatter ----

TCellBorders TForceColumnFormatter::GetCellBorders() const {
  // The count includes the Total row and Row() starts at 0. With 8 rows, row 6 is the last force
  // and row 7 the Total; these two get borders of their own and the rest keep the default.
  if (FNrRows == Row() + 2) return {cbsLight, cbsLight, cbsNone, cbsFull};
  if (FNrRows == Row() + 1) return {cbsNone, cbsFull, cbsFull, cbsFull};
  return TDefaultColumnFormatter::GetCellBorders();
}

TTableFont TForceColumnFormatter::GetFont() const {
  TTableFont font = TDefaultColumnFormatter::GetFont();
  font.Bold = FNrRows == Row() + 1;
  return font;
}

// ---- table ----

void TTableDataForceStress::CreateTables() {
  SetCaption(Tr("Forces"));
  // The one result row is the Total that BuildForceRows appends at the end. The order of the two
  // AddSubTable calls fixes the numbers 0 and 1 used further down.
  AddSubTable(Tr("Force data")).Manager().SetResultRows(1);
  AddSubTable(Tr("Stress data"));
}

void TTableDataForceStress::BuildForceRows() {
  // The flag and not an empty list marks the work as done: CreateRows empties the list, and a
  // later call would otherwise build the rows again.
  if (FForceRowsBuilt) return;
  FForceRowsBuilt = true;
  auto add = [&](TForceType type, const TVrkPointRec& location, const TVrkPointRec& force, double internalM = 0) {
    auto row = std::make_unique<TForceContainer>();
    row->ForceType = type;
    row->Location = location;
    row->Force = force;
    row->InternalM = internalM;
    FForceRows.push_back(std::move(row));
  };
  // Gravity gets its row whatever its size. The soil and water forces below need a length of at
  // least 1e-5, which keeps out sides that carry practically nothing.
  add(ftGravity, FForceData.GravityPoint(), FForceData.GravityForce());
  const visualization::TSFSideListList& straight = FForceData.SideStructure().StraightSides();
  for (const auto& side : straight)
    if (side->SoilStressForce.GetVectorLength() >= 1e-5)
      add(ftSoilStress, side->SoilStressLocation, side->SoilStressForce);
  // A second pass over the same sides, so that all soil rows come before all water rows instead of
  // alternating side by side.
  for (const auto& side : straight)
    if (side->WaterPressureForce.GetVectorLength() >= 1e-5)
      add(ftWaterPressure, side->WaterPressureLocation, side->WaterPressureForce);
  const visualization::TStructureInformation& information = FForceData.StructureInformation();
  for (const auto& list : information.EQStructureSideListList)
    if (list.StructureType() == model::fsLineLoad) add(ftLineLoad, list.EQForceLocation, list.EQForce);
  for (const auto& list : information.EQStructureSideListList)
    if (list.StructureType() == model::fsPrediscDispl) add(ftPrescribeDisplacement, list.EQForceLocation, list.EQForce);
  for (const visualization::TStructuresForce& force : information.StructuresForces) {
    TForceType type = ftStructure;
    // A force without a structure, or with one of another type, keeps the general type
    // ftStructure.
    switch (force.Structure != nullptr ? force.Structure->StructureType() : model::fsNone) {
      case model::fsPointLoad: type = ftPointLoad; break;
      case model::fsFixedAnchor: type = ftFixedAnchor; break;
      case model::fsNodeToNodeAnchor: type = ftN2NAnchor; break;
      default: break;
    }
    add(type, force.Location, force.Force, force.Moment);
  }
  TVrkPointRec sum;
  double sumM = 0;
  for (std::size_t i = 0; i < FForceRows.size(); ++i) {
    TForceContainer& row = *FForceRows[i];
    row.Index = static_cast<std::int32_t>(i + 1);
    // Moments are taken about the point where gravity acts, so the gravity row itself gets a
    // moment of 0. CalcM has to run before M is added to the sum.
    row.CalcM(FForceData.GravityPoint());
    sum = sum + row.Force;
    sumM += row.M;
  }
  // The shares are measured against sums of absolute values, so opposite forces do not cancel in
  // the divisor. Forces of 30 and -10 in x give 40, thus shares of 75 and -25 %, and the Total of
  // 20 shows 50 %.
  double sx = 0, sy = 0, sz = 0, sf = 0, sm = 0;
  for (const auto& row : FForceRows) {
    sx += std::fabs(row->Force.X);
    sy += std::fabs(row->Force.Y);
    sz += std::fabs(row->Force.Z);
    sf += row->Force.GetVectorLength();
    sm += std::fabs(row->M);
  }
  // Added only after both sums are complete, or the Total would count itself. Its M is the sum of
  // the rows' moments; CalcM is not used, as the Total has no location of its own.
  auto total = std::make_unique<TForceContainer>();
  total->ForceType = ftTotal;
  total->Force = sum;
  total->M = sumM;
  FForceRows.push_back(std::move(total));
  // A direction without any force has a sum near 0; its shares become 0 instead of a division by
  // zero. The sign of the value is kept.
  auto share = [](double value, double whole) { return whole > 1e-10 ? value * 100 / whole : 0.0; };
  for (const auto& row : FForceRows) {
    row->PercForceX = share(row->Force.X, sx);
    row->PercForceY = share(row->Force.Y, sy);
    row->PercForceZ = share(row->Force.Z, sz);
    row->PercForce = share(row->Force.GetVectorLength(), sf);
    row->PercM = share(row->M, sm);
  }
}

void TTableDataForceStress::CreateColumns() {
  // Must come first: the row count given to the formatters below is taken from the finished list,
  // the Total included.
  BuildForceRows();
  const bool is3D = GetIs3D();
  const bool axisymmetric = DataModel()->GenInfo().AnalysisType == model::atAxisymmetric;
  auto fixed = [&](int sub, std::unique_ptr<TColumnDataAdaptor> adaptor, const std::string& header) {
    TColumn* column = AddColumn(sub, std::make_unique<TFixedColumnFormatter>(),
                                std::make_unique<TFixedColumnUserInterface>(), std::move(adaptor), header);
    column->SearchData().SearchDataType = sdtInteger;
  };
  const int forceRows = static_cast<int>(FForceRows.size());
  fixed(0, std::make_unique<TColumnDataAdaptorForce>(fpiID, axisymmetric), TColumnDataAdaptorForce::Header(fpiID));
  // The order of the kinds is the order of the columns, each force component followed by its
  // share. Together with the index column this makes 12 columns in 2D and 15 in 3D.
  std::vector<TForcesPropIndex> kinds = {fpiFType, fpiLocX, fpiLocY};
  if (is3D) kinds.push_back(fpiLocZ);
  kinds.insert(kinds.end(), {fpiFX, fpipFX, fpiFY, fpipFY});
  if (is3D) kinds.insert(kinds.end(), {fpiFZ, fpipFZ});
  kinds.insert(kinds.end(), {fpiFTot, fpipFTot, fpiM, fpipM});
  for (TForcesPropIndex kind : kinds) {
    TColumn* column = AddColumn(
        0, std::make_unique<TForceColumnFormatter>(forceRows), std::make_unique<TDefaultColumnUserInterface>(),
        std::make_unique<TColumnDataAdaptorForce>(kind, axisymmetric), TColumnDataAdaptorForce::Header(kind));
    if (kind == fpiFType) column->SearchData().SearchDataType = sdtString;
  }
  fixed(1, std::make_unique<TColumnDataAdaptorForceStress>(fpiID), TColumnDataAdaptorForceStress::Header(fpiID));
  fixed(1, std::make_unique<TColumnDataAdaptorForceStress>(fpiNodeID),
        TColumnDataAdaptorForceStress::Header(fpiNodeID));
  // The helper has just set this column to integer search, but its cells are texts such as "3 -
  // 2", so it is set to text search afterwards.
  SubTable(1).Manager().ColumnList().Items(0)->SearchData().SearchDataType = sdtString;
  std::vector<TForcesPropIndex> stresses = {fpiWP, fpiNormalSoilStress, fpiShearSoilStress};
  if (is3D) stresses.push_back(fpiShearSoilStressT);
  for (TForcesPropIndex kind : stresses)
    AddColumn(1, std::make_unique<TDefaultColumnFormatter>(), std::make_unique<TDefaultColumnUserInterface>(),
              std::make_unique<TColumnDataAdaptorForceStress>(kind), TColumnDataAdaptorForceStress::Header(kind));
}

void TTableDataForceStress::CreateRows() {
  // Ownership moves to the sub-table and leaves null pointers behind in the list, hence the clear.
  // The rows exist only once CreateColumns has run, as it is the caller of BuildForceRows.
  for (auto& row : FForceRows) SubTable(0).AddOwnedRow(std::move(row));
  FForceRows.clear();
  int sideCount = 0;
  for (const visualization::TSFSide* side : FForceData.SideStructure().SideList()) {
    for (int n = 0; n < side->NodeCount(); ++n)
      SubTable(1).AddOwnedRow(std::make_unique<TSideContainter>(TSideContainter{sideCount, n, side}));
    ++sideCount;
  }
}

}  // namespace vrk::tables
