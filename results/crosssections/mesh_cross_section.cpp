/*
 * Keeps a cut through the mesh, evaluates results at its points and integrates them.
 * BuildCrossSectionList fills the cut through DoBuildCrossSectionList;
 * CalculateValuesForCrossSectionSoilElemList then writes one value per requested contour type into
 * the points, and the Integrate methods read the points through a sampler given by the caller.
 * Most elements interpolate node values in parallel blocks, while material-point elements follow
 * on one thread through a cache of positions. Moving the section or setting its height empties the
 * lists, so the cut must be built again before it is evaluated. The last request is remembered,
 * and an equal one returns at once.
 */
#include "results/crosssections/mesh_cross_section.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "model/definitions/contour_type_classes.h"
#include "model/mesh/node.h"
#include "results/crosssections/cross_section_line.h"
#include "results/crosssections/mesh_cross_section_2d.h"
#include "results/crosssections/plane_cross_sections.h"
#include "results/crosssections/vertex_hash.h"
#include "results/datamodel/data_model.h"
#include "results/materialpoints/material_point_tools.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/errors.h"

namespace vrk::results {

using geometry::TVrkPointRec;
using model::TContourType;

// ---- phreatic line ----

void TCSPhreaticLine::AddLinepiece(const TVrkPointRec& p1, const TVrkPointRec& p2) {
  // Each piece becomes a poly of its own, even when it touches the one before, so three connected
  // segments take three entries.
  auto poly = std::make_unique<geometry::TPoly>();
  poly->Add(p1);
  poly->Add(p2);
  FLines.push_back(std::move(poly));
}

const geometry::TPoly& TCSPhreaticLine::GetLine(int index) const {
  if (index < 0 || index >= NrLines())
    throw runtime::EIndexOutOfBounds("Phreatic line index " + std::to_string(index) + " is outside 0 to " +
                                     std::to_string(NrLines() - 1));
  return *FLines[static_cast<std::size_t>(index)];
}

bool IsCrossSectionStructureType(model::TStructureType type) {
  // BuildStructureList passes over a structure whose type is not named here, so a new type gives
  // no cut until it is added.
  return model::IsOneOf(
      type, {model::fsBeam, model::fsPlate, model::fsPlate2D, model::fsInterface, model::fsGeoGrid, model::fsWell,
             model::fsDrain, model::fsEmbeddedPile, model::fsVolumePile, model::fsFixedAnchor,
             model::fsNodeToNodeAnchor, model::fsAnchorGroutBody, model::fsGeoGrid2D, model::fsEmbeddedPileRow});
}

// ---- construction ----

std::unique_ptr<TBaseCrossSection> TBaseCrossSection::CreateFromCSPoints(TDataModel& dataModel, int crossSectionNumber,
                                                                         const TCrossSectionPoints& csPoints,
                                                                         TCSDataMode dataMode,
                                                                         const TSoilElemFilter* filter) {
  std::unique_ptr<TBaseCrossSection> result;
  // Only the free section takes all three points; the horizontal one needs just the height, and
  // the others two points with IsInfinite.
  switch (csPoints.CSType) {
    case model::cstHorizontal:
      result = std::make_unique<THorizontalMeshCrossSection>(dataModel, crossSectionNumber, csPoints.Height(), filter);
      break;
    case model::cstVertical:
      result = std::make_unique<TVerticalCrossSection>(dataModel, crossSectionNumber, csPoints.P1, csPoints.P2,
                                                       csPoints.IsInfinite, filter);
      break;
    case model::cstFree:
      result = std::make_unique<TFreeMeshCrossSection>(dataModel, crossSectionNumber, csPoints.P1, csPoints.P2,
                                                       csPoints.P3, filter);
      break;
    case model::cst2D:
      result = std::make_unique<TMeshCrossSection2D>(dataModel, crossSectionNumber, csPoints.P1, csPoints.P2,
                                                     csPoints.IsInfinite, filter);
      break;
    case model::cst3DLine:
      result = std::make_unique<TCrossSectionLine>(dataModel, crossSectionNumber, csPoints.P1, csPoints.P2,
                                                   csPoints.IsInfinite, filter);
      break;
    // A type without a case gives null, which the caller has to test for.
    default: return nullptr;
  }
  // Both fields are set after construction, so a derived constructor must not depend on them.
  result->FCSDataMode = dataMode;
  result->FSource = csPoints;
  return result;
}

TBaseCrossSection::TBaseCrossSection(TDataModel& dataModel, int crossSectionNumber, const TVrkPointRec& p1,
                                     const TVrkPointRec& p2, const TSoilElemFilter* filter)
    : FDataModel(&dataModel), FP1(p1), FP2(p2) {
  SetCrossSectionNumber(crossSectionNumber);
  // The node results are made from this filter, so it has to exist before RebindNodeResults runs.
  FResultFilter = std::make_unique<TResultFilter>(dataModel);
  FResultFilter->SetShowStressForNonPorous(ssfnpFromProjectSetting);
  RebindNodeResults();
  // The section owns its element filter: a given one is cloned, and null is replaced by a default
  // one.
  FFilter = filter != nullptr ? filter->Clone() : std::make_unique<TSoilElemFilter>();
}

TBaseCrossSection::~TBaseCrossSection() = default;

void TBaseCrossSection::RebindNodeResults() {
  FNodeResults = std::make_unique<TDataModelNodeResults>(*FDataModel, *FResultFilter);
}

void TBaseCrossSection::SetCrossSectionNumber(int value) {
  FCrossSectionNumber = value;
  // Number 0 gives A (65) and 25 gives Z; from 26 on the codes simply continue with the characters
  // after Z, not with a second letter.
  FID = static_cast<char32_t>(65 + value);
}

// Encodes FID as UTF-8 in one, two or three bytes. Section number 63 is code 128, the first to
// need two. Number 100 is code 165 (0xA5): the lead byte is 0xC0 | 2 = 0xC2 and the second 0x80 |
// 0x25 = 0xA5. The three-byte form covers codes up to 0xFFFF.
std::string TBaseCrossSection::IDText() const {
  std::string text;
  const auto c = static_cast<std::uint32_t>(FID);
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

void TBaseCrossSection::SetP1(const TVrkPointRec& value) {
  // CalculatePlane runs after every single change, so while several points are being replaced one
  // by one it sees a mix of old and new ones; the result counts only after the last.
  FP1 = value;
  CalculatePlane();
}

void TBaseCrossSection::SetP2(const TVrkPointRec& value) {
  FP2 = value;
  CalculatePlane();
}

void TBaseCrossSection::SetP3(const TVrkPointRec& value) {
  FP3 = value;
  CalculatePlane();
}

void TBaseCrossSection::SetHeightValue(double value) {
  FHeightValue = value;
  // Three points with the same Y span the horizontal plane; for a value of 3 they are (0, 3, 0),
  // (1, 3, 0) and (0, 3, 1). The existing cut belongs to the former height and is dropped.
  FP1 = {0, value, 0};
  FP2 = {1, value, 0};
  FP3 = {0, value, 1};
  EmptyCrossSectionLists();
}

void TBaseCrossSection::SwitchDataModel(TDataModel& dataModel) {
  FDataModel = &dataModel;
  // The result filter and the node results read the model: follow it.
  const TShowStressForNonPorous show = FResultFilter->ShowStressForNonPorous();
  // This destroys the old filter, so its setting had to be read before, and the node results made
  // from it are replaced right after. The cut itself is kept.
  FResultFilter = std::make_unique<TResultFilter>(dataModel);
  FResultFilter->SetShowStressForNonPorous(show);
  RebindNodeResults();
}

// ---- building ----

void TBaseCrossSection::BuildCrossSectionList(double tolerance) {
  DoBuildCrossSectionList(tolerance);
  // New points carry no values. Were the last request still remembered, an equal one would return
  // early and leave them empty.
  InvalidateEvaluation();
}

void TBaseCrossSection::EmptyCrossSectionLists() {
  // The material-point cache was filled with positions of the cut's points, so it goes together
  // with them. The phreatic line is made again when next asked for.
  FMaterialPointToolsWithCache.reset();
  FCrossSectionSoilElemList.Clear();
  FCSStructureList.Clear();
  FPhreaticLine.reset();
}

void TBaseCrossSection::Move(double distance) {
  // The three points shift by the normal from before the move, and CalculatePlane waits until all
  // have shifted so that it sees matching points. With normal (0, 1, 0) and distance 2, each Y
  // grows by 2.
  FP1 = FP1 + distance * FNormal;
  FP2 = FP2 + distance * FNormal;
  FP3 = FP3 + distance * FNormal;
  CalculatePlane();
  EmptyCrossSectionLists();
}

TCSPhreaticLine* TBaseCrossSection::PhreaticLine() {
  // Made on first use and kept until EmptyCrossSectionLists. The section stays the owner, so the
  // pointer must not be held across a move or a change of height.
  if (!FPhreaticLine) FPhreaticLine = CreatePhreaticLine();
  return FPhreaticLine.get();
}

// An empty object rather than null, here and in the two methods below, so the result can be read
// without a null test.
std::unique_ptr<TCSPhreaticLine> TBaseCrossSection::CreatePhreaticLine() { return std::make_unique<TCSPhreaticLine>(); }

std::unique_ptr<geometry::TPoly> TBaseCrossSection::GetCrossSectionContour() const {
  return std::make_unique<geometry::TPoly>();
}

std::unique_ptr<geometry::TPoly> TBaseCrossSection::GetCrossSectionPlane() const {
  return std::make_unique<geometry::TPoly>();
}

TVrkPointRec TBaseCrossSection::GetNodeCoord(const model::TNode& node) const {
  return FDataModel->CalcInfo().UpdatedMesh ? node.UpdatedCoord() : node.Coord();
}

void TBaseCrossSection::GetBorders(double& minGamma, double& maxGamma, double& currentGamma) const {
  currentGamma = FGamma;
  // Starting from the present value keeps it within the range even when the plane lies outside the
  // model's box.
  minGamma = maxGamma = FGamma;
  const geometry::TBox& box = FDataModel->GeometryBounds();
  for (int corner = 0; corner < 8; ++corner) {
    // The three low bits of the corner number choose the maximum or minimum per axis: corner 5 is
    // binary 101, hence MaxX, MinY, MaxZ. A dot product with a fixed normal is linear, so its
    // extremes over the box lie at corners and eight values are enough.
    const TVrkPointRec c{corner & 1 ? box.MaxX() : box.MinX(), corner & 2 ? box.MaxY() : box.MinY(),
                         corner & 4 ? box.MaxZ() : box.MinZ()};
    const double g = TVrkPointRec::Dot(FNormal, c);
    minGamma = std::min(minGamma, g);
    maxGamma = std::max(maxGamma, g);
  }
}

void TBaseCrossSection::ResetBounds() {
  // The limits start inverted so that the first point replaces both. Without points they stay that
  // way, and a minimum above its maximum tells that the cut is empty.
  FMinX = FMinY = FMinZ = 1e200;
  FMaxX = FMaxY = FMaxZ = -1e200;
}

void TBaseCrossSection::CalculateBounds() {
  ResetBounds();
  for (const auto& elem : FCrossSectionSoilElemList)
    for (const TCrossSectionSoilElemPoint& p : elem->Points()) {
      const TVrkPointRec& c = p.Coord();
      FMinX = std::min(FMinX, c.X);
      FMaxX = std::max(FMaxX, c.X);
      FMinY = std::min(FMinY, c.Y);
      FMaxY = std::max(FMaxY, c.Y);
      FMinZ = std::min(FMinZ, c.Z);
      FMaxZ = std::max(FMaxZ, c.Z);
    }
}

void TBaseCrossSection::SetBounds(const TVrkPointRec& low, const TVrkPointRec& high) {
  FMinX = low.X;
  FMinY = low.Y;
  FMinZ = low.Z;
  FMaxX = high.X;
  FMaxY = high.Y;
  FMaxZ = high.Z;
}

void TBaseCrossSection::ReEvaluatePointCoordinates() {
  if (FCSDataMode == csdmStructure) return;
  const bool updated = FDataModel->CalcInfo().UpdatedMesh;
  for (const auto& elem : FCrossSectionSoilElemList) ReEvaluatePointCoordinates(*elem, updated);
}

// The local position of a point stays fixed, so the point follows its element: its coordinate is
// the sum of shape value times node position. With two nodes at X = 0 and X = 4 and shape values
// 0.25 and 0.75 it lands at X = 3. The values stored in the points are left alone.
void TBaseCrossSection::ReEvaluatePointCoordinates(TCrossSectionSoilElem& elem, bool updated) {
  // The coordinate quantities at a node are its position in the mesh the
  // step uses: gathered once per element, then interpolated per point.
  std::array<TVrkPointRec, model::kMaxShapeNodes> nodes{};
  model::TSoilElem& soilElem = *elem.SoilElem();
  // This count bounds both the gathering and the sum below, keeping them within the fixed array.
  const std::size_t count = std::min(soilElem.Nodes().size(), nodes.size());
  for (std::size_t i = 0; i < count; ++i) {
    const model::TNode& node = *soilElem.Nodes()[i];
    nodes[i] = updated ? node.UpdatedCoord() : node.Coord();
  }
  for (TCrossSectionSoilElemPoint& p : elem.Points()) {
    const model::TShapeArray shape = soilElem.GetShapeArray(p.LocalPos().X, p.LocalPos().Y, p.LocalPos().Z);
    TVrkPointRec c{};
    for (std::size_t i = 0; i < count; ++i) c = c + shape[i] * nodes[i];
    p.SetCoord(c);
  }
}

// ---- structures ----

void TBaseCrossSection::BuildStructureList(std::span<model::TStructure* const> structures) {
  FCSStructureList.Clear();
  for (model::TStructure* structure : structures) {
    if (structure == nullptr || !IsCrossSectionStructureType(structure->StructureType())) continue;
    const model::TShapeData* shape = structure->ShapeData();
    if (shape == nullptr) continue;
    // Faces are tested first: a surface is cut face by face and its pieces are then joined. A
    // structure without faces is treated as a line, with one call per pair of neighbouring nodes,
    // so 4 nodes give 3 calls, and no nodes give none. These segments are not merged.
    if (shape->NrFaces() > 0) {
      for (int face = 0; face < shape->NrFaces(); ++face) AddStructureFaceCut(*structure, face);
      FCSStructureList.MergeStructure(structure);
    } else if (structure->NodeCount() == 1) {
      AddPointStructureCut(*structure);
    } else {
      for (int i = 0; i + 1 < structure->NodeCount(); ++i) AddLineStructureCut(*structure, i);
    }
  }
}

TCrossSectionStructure& TBaseCrossSection::AddStructureCut(model::TStructure& structure, int count) {
  // The list holds its cuts by pointer, so the returned reference survives later additions. It
  // ends when the cut is removed, which MergeStructure does to each piece it joins onto another.
  FCSStructureList.Add(std::make_unique<TCrossSectionStructure>(&structure, count));
  return FCSStructureList.GetCrossSectionStructure(FCSStructureList.Count() - 1);
}

TStructureResults TBaseCrossSection::InterpolateStructureResults(model::TStructure& structure, int a, int b,
                                                                 double t) const {
  // A fresh point serves for its all-NaN results: in soil mode they are returned as they are, and
  // otherwise the types skipped below keep their NaN.
  TCSStructurePoint point;
  if (FCSDataMode == csdmSoil) return point.StructureResults;
  model::TNode* nodeA = structure.GetNode(a);
  model::TNode* nodeB = structure.GetNode(b);
  for (std::size_t ct = 0; ct < model::kContourTypeCount; ++ct) {
    const auto contourType = static_cast<TContourType>(ct);
    if (!model::IsStructureNodeContourType(contourType)) continue;
    // A quantity the step cannot give at structure nodes reads NaN rather
    // than failing the whole cut.
    const double va =
        FDataModel->GetStructureNodeContourTypeData(contourType, &structure, nodeA, stNormalSmoothing, true);
    // Equal indices mean a single node, which spares the second query.
    const double vb =
        a == b ? va
               : FDataModel->GetStructureNodeContourTypeData(contourType, &structure, nodeB, stNormalSmoothing, true);
    // The weight t runs from 0 at node a to 1 at node b: va = 8, vb = 4 and t = 0.25 give 7. NaN
    // at either node gives NaN, even where its weight is 0.
    point.StructureResults[ct] = (1 - t) * va + t * vb;
  }
  return point.StructureResults;
}

// ---- values ----

void TBaseCrossSection::InvalidateEvaluation() { FEvaluatedResultTypes.clear(); }

// Called for each material-point element, but works only while there is no cache. The points of
// all such elements are registered in one go, so the first call serves the rest.
void TBaseCrossSection::BuildMaterialPointCache() {
  if (FMaterialPointToolsWithCache) return;
  geometry::TVector3dList positions;
  for (const auto& elem : FCrossSectionSoilElemList) {
    if (!elem->SoilElem()->IsMPM()) continue;
    for (const TCrossSectionSoilElemPoint& p : elem->Points()) positions.Add(p.Coord().AsVector3d());
  }
  // Neighbouring elements can have points at the same place; merging them first avoids registering
  // a position twice.
  MergeCloseVertices(positions, 1e-12);
  std::vector<double> flat;
  flat.reserve(static_cast<std::size_t>(positions.Count()) * 3);
  for (const geometry::TVector3d& v : positions.Items()) flat.insert(flat.end(), v.begin(), v.end());
  FMaterialPointToolsWithCache = std::make_unique<TMaterialPointToolsWithCache>(*FDataModel);
  FMaterialPointToolsWithCache->AddCoordinates(flat);
}

namespace {

// The node results an evaluation reads through. A quantity defined at nodes
// (coordinates, displacements; not the pore pressures, which a step may give
// per element) has one value per node whichever element asks, so each node
// of the cut elements is asked once per evaluated quantity, by the first
// element that needs it, however many cut elements share it: the result
// store's query path costs far more than the interpolation at the points.
// The table has a slot per node ID up to the model's node count (IDs are
// small positive numbers; a node with another ID is served without it),
// and is left out when the cut is small against the mesh. Blocks on
// several threads fill it at once: a slot holds a double's bits xor
// kUnknown, 0 until set; two threads meeting an empty slot both ask and
// store the same value.
class TSharedNodeResults final : public ICrossSectionNodeResults {
 public:
  TSharedNodeResults(ICrossSectionNodeResults& results, int nodeCount, std::size_t cutElements,
                     std::span<const TContourType> contourTypes, std::int32_t paramIndex, bool smoothed)
      : FResults(results), FParamIndex(paramIndex), FSmoothed(smoothed) {
    // Types that do not qualify are still served, but go to FResults on each call. A type
    // requested twice gets one set of slots.
    for (const TContourType contourType : contourTypes)
      if (model::IsNodeContourType(contourType) && !model::IsGroundwaterContourType(contourType) &&
          std::find(FTypes.begin(), FTypes.end(), contourType) == FTypes.end())
        FTypes.push_back(contourType);
    if (FTypes.empty() || nodeCount <= 0) return;
    // One slot more than there are nodes, so IDs from 1 to the node count index directly; 100
    // nodes take 101 slots.
    const auto slots = static_cast<std::size_t>(nodeCount) + 1;
    // Every slot has to be zeroed up front, which a small cut would not earn back. Past the limit
    // FSlots stays 0, and Entry then answers null to every request.
    if (slots > 16 * model::kMaxShapeNodes * cutElements + 1024) return;
    FSlots = slots;
    FValues.assign(FSlots * FTypes.size(), 0);
  }

  double NodeValue(TContourType contourType, model::TSoilElem& soilElem, model::TNode& node, std::int32_t paramIndex,
                   bool smoothed) override {
    std::uint64_t* entry = Entry(contourType, node, paramIndex, smoothed);
    if (entry == nullptr) return FResults.NodeValue(contourType, soilElem, node, paramIndex, smoothed);
    // Relaxed order is enough, because the slot holds the complete value and no other memory is
    // published through it.
    std::atomic_ref<std::uint64_t> slot(*entry);
    std::uint64_t stored = slot.load(std::memory_order_relaxed);
    if (stored == 0) {
      const double value = FResults.NodeValue(contourType, soilElem, node, paramIndex, smoothed);
      std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
      // The one NaN pattern that marks an empty slot is kept as a NaN.
      if (bits == kUnknown) bits = std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN());
      // The xor turns kUnknown, and nothing else, into 0. That lets a zero-filled table mean
      // empty, while a real value of 0.0 is stored as kUnknown and is not mistaken for an empty
      // slot.
      stored = bits ^ kUnknown;
      slot.store(stored, std::memory_order_relaxed);
    }
    return std::bit_cast<double>(stored ^ kUnknown);
  }
  // A slot holds a single number, so stresses and strains are passed on without being kept.
  TStressRec NodeStress(model::TSoilElem& soilElem, model::TNode& node, bool smoothed) override {
    return FResults.NodeStress(soilElem, node, smoothed);
  }
  TStrainRec NodeStrain(TContourType strainType, model::TSoilElem& soilElem, model::TNode& node,
                        bool smoothed) override {
    return FResults.NodeStrain(strainType, soilElem, node, smoothed);
  }
  bool IsResultFiltered(TContourType contourType, const model::TSoilElem& soilElem) const override {
    return FResults.IsResultFiltered(contourType, soilElem);
  }

 private:
  // A signalling NaN with a payload of its own.
  static constexpr std::uint64_t kUnknown = 0x7FF4C0DE00000001ull;

  // Slots hold values for one parameter index and one smoothing choice; a request with others gets
  // null and bypasses the table. The types lie one after another: with 101 slots, node 7 of the
  // second type is entry 1 * 101 + 7 = 108.
  std::uint64_t* Entry(TContourType contourType, const model::TNode& node, std::int32_t paramIndex, bool smoothed) {
    if (FSlots == 0 || paramIndex != FParamIndex || smoothed != FSmoothed) return nullptr;
    const auto type = std::find(FTypes.begin(), FTypes.end(), contourType);
    if (type == FTypes.end()) return nullptr;
    const std::int32_t id = node.ID();
    if (id < 0 || static_cast<std::size_t>(id) >= FSlots) return nullptr;
    return &FValues[static_cast<std::size_t>(type - FTypes.begin()) * FSlots + static_cast<std::size_t>(id)];
  }

  ICrossSectionNodeResults& FResults;
  const std::int32_t FParamIndex;
  const bool FSmoothed;
  std::vector<TContourType> FTypes;
  std::size_t FSlots = 0;
  // Sized in the constructor and not afterwards, since threads work on pointers into it.
  std::vector<std::uint64_t> FValues;
};

// Cut elements evaluated together on one thread.
constexpr int kEvaluationBlock = 128;

}  // namespace

void TBaseCrossSection::CalculateValuesForCrossSectionSoilElemList(std::span<const TContourType> contourTypes,
                                                                   bool useSmoothing,
                                                                   std::int32_t stateParameterIndex) {
  const std::uint64_t stepValues = FDataModel->StepValuesVersion();
  // An empty list of remembered types never matches, which is how InvalidateEvaluation forces a
  // new evaluation. The order of the types counts too, because it decides the index of each value
  // in a point.
  const bool sameRequest = !FEvaluatedResultTypes.empty() &&
                           std::equal(contourTypes.begin(), contourTypes.end(), FEvaluatedResultTypes.begin(),
                                      FEvaluatedResultTypes.end()) &&
                           FEvaluatedSmoothing == useSmoothing && FEvaluatedParameterIndex == stateParameterIndex &&
                           FEvaluatedStepValues == stepValues;
  if (sameRequest) return;
  // Cleared before the work and filled in again at the very end, so an evaluation that throws is
  // not remembered and the next call starts over.
  FEvaluatedResultTypes.clear();
  // The material points found belong to the values evaluated before.
  if (FEvaluatedStepValues != stepValues) FMaterialPointToolsWithCache.reset();
  const int typeCount = static_cast<int>(contourTypes.size());
  const std::vector<std::unique_ptr<TCrossSectionSoilElem>>& items = FCrossSectionSoilElemList.Items();
  // The node values of each type once per element, then the shape values
  // of each point once for all types.
  const auto evaluate = [&](TCrossSectionSoilElem& elem, ICrossSectionNodeResults& results,
                            std::vector<std::optional<TNodeValueArray>>& nodeValues) {
    model::TSoilElem& soilElem = *elem.SoilElem();
    TCrossSectionSoilElem::TPoints& points = elem.Points();
    // SetValue appends at the count, so the old values must go before index 0 is written.
    for (TCrossSectionSoilElemPoint& p : points) p.ClearValues();
    std::unique_ptr<TCrossSectionEvaluator> evaluator = NewCrossSectionEvaluator(results, soilElem, useSmoothing);
    for (int k = 0; k < typeCount; ++k)
      nodeValues[static_cast<std::size_t>(k)] =
          evaluator->NodeValuesFor(contourTypes[static_cast<std::size_t>(k)], stateParameterIndex);
    for (TCrossSectionSoilElemPoint& p : points) {
      const model::TShapeArray shape = soilElem.GetShapeArray(p.LocalPos().X, p.LocalPos().Y, p.LocalPos().Z);
      for (int k = 0; k < typeCount; ++k) {
        const std::optional<TNodeValueArray>& values = nodeValues[static_cast<std::size_t>(k)];
        // A type without node values gets 0 instead of being left out: with index 1 missing, the
        // append at index 2 would raise, as a point grows by one value at a time.
        p.SetValue(k, values ? evaluator->Interpolate(contourTypes[static_cast<std::size_t>(k)], *values, shape) : 0.0);
      }
    }
  };
  // Elements of material-point clusters are left to the pass after the
  // blocks; each element's points are written by one block only.
  const int count = static_cast<int>(items.size());
  // Blocks only ever set this to true, so their order does not matter; it is read once the loop is
  // over.
  std::atomic<bool> anyMaterialPoints{false};
  {
    TSharedNodeResults results(*FNodeResults, FDataModel->Nodes().Count(), items.size(), contourTypes,
                               stateParameterIndex, useSmoothing);
    // Rounding up gives the remainder a block of its own: 300 elements make 3 blocks, the last
    // covering 256 to 299, and an empty cut makes none.
    runtime::ExecuteClaimedBlocks("Cross-section values", (count + kEvaluationBlock - 1) / kEvaluationBlock,
                                  [&](int block) {
                                    // Local to the block, because threads sharing it would
                                    // overwrite each other's node values; within the block it is
                                    // reused from element to element.
                                    std::vector<std::optional<TNodeValueArray>> nodeValues(contourTypes.size());
                                    const int last = std::min(count, (block + 1) * kEvaluationBlock);
                                    for (int i = block * kEvaluationBlock; i < last; ++i) {
                                      TCrossSectionSoilElem& elem = *items[static_cast<std::size_t>(i)];
                                      if (elem.SoilElem()->IsMPM())
                                        anyMaterialPoints.store(true, std::memory_order_relaxed);
                                      else
                                        evaluate(elem, results, nodeValues);
                                    }
                                  });
  }
  if (anyMaterialPoints.load()) {
    // The material-point cache is filled as positions are met: one thread,
    // in list order.
    for (const auto& elem : items) {
      if (!elem->SoilElem()->IsMPM()) continue;
      // Made only here, so a cut without material-point elements never pays for the cache.
      BuildMaterialPointCache();
      for (TCrossSectionSoilElemPoint& p : elem->Points()) {
        p.ClearValues();
        const TVrkPointRec& c = p.Coord();
        const std::int32_t hash = FMaterialPointToolsWithCache->GetCoordinateHashFor(c.X, c.Y, c.Z);
        // Values are asked for by hash, so the entry must exist before the loop over the types.
        if (!FMaterialPointToolsWithCache->HasPositionEntryFor(hash))
          FMaterialPointToolsWithCache->AddPositionEntryFor(hash, c.X, c.Y, c.Z);
        for (int k = 0; k < typeCount; ++k)
          p.SetValue(k, FMaterialPointToolsWithCache->GetMPMContourTypeDataAtPosition(
                            hash, contourTypes[static_cast<std::size_t>(k)]));
      }
    }
  }
  FEvaluatedResultTypes.assign(contourTypes.begin(), contourTypes.end());
  FEvaluatedSmoothing = useSmoothing;
  FEvaluatedParameterIndex = stateParameterIndex;
  // This is the version read before the work began, so if the step's values change in the meantime
  // the next request evaluates again.
  FEvaluatedStepValues = stepValues;
}

std::unique_ptr<TCrossSectionEvaluator> TBaseCrossSection::NewCrossSectionEvaluator(ICrossSectionNodeResults& results,
                                                                                    model::TSoilElem& soilElem,
                                                                                    bool useSmoothing) {
  // Reads through the results object passed in, which during an evaluation is the shared table
  // rather than FNodeResults itself.
  return std::make_unique<TCrossSectionEvaluator>(results, soilElem, FNormal, useSmoothing);
}

// ---- integration ----

namespace {

// Visits the elements that count in an integral. The null test has to come first, as the other two
// read the element.
template <class F>
void ForEachTakingPart(const TCrossSectionSoilElemList& list, F&& visit) {
  for (const auto& elem : list) {
    const model::TSoilElem* soilElem = elem->SoilElem();
    if (soilElem == nullptr || soilElem->IsFiltered() || !soilElem->IsActive()) continue;
    visit(*elem);
  }
}

}  // namespace

// Applies the trapezoid rule to each segment of a chain. In an axisymmetric model the values are
// weighted by X, without a factor 2 pi: with f = g = 1 from X = 0 to X = 2 the sum is (0 + 2) *
// 0.5 * 2 = 2. A sampler that reads point values needs them evaluated first, since GetValue raises
// beyond the count.
double TBaseCrossSection::IntegrateLineValuesForce(const TFunctionSampler& sampler) const {
  const bool axisymmetric = FDataModel->GenInfo().Axisymmetric();
  double sum = 0;
  ForEachTakingPart(FCrossSectionSoilElemList, [&](const TCrossSectionSoilElem& elem) {
    for (int i = 0; i + 1 < elem.NrPoints(); ++i) {
      const TCrossSectionSoilElemPoint& p = elem.GetPoint(i);
      const TCrossSectionSoilElemPoint& q = elem.GetPoint(i + 1);
      const double f = sampler(p);
      const double g = sampler(q);
      const double length = TVrkPointRec::Distance(p.Coord(), q.Coord());
      sum += axisymmetric ? (f * p.Coord().X + g * q.Coord().X) * 0.5 * length : (f + g) * 0.5 * length;
    }
  });
  return sum;
}

// The same rule over the cuts in the list passed in, which need not be the section's own. No
// filter or activity test applies here, and one NaN sample makes the whole sum NaN.
double TBaseCrossSection::IntegrateLineValuesForce(const TCrossSectionStructureList& structures,
                                                   const TStructureFunctionSampler& sampler) const {
  const bool axisymmetric = FDataModel->GenInfo().Axisymmetric();
  double sum = 0;
  for (const auto& cut : structures) {
    for (int i = 0; i + 1 < cut->NrPoints(); ++i) {
      const TCSStructurePoint& p = cut->GetPoint(i);
      const TCSStructurePoint& q = cut->GetPoint(i + 1);
      const double f = sampler(p);
      const double g = sampler(q);
      const double length = TVrkPointRec::Distance(p.Coord, q.Coord);
      sum += axisymmetric ? (f * p.Coord.X + g * q.Coord.X) * 0.5 * length : (f + g) * 0.5 * length;
    }
  }
  return sum;
}

double TBaseCrossSection::IntegrateLineValuesMoment(const TVrkPointRec& armAnchor,
                                                    const TFunctionSampler& sampler) const {
  const bool axisymmetric = FDataModel->GenInfo().Axisymmetric();
  const TVrkPointRec u = (FP2 - FP1).Normalized();
  double sum = 0;
  ForEachTakingPart(FCrossSectionSoilElemList, [&](const TCrossSectionSoilElem& elem) {
    for (int i = 0; i + 1 < elem.NrPoints(); ++i) {
      const TCrossSectionSoilElemPoint& p = elem.GetPoint(i);
      const TCrossSectionSoilElemPoint& q = elem.GetPoint(i + 1);
      const double f = sampler(p);
      const double g = sampler(q);
      const TVrkPointRec& a = p.Coord();
      const TVrkPointRec& b = q.Coord();
      const double length = TVrkPointRec::Distance(a, b);
      // Arms are taken along P1-P2 at the third points of the segment, which makes the sum exact
      // when value and arm both vary linearly. With the anchor at a, length 3 along u and f = g =
      // 1, the arms are 1 and 2, giving (1 + 2) * 0.5 * 3 = 4.5, the integral of s from 0 to 3.
      const double arm1 = TVrkPointRec::Dot(u, (2.0 / 3.0) * a + (1.0 / 3.0) * b - armAnchor);
      const double arm2 = TVrkPointRec::Dot(u, (1.0 / 3.0) * a + (2.0 / 3.0) * b - armAnchor);
      sum += axisymmetric ? (f * a.X * arm1 + g * b.X * arm2) * 0.5 * length : (f * arm1 + g * arm2) * 0.5 * length;
    }
  });
  return sum;
}

double TBaseCrossSection::IntegratePlaneValuesForce(const TFunctionSampler& sampler) const {
  double sum = 0;
  ForEachTakingPart(FCrossSectionSoilElemList, [&](const TCrossSectionSoilElem& elem) {
    // Sums mean corner value times area over the sub-triangles, exact for a linear field.
    // GetTrianglePoint gives null only for point counts without a layout table; those have no
    // sub-triangles, so the dereferences below are not reached and such a polygon adds nothing.
    for (int t = 0; t < elem.NrTriangles(); ++t) {
      const TCrossSectionSoilElemPoint& c1 = *elem.GetTrianglePoint(t, 0);
      const TCrossSectionSoilElemPoint& c2 = *elem.GetTrianglePoint(t, 1);
      const TCrossSectionSoilElemPoint& c3 = *elem.GetTrianglePoint(t, 2);
      const double f1 = sampler(c1), f2 = sampler(c2), f3 = sampler(c3);
      sum += (f1 + f2 + f3) / 3 * TVrkPointRec::TriArea(c1.Coord(), c2.Coord(), c3.Coord());
    }
  });
  return sum;
}

double TBaseCrossSection::IntegratePlaneValuesMoment(const TVrkPointRec& armAnchor, const TVrkPointRec& armDir,
                                                     const TFunctionSampler& sampler) const {
  double sum = 0;
  ForEachTakingPart(FCrossSectionSoilElemList, [&](const TCrossSectionSoilElem& elem) {
    for (int t = 0; t < elem.NrTriangles(); ++t) {
      const TCrossSectionSoilElemPoint& p1 = *elem.GetTrianglePoint(t, 0);
      const TCrossSectionSoilElemPoint& p2 = *elem.GetTrianglePoint(t, 1);
      const TCrossSectionSoilElemPoint& p3 = *elem.GetTrianglePoint(t, 2);
      const double f1 = sampler(p1), f2 = sampler(p2), f3 = sampler(p3);
      const TVrkPointRec& c1 = p1.Coord();
      const TVrkPointRec& c2 = p2.Coord();
      const TVrkPointRec& c3 = p3.Coord();
      // Each corner value gets its own arm, at the point weighted 0.5 to that corner and 0.25 to
      // the others. With these weights the sum is exact for a linear value times a linear arm;
      // using the centroid for all three would lose the variation within the triangle. Arms are
      // measured along armDir as given, so its length scales the result.
      const double a1 = TVrkPointRec::Dot(armDir, 0.5 * c1 + 0.25 * c2 + 0.25 * c3 - armAnchor);
      const double a2 = TVrkPointRec::Dot(armDir, 0.25 * c1 + 0.5 * c2 + 0.25 * c3 - armAnchor);
      const double a3 = TVrkPointRec::Dot(armDir, 0.25 * c1 + 0.25 * c2 + 0.5 * c3 - armAnchor);
      sum += (f1 * a1 + f2 * a2 + f3 * a3) / 3 * TVrkPointRec::TriArea(c1, c2, c3);
    }
  });
  return sum;
}

}  // namespace vrk::results
