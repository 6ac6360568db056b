/*
 * Turns each hinge-point structure of the model into plot records through a builder that lives for
 * a single AddPlotData call. The 3D builders work out a frame of three axes for a node pair and
 * pass both to DrawConnectionNodePair, which adds the node symbols and then the direction glyphs;
 * the 2D builder adds symbols only. The 3D plate-plate builder first gathers its pairs into
 * ordered runs per plate, from which it draws both the edge pipes and the glyphs. Visibility and
 * null parts or nodes are tested before the shared drawing code, which dereferences them untested.
 */
#include "visualization/connection_drawing.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <typeinfo>

#include "geometry/math3d.h"

namespace vrk::visualization {

namespace {

using geometry::TVrkPointRec;

// First of three consecutive colour slots: direction i takes slot 125 + i, so the axes use 125,
// 126 and 127.
constexpr int kSlotAxes1 = 125;
constexpr int kSlotConnectionCustom = 136;
constexpr int kSlotConnectionReference = 137;
constexpr int kFlagHinge = 73;
// A freedom value of 1 marks a free direction; every other value draws as
// fixed.
constexpr model::TConnectionFreedom kFreeDirection = 1;
constexpr double kGlyphLineWidth = 2.6;
// Used in two ways: as the plain length of arrows and size of torus glyphs, and as the fraction of
// the mesh diagonal to which the frame axes are scaled.
constexpr double kGlyphSize = 0.25;

TVrkPointRec ScaledTo(const TVrkPointRec& v, double length) { return length * v.Normalized(); }

// The class name without namespaces, for the builder-not-found message.
std::string PlainClassName(const model::TStructure& structure) {
  const char* mangled = typeid(structure).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // The name is copied before the free below, because __cxa_demangle returns a malloc'ed buffer.
  // When demangling fails the mangled name stands in, and freeing a null pointer does nothing.
  std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
  std::free(demangled);
  // In "a::b::TX" the last "::" is at 4, so the name starts at 6 and gives "TX".
  const std::size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

// ---- TConnectionBuilder ----

void TConnectionBuilder::AddConnectionNodeSymbol(const model::TNode& node, const TVrkPointRec& position,
                                                 plot::TColorValue color, const TVrkPointRec& normal,
                                                 double relativeSize) {
  plot::TSymbolReference reference;
  reference.Node = &node;
  reference.ID = node.ID();
  const geometry::TVrkPoint normalPoint(normal);
  FContext.PlotData.AddNode(position, reference, relativeSize, color, true,
                            FContext.IsGeometryFlagSet(kNodeNumbersFlag), &normalPoint);
}

TVrkPointRec TConnectionBuilder::PartPosition(const model::TStructure& part, const model::TNode& node) const {
  return FContext.Model.GetStructureNodePosition(part, node, true);
}

// Nodes are compared by address, so the node must be the structure's own object and not an equal
// copy. With five nodes the last one yields index 3; with two nodes each end yields the other.
const model::TNode* TConnectionBuilder::GetNeighbourNode(const model::TStructure& structure, const model::TNode& node) {
  const int count = structure.NodeCount();
  if (count < 2) return nullptr;
  if (structure.FirstNode() == &node) return structure.GetNode(1);
  if (structure.LastNode() == &node) return structure.GetNode(count - 2);
  return nullptr;
}

// ---- TConnectionPlatePlateBuilder2D ----

void TConnectionPlatePlateBuilder2D::AddConnectionNodeSymbol(const model::TNode& node, const TVrkPointRec& position,
                                                             plot::TColorValue color, const TVrkPointRec& normal,
                                                             double) {
  plot::TSymbolReference reference;
  reference.Node = &node;
  reference.ID = node.ID();
  const geometry::TVrkPoint normalPoint(normal);
  FContext.PlotData.AddSymbol(position, plot::TSymbol::symNode, reference, 1.2, color, true, false,
                              plot::layerAboveStructures, &normalPoint, false);
}

void TConnectionPlatePlateBuilder2D::AddPlotData() {
  // The pair count must be tested before NodePair(0) is read. Only this first pair is drawn;
  // further pairs of a 2D connection add nothing.
  if (!FContext.Model.IsVisible(FStructure) || FStructure.NodePairCount() == 0) return;
  const model::TConnectionNodePair& pair = FStructure.NodePair(0);
  if (pair.ReferenceNode() == nullptr || pair.CustomNode() == nullptr || pair.ReferencePart() == nullptr ||
      pair.CustomPart() == nullptr) {
    return;
  }
  const TVrkPointRec r = PartPosition(*pair.ReferencePart(), *pair.ReferenceNode());
  TVrkPointRec c = PartPosition(*pair.CustomPart(), *pair.CustomNode());
  // The custom symbol moves into its own plate so that both symbols show.
  if (const model::TNode* neighbour = GetNeighbourNode(*pair.CustomPart(), *pair.CustomNode())) {
    const TVrkPointRec towards = PartPosition(*pair.CustomPart(), *neighbour) - c;
    // A neighbour at the same place gives no direction to move in, so the symbol then stays on its
    // node.
    if (towards.GetVectorLength() > 0) {
      c = c + FContext.DisplayManager.ScaleInterfaceVector(towards.Normalized());
    }
  }
  const TVrkPointRec normal{0, 1, 0};
  AddConnectionNodeSymbol(*pair.ReferenceNode(), r, FContext.Color(kSlotConnectionReference), normal, 1.2);
  AddConnectionNodeSymbol(*pair.CustomNode(), c, FContext.Color(kSlotConnectionCustom), normal, 1.2);
}

// ---- TConnectionBuilder3D ----

void TConnectionBuilder3D::DrawTranslationArrow(const TVrkPointRec& start, const TVrkPointRec& direction,
                                                plot::TColorValue color) {
  // The flag governs glyphs only: DrawConnectionNodePair adds its node symbols whether it is set
  // or not.
  if (!FContext.IsGeometryFlagSet(kFlagHinge)) return;
  // The direction is normalised, so the length of the frame axis passed in has no effect on the
  // arrow.
  plot::TPlotRecArrow* arrow = FContext.PlotData.AddArrow(start, start + kGlyphSize * direction.Normalized(), color,
                                                          kGlyphLineWidth, plot::layerAboveStructures);
  arrow->SetUseSymbolSize(true);
  arrow->FIndependentRadius = true;
}

void TConnectionBuilder3D::DrawRotationGlyph(const TVrkPointRec& start, const TVrkPointRec& axis1,
                                             const TVrkPointRec& axis2, const TVrkPointRec& axis3,
                                             plot::TColorValue color) {
  if (!FContext.IsGeometryFlagSet(kFlagHinge)) return;
  // The angles are 22.5 and 67.5 degrees, which leaves an arc of 45 degrees centred in a quarter
  // turn.
  plot::TPlotRecTorusSegmentWithArrows* torus = FContext.PlotData.AddTorusWithArrow(
      start, axis1, axis2, axis3, kGlyphSize, kGlyphLineWidth, std::numbers::pi / 8, 3 * std::numbers::pi / 8);
  torus->SetUseSymbolSize(true);
  torus->SetColor(color);
}

// Both parts and both nodes of the pair must be non-null; the callers see to that. The order of
// e1, e2, e3 matters: index i selects the axis, the freedom value and the colour slot together.
// Subclasses steer the result through GetGlyphOffset and the two HideFixed methods.
void TConnectionBuilder3D::DrawConnectionNodePair(const model::TConnectionNodePair& pair, const TVrkPointRec& e1,
                                                  const TVrkPointRec& e2, const TVrkPointRec& e3) {
  const TVrkPointRec r = PartPosition(*pair.ReferencePart(), *pair.ReferenceNode());
  const TVrkPointRec c = PartPosition(*pair.CustomPart(), *pair.CustomNode());
  // The offset counts in lengths of e1, not in model units. Both overrides here return 0, which
  // puts the glyphs on the reference node.
  const TVrkPointRec start = r + GetGlyphOffset(pair, e1, e2) * e1;
  // The two symbols differ in normal and size, so they are not identical even where both nodes
  // share one position.
  AddConnectionNodeSymbol(*pair.ReferenceNode(), r, FContext.Color(kSlotConnectionReference), {1, 0, 0}, 1.1);
  AddConnectionNodeSymbol(*pair.CustomNode(), c, FContext.Color(kSlotConnectionCustom), {0, 0, -1}, 1.05);

  const TVrkPointRec axes[3] = {e1, e2, e3};
  // With translation freedoms 1, 0, 0 a beam-plate connection gets one arrow in the colour of slot
  // 125 and two in the inactive colour; a plate-plate connection, which hides fixed directions,
  // gets the first arrow only.
  for (int i = 0; i < 3; ++i) {
    if (pair.TranslationFreedom[i] == kFreeDirection) {
      DrawTranslationArrow(start, axes[i], FContext.Color(kSlotAxes1 + i));
    } else if (!HideFixedTranslations()) {
      DrawTranslationArrow(start, axes[i], FContext.Color(kInactiveStructureSlot));
    }
  }
  // The other two axes follow in cyclic order, which keeps the handedness of the frame: direction
  // 1 takes axes 2 and 0, direction 2 takes axes 0 and 1. Swapping them would reverse the sense of
  // the turn.
  for (int i = 0; i < 3; ++i) {
    // The glyph turns about its third axis: direction i.
    const TVrkPointRec& a1 = axes[(i + 1) % 3];
    const TVrkPointRec& a2 = axes[(i + 2) % 3];
    if (pair.RotationFreedom[i] == kFreeDirection) {
      DrawRotationGlyph(start, a1, a2, axes[i], FContext.Color(kSlotAxes1 + i));
    } else if (!HideFixedRotations()) {
      DrawRotationGlyph(start, a1, a2, axes[i], FContext.Color(kInactiveStructureSlot));
    }
  }
}

// ---- TConnectionBeamPlateBuilder ----

void TConnectionBeamPlateBuilder::AddPlotData() {
  if (!FContext.Model.IsVisible(FStructure) || FStructure.NodePairCount() == 0) return;
  const model::TConnectionNodePair& pair = FStructure.NodePair(0);
  if (pair.ReferenceNode() == nullptr || pair.CustomNode() == nullptr || pair.ReferencePart() == nullptr ||
      pair.CustomPart() == nullptr) {
    return;
  }
  const model::TNode* neighbour = GetNeighbourNode(*pair.CustomPart(), *pair.CustomNode());
  // Without a neighbour the beam has no direction to align the frame with, so even the node
  // symbols are left out.
  if (neighbour == nullptr) return;
  const TVrkPointRec r = PartPosition(*pair.ReferencePart(), *pair.ReferenceNode());
  // Measured from the drawn reference node, which is also where the glyphs start.
  const TVrkPointRec d = PartPosition(*pair.CustomPart(), *neighbour) - r;
  const model::TStructureCoordSystem& axes = FStructure.LocalCoords();
  const double size = kGlyphSize * FContext.Model.MeshDiag();
  // The connection's frame turned so that its first axis runs along the beam.
  const TVrkPointRec e1 = ScaledTo(geometry::TMath3D::TransformVec(axes.Axis1, axes.Axis1, d), size);
  // All three axes get the same turn, the one that takes Axis1 to d, so the angles between them
  // are kept.
  const TVrkPointRec e2 = ScaledTo(geometry::TMath3D::TransformVec(axes.Axis2, axes.Axis1, d), size);
  const TVrkPointRec e3 = ScaledTo(geometry::TMath3D::TransformVec(axes.Axis3, axes.Axis1, d), size);
  DrawConnectionNodePair(pair, e1, e2, e3);
}

// ---- TConnectionPlatePlateBuilder ----

TConnectionPairGroups TConnectionPlatePlateBuilder::GroupConnectionNodePairsByPlate() const {
  // A vector searched linearly, not a map keyed by address, so that the plates keep the order in
  // which they first appear.
  TConnectionPairGroups groups;
  auto groupOf = [&groups](const model::TStructure* plate) -> std::vector<const model::TConnectionNodePair*>* {
    for (auto& [key, pairs] : groups) {
      if (key == plate) return &pairs;
    }
    return nullptr;
  };
  for (const auto& pair : FStructure.ConnectionNodePairs()) {
    if (pair->ReferencePart() == nullptr || pair->ReferenceNode() == nullptr) continue;
    auto* pairs = groupOf(pair->ReferencePart());
    // Adding a group may move the others in memory, so a pointer from groupOf holds only until the
    // next new plate; it is looked up afresh for each pair.
    if (pairs == nullptr)
      pairs = &groups.emplace_back(pair->ReferencePart(), std::vector<const model::TConnectionNodePair*>{}).second;
    pairs->push_back(pair.get());
  }
  // A pair on the edge a plate shares with another plate belongs to both.
  for (auto& [plate, pairs] : groups) {
    // Runs once all groups exist. Pairs already filed under this plate are skipped so that none
    // enters twice.
    for (const auto& pair : FStructure.ConnectionNodePairs()) {
      if (pair->ReferencePart() == nullptr || pair->ReferenceNode() == nullptr || pair->ReferencePart() == plate) {
        continue;
      }
      // If pairs 1 and 2 refer to plate A, pair 3 to plate B, and B also uses the node of pair 2,
      // then B ends up with pairs 3 and 2 and has an edge to draw. A borrowed pair still names A
      // as its reference part.
      if (plate->UseNode(pair->ReferenceNode()->ID(), true)) pairs.push_back(pair.get());
    }
  }
  // Must follow the sharing step, which can give a lone pair its partner. A single pair defines no
  // edge direction, and DrawConnectionGlyphs relies on at least two pairs per group.
  std::erase_if(groups, [](const auto& group) { return group.second.size() == 1; });
  for (auto& [plate, pairs] : groups) {
    // Pairs at the same local node keep their order from the connection.
    std::stable_sort(pairs.begin(), pairs.end(), [plate](const auto* a, const auto* b) {
      return plate->GetLocalNodeIndex(a->ReferenceNode()) < plate->GetLocalNodeIndex(b->ReferenceNode());
    });
    // An edge through the last corner (node 4 follows node 0 round the
    // outline) starts at its far end.
    if (pairs.size() > 1 && plate->GetLocalNodeIndex(pairs[1]->ReferenceNode()) == 4) {
      // Only the first pair moves, to the end: local indices 0, 4 become 4, 0.
      std::rotate(pairs.begin(), pairs.begin() + 1, pairs.end());
    }
  }
  return groups;
}

void TConnectionPlatePlateBuilder::AddPlotData() {
  if (!FContext.Model.IsVisible(FStructure)) return;
  DrawConnectionLines();
  DrawConnectionGlyphs();
}

void TConnectionPlatePlateBuilder::DrawConnectionLines() {
  const plot::TColorValue referenceColor = FContext.Color(kSlotConnectionReference);
  const plot::TColorValue customColor = FContext.Color(kSlotConnectionCustom);
  auto customPosition = [this](const model::TConnectionNodePair& pair, const TVrkPointRec& fallback) {
    // A pair without a custom side falls back to its reference position, so a piece where both
    // ends lack one shows no separate custom pipe.
    if (pair.CustomPart() == nullptr || pair.CustomNode() == nullptr) return fallback;
    return PartPosition(*pair.CustomPart(), *pair.CustomNode());
  };
  for (const auto& [plate, pairs] : GroupConnectionNodePairsByPlate()) {
    // Written as i + 1 < size because size() - 1 would wrap for an empty unsigned size; n pairs
    // give n - 1 pieces.
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
      const model::TConnectionNodePair& a = *pairs[i];
      const model::TConnectionNodePair& b = *pairs[i + 1];
      const TVrkPointRec ra = PartPosition(*a.ReferencePart(), *a.ReferenceNode());
      const TVrkPointRec rb = PartPosition(*b.ReferencePart(), *b.ReferenceNode());
      FContext.PlotData.AddPipe(ra, rb, referenceColor, 2.55, plot::layerAboveStructures);
      const TVrkPointRec ca = customPosition(a, ra);
      const TVrkPointRec cb = customPosition(b, rb);
      // The custom pipe is added only if at least one end lies apart from the reference edge;
      // otherwise it would repeat the same line.
      if ((ca - ra).GetVectorLength() > 1e-12 || (cb - rb).GetVectorLength() > 1e-12) {
        FContext.PlotData.AddPipe(ca, cb, customColor, 2.525, plot::layerAboveStructures);
      }
    }
  }
}

void TConnectionPlatePlateBuilder::DrawConnectionGlyphs() {
  const double size = kGlyphSize * FContext.Model.MeshDiag();
  for (const auto& [plate, pairs] : GroupConnectionNodePairsByPlate()) {
    const std::size_t n = pairs.size();
    // Groups hold two pairs or more, so k is at least 1 and k - 1 cannot wrap. Two pairs give k =
    // 1 = n - 1 and the piece 0 to 1; three give 1 to 2; four give 2 to 3.
    const std::size_t k = n / 2;
    // The glyphs sit at the start of the middle edge piece: for two pairs
    // at the first one, else at pair k.
    const model::TConnectionNodePair& first = k == n - 1 ? *pairs[k - 1] : *pairs[k];
    const model::TConnectionNodePair& second = k == n - 1 ? *pairs[k] : *pairs[k + 1];
    const model::TConnectionNodePair& pair = first;
    // Skips the glyphs and node symbols of this plate only; its edge pipes are drawn separately.
    if (pair.CustomPart() == nullptr || pair.CustomNode() == nullptr) continue;
    const TVrkPointRec t = PartPosition(*second.ReferencePart(), *second.ReferenceNode()) -
                           PartPosition(*first.ReferencePart(), *first.ReferenceNode());
    const TVrkPointRec normal = GetDeformedPlateNodeNormal(*plate, *pair.ReferenceNode());
    // This order makes (t, b, normal) right-handed: t along x and normal along z give b along y.
    const TVrkPointRec b = TVrkPointRec::Cross(normal, t);
    DrawConnectionNodePair(pair, ScaledTo(t, size), ScaledTo(b, size), ScaledTo(normal, size));
  }
}

TVrkPointRec TConnectionPlatePlateBuilder::GetDeformedPlateNodeNormal(const model::TStructure& plate,
                                                                      const model::TNode& node) const {
  const int n = plate.NodeCount();
  const int i = plate.GetLocalNodeIndex(&node);
  TVrkPointRec normal = plate.LocalCoords().Axis3;
  // The plate's own axis also serves when the node is not one of its nodes, or when fewer than
  // three nodes or an incomplete set rule out a cross product.
  if (i < 0 || n < 3 || !HasAllNodes(plate)) return normal;
  auto position = [&](int index) {
    // Unlike PartPosition, this reads the positions with the connectivity offset off.
    return FContext.Model.GetStructureNodePosition(plate, *plate.GetNode(index), false);
  };
  const TVrkPointRec p = position(i);
  // For four nodes, node 0 takes 3 and 1, node 1 takes 3 and 2, and node 3 wraps to 1 and 0.
  // Adding n before subtracting 1 keeps the index from going negative at node 0. Exchanging q and
  // r would flip the normal.
  const TVrkPointRec q = position(i % 2 == 1 ? (i + 2) % n : (i + n - 1) % n);
  const TVrkPointRec r = position((i + 1) % n);
  const TVrkPointRec cross = TVrkPointRec::Cross(q - p, r - p);
  if (cross.GetVectorLength() > 1e-10) normal = cross.Normalized();
  return normal;
}

// ---- factory ----

std::unique_ptr<TPlotDataBuilder> TPlotDataBuilderConnectionsFactory::GetBuilder(
    const model::TStructure& structure) const {
  // The first cast that succeeds wins, so a class derived from an earlier kind in this chain would
  // get that kind's builder.
  if (const auto* beamPlate = dynamic_cast<const model::TStructureConnectionBeamPlate*>(&structure)) {
    return std::make_unique<TConnectionBeamPlateBuilder>(FContext, *beamPlate);
  }
  if (const auto* platePlate = dynamic_cast<const model::TStructureConnectionPlatePlate*>(&structure)) {
    return std::make_unique<TConnectionPlatePlateBuilder>(FContext, *platePlate);
  }
  if (const auto* platePlate2D = dynamic_cast<const model::TStructureConnectionPlatePlate2D*>(&structure)) {
    return std::make_unique<TConnectionPlatePlateBuilder2D>(FContext, *platePlate2D);
  }
  throw EPlotDataBuilderNotFound("No TPlotDataBuilder-class found for '" + PlainClassName(structure) + "'");
}

// A structure without a builder ends the loop with an exception; what earlier connections appended
// stays in the plot data.
void DrawConnections(const TStructureDrawContext& context) {
  const TPlotDataBuilderConnectionsFactory factory(context);
  for (const model::TStructure* structure : context.Model.GetStructureTypeList(model::fsHingePoint)) {
    factory.GetBuilder(*structure)->AddPlotData();
  }
}

}  // namespace vrk::visualization
