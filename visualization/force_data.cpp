/*
 * Keeps a set of sides with the forces at their nodes, arranges them into straight parts and finds
 * the largest force and stress. The side list owns the sides, while the straight parts borrow
 * them. In the plane, AddNodeSides and BuildStraightSides read the links that LinkSides sets, so
 * linking comes first; gap sides are created unlinked and need a further LinkSides.
 * BuildStraightSides3D uses shared nodes instead of links. Load structures are grouped apart from
 * the sides, and TForceData scans the results anew at each query.
 */
#include "visualization/force_data.h"

#include <cmath>
#include <numbers>
#include <string>

#include "model/mesh/node.h"
#include "model/structures/structure.h"
#include "runtime/errors.h"
#include "runtime/translation.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization {

namespace {

void CheckForceIndex(const char* what, int index, std::size_t count) {
  // The message converts the count to a signed type before subtracting, so an empty list reports
  // "0 to -1" and does not wrap round.
  if (index < 0 || static_cast<std::size_t>(index) >= count)
    throw runtime::EIndexOutOfBounds(std::string(what) + " index " + std::to_string(index) + " is outside 0 to " +
                                     std::to_string(static_cast<long long>(count) - 1));
}

// Two nodes are one corner when they are one object or lie closer than
// 1e-10.
bool NodesCoincide(const model::TNode* a, const model::TNode* b) {
  // Two null nodes count as one corner by this test; a null and a real node do not.
  if (a == b) return true;
  if (a == nullptr || b == nullptr) return false;
  return TVrkPointRec::Distance(a->Coord(), b->Coord()) < 1e-10;
}

// The angle of a direction in [0, 2 pi).
double FullAngle(double y, double x) {
  // atan2 gives negative angles for the lower half plane; the full turn moves them up, so -pi/2
  // becomes 3 pi/2.
  double angle = std::atan2(y, x);
  if (angle < 0) angle += 2 * std::numbers::pi;
  return angle;
}

// The turn from side "a" to its successor "b": pi for a straight
// continuation, smaller for a sharper turn to the right.
double TurningAngle(const TSFSide& a, const TSFSide& b) {
  // The normal of "b" is negated so that a straight continuation gives pi. For "a" along +X, alpha
  // is 3 pi/2; if "b" then heads along -Y, beta is 0 and the result pi/2, while along +Y it is 3
  // pi/2.
  const TVrkPointRec na = a.Normal(), nb = b.Normal();
  const double alpha = FullAngle(na.Y, na.X);
  const double beta = FullAngle(-nb.Y, -nb.X);
  double x = beta - alpha;
  // A side that runs straight back gives a difference near 0. Raising it to about 2 pi makes it
  // the last choice in LinkSides, not the first.
  if (x < 1e-4) x += 2 * std::numbers::pi;
  return x;
}

// Both normals are unit vectors, so for small angles the distance is nearly the angle in radians;
// 0.001 is about 0.06 degrees.
bool EqualNormals(const TSFSide& a, const TSFSide& b, double tolerance) {
  return TVrkPointRec::Distance(a.Normal(), b.Normal()) < tolerance;
}

TVrkPointRec Unit(const TVrkPointRec& v) { return v.Normalized(); }

}  // namespace

// ---- TSFSide ----

TSFSide::TSFSide(int nodeCount)
    : FNodes(static_cast<std::size_t>(nodeCount), nullptr),
      FOutSideNodes(static_cast<std::size_t>(nodeCount), nullptr),
      FForces(static_cast<std::size_t>(nodeCount)) {}

model::TNode* TSFSide::Nodes(int index) const {
  CheckForceIndex("Side node", index, FNodes.size());
  return FNodes[static_cast<std::size_t>(index)];
}

// Also resets the outside node, so a different outside node must be set after this call or it is
// overwritten.
void TSFSide::SetNodes(int index, model::TNode* value) {
  CheckForceIndex("Side node", index, FNodes.size());
  FNodes[static_cast<std::size_t>(index)] = value;
  FOutSideNodes[static_cast<std::size_t>(index)] = value;
}

model::TNode* TSFSide::OutSideNodes(int index) const {
  CheckForceIndex("Side outside node", index, FOutSideNodes.size());
  return FOutSideNodes[static_cast<std::size_t>(index)];
}

void TSFSide::SetOutSideNodes(int index, model::TNode* value) {
  CheckForceIndex("Side outside node", index, FOutSideNodes.size());
  FOutSideNodes[static_cast<std::size_t>(index)] = value;
}

TSFForces& TSFSide::Forces(int index) {
  CheckForceIndex("Side force", index, FForces.size());
  return FForces[static_cast<std::size_t>(index)];
}

const TSFForces& TSFSide::Forces(int index) const {
  CheckForceIndex("Side force", index, FForces.size());
  return FForces[static_cast<std::size_t>(index)];
}

// An unset node yields a default point instead of failing, so the geometry methods still return a
// value. The point is static because a reference to it is returned.
const TVrkPointRec& TSFSide::NodeCoord(int index) const {
  static const TVrkPointRec kOrigin;
  const model::TNode* node = Nodes(index);
  return node == nullptr ? kOrigin : node->Coord();
}

double TSFSide::Length() const {
  double length = 0;
  for (int i = 0; i + 1 < NodeCount(); ++i) length += TVrkPointRec::Distance(NodeCoord(i), NodeCoord(i + 1));
  return length;
}

// The line from first to last node, turned clockwise in the XY plane: (0,0) to (2,0) gives
// (0,-1,0). Nodes in between and Z play no part.
TVrkPointRec TSFSide::Normal() const {
  if (NodeCount() == 0) return {};
  const TVrkPointRec& f = NodeCoord(0);
  const TVrkPointRec& l = NodeCoord(NodeCount() - 1);
  return Unit({l.Y - f.Y, -(l.X - f.X), 0});
}

// Each node gets half of the pieces next to it, so the parts add up to Length. Nodes at 0, 1 and 3
// get 0.5, 1.5 and 1.
double TSFSide::PartSize(int part) const {
  CheckForceIndex("Side node", part, FNodes.size());
  double size = 0;
  if (part > 0) size += 0.5 * TVrkPointRec::Distance(NodeCoord(part - 1), NodeCoord(part));
  if (part < NodeCount() - 1) size += 0.5 * TVrkPointRec::Distance(NodeCoord(part), NodeCoord(part + 1));
  return size;
}

// Swaps both node arrays together so that each node keeps its outside node. Normal changes sign
// with it; the forces stay at their indices.
void TSFSide::Reverse() {
  const int n = NodeCount();
  for (int i = 0; i < n / 2; ++i) {
    std::swap(FNodes[static_cast<std::size_t>(i)], FNodes[static_cast<std::size_t>(n - 1 - i)]);
    std::swap(FOutSideNodes[static_cast<std::size_t>(i)], FOutSideNodes[static_cast<std::size_t>(n - 1 - i)]);
  }
}

// ---- TSFSide3D ----

TVrkPointRec TSFSide3D::Normal() const {
  if (NodeCount() < 3) return {};
  const TVrkPointRec& p0 = NodeCoord(0);
  // Uses the three corner nodes alone. Corners (0,0), (1,0), (0,1) in the XY plane give a normal
  // along -Z.
  return Unit(TVrkPointRec::Cross(NodeCoord(2) - p0, NodeCoord(1) - p0));
}

// The share of node "part" in the area of a six-node triangle, where node 3 lies between 0 and 1,
// 4 between 1 and 2, and 5 between 2 and 0. The side falls into four sub-triangles, each shared
// equally by its three corners. With straight edges, midside nodes at the middles and area 12,
// each sub-triangle has 3, so corner nodes get 1, midside nodes 3, and the sum is 12 again.
double TSFSide3D::PartSize(int part) const {
  if (part < 0 || part > 5)
    throw EVisualizationError("TSFSide3D.PartLength with unexpected part nr: " + std::to_string(part));
  const auto p = [this](int k) { return NodeCoord(k); };
  const auto mid = [&p](int a, int b) { return 0.5 * (p(a) + p(b)); };
  const auto centre = [&p](int a, int b, int c) { return (1.0 / 3.0) * (p(a) + p(b) + p(c)); };
  // The two triangles (P_k, M_a, C) and (P_k, M_b, C) of one sub-triangle
  // at its corner k.
  const auto corner = [&](int k, int a, int b, const TVrkPointRec& c) {
    return TVrkPointRec::TriArea(p(k), mid(k, a), c) + TVrkPointRec::TriArea(p(k), mid(k, b), c);
  };
  switch (part) {
    case 0: return corner(0, 5, 3, centre(0, 5, 3));
    case 1: return corner(1, 4, 3, centre(1, 4, 3));
    case 2: return corner(2, 4, 5, centre(2, 4, 5));
    case 3:
      return corner(3, 0, 5, centre(0, 5, 3)) + corner(3, 5, 4, centre(3, 4, 5)) + corner(3, 4, 1, centre(1, 3, 4));
    case 4:
      return corner(4, 1, 3, centre(1, 3, 4)) + corner(4, 3, 5, centre(3, 4, 5)) + corner(4, 5, 2, centre(2, 4, 5));
    default:
      return corner(5, 0, 3, centre(0, 3, 5)) + corner(5, 3, 4, centre(3, 4, 5)) + corner(5, 4, 2, centre(2, 4, 5));
  }
}

// ---- TSFSideList ----

TSFSideList::~TSFSideList() { Clear(); }

TSFSide& TSFSideList::operator[](int index) const {
  CheckForceIndex("Side list", index, FItems.size());
  return *FItems[static_cast<std::size_t>(index)];
}

TSFSide& TSFSideList::AddSide(std::unique_ptr<TSFSide> newSide) {
  if (!FOwnsObjects) throw EVisualizationError("A list of sides owned elsewhere cannot take a side over.");
  // The pointer is stored before release, so if push_back throws, newSide still owns the side and
  // frees it.
  FItems.push_back(newSide.get());
  TSFSide* side = newSide.release();
  side->SetIndex(Count() - 1);
  return *side;
}

// The side keeps the index it has in its owning list. An owning list refuses it because Clear
// would delete a side that belongs elsewhere.
void TSFSideList::Add(TSFSide& side) {
  if (FOwnsObjects) throw EVisualizationError("An owning list of sides takes sides only through AddSide.");
  FItems.push_back(&side);
}

// In an owning list this deletes the sides, so borrowed pointers to them in other lists must be
// dropped first.
void TSFSideList::Clear() {
  if (FOwnsObjects)
    for (TSFSide* side : FItems) delete side;
  FItems.clear();
}

// Fills missing links only, so a repeated call completes the open ends, such as those at new gap
// sides. Where several sides start at one corner the smallest turning angle wins: a right turn of
// pi/2 beats straight on (pi) and a left turn (3 pi/2).
void TSFSideList::LinkSides() {
  for (TSFSide* s : FItems) {
    if (s->Next() == nullptr) {
      TSFSide* best = nullptr;
      double bestAngle = 1e100;
      for (TSFSide* c : FItems) {
        if (!NodesCoincide(c->FirstNode(), s->LastNode())) continue;
        const double angle = TurningAngle(*s, *c);
        if (angle < bestAngle) {
          bestAngle = angle;
          best = c;
        }
      }
      if (best != nullptr) {
        // Both directions are written even if "best" already had a predecessor. That earlier side
        // still points to "best", so Next and Previous need not mirror each other.
        best->SetPrevious(s);
        s->SetNext(best);
      }
    }
    // The same search backwards, for sides that no other side has taken as successor. The
    // candidate is now the first argument, since it comes before "s".
    if (s->Previous() == nullptr) {
      TSFSide* best = nullptr;
      double bestAngle = 1e100;
      for (TSFSide* c : FItems) {
        if (!NodesCoincide(c->LastNode(), s->FirstNode())) continue;
        const double angle = TurningAngle(*c, *s);
        if (angle < bestAngle) {
          bestAngle = angle;
          best = c;
        }
      }
      if (best != nullptr) {
        best->SetNext(s);
        s->SetPrevious(best);
      }
    }
  }
}

// ---- TEQSFSideList ----

void TEQSFSideList::Add(TSFSide& side) {
  // The base class stores the pointer; the two sets serve the lookups by side and by node. Nodes
  // are recorded as they are now, so later changes to the side's nodes are not seen by
  // ShareNodesWith.
  TSFSideList::Add(side);
  FSides.insert(&side);
  for (int i = 0; i < side.NodeCount(); ++i) FNodes.insert(side.Nodes(i));
}

// Compares node objects, not coordinates: two distinct nodes at one place do not connect sides.
bool TEQSFSideList::ShareNodesWith(const TSFSide& side) const {
  for (int i = 0; i < side.NodeCount(); ++i)
    if (FNodes.contains(side.Nodes(i))) return true;
  return false;
}

TVrkPointRec TEQSFSideList::Normal() const { return Count() == 0 ? TVrkPointRec{} : (*this)[0].Normal(); }

TVrkPointRec TEQSFSideList::StartPoint() const {
  if (Count() == 0 || (*this)[0].FirstNode() == nullptr) return {};
  return (*this)[0].FirstNode()->Coord();
}

TVrkPointRec TEQSFSideList::Direction() const {
  if (Count() == 0) return {};
  const TSFSide& first = (*this)[0];
  if (first.FirstNode() == nullptr || first.LastNode() == nullptr) return {};
  return Unit(first.LastNode()->Coord() - first.FirstNode()->Coord());
}

// Two axes perpendicular to the normal, with S as close to Z as possible. Normal (0,-1,0) gives T
// = (1,0,0) and S = (0,0,1).
void TEQSFSideList::Axes(TVrkPointRec& s, TVrkPointRec& t) const {
  const TVrkPointRec n = Normal();
  s = {0, 0, 1};
  const double distance = TVrkPointRec::Distance(s, n);
  // The distance between unit vectors is 0 when parallel and 2 when opposite. In both cases the
  // cross product with Z would vanish, so X takes its place.
  if (distance < 1e-5 || distance > 1.99999) s = {1, 0, 0};
  t = Unit(TVrkPointRec::Cross(s, n));
  s = Unit(TVrkPointRec::Cross(n, t));
}

TVrkPointRec TEQSFSideList::S_Axis() const {
  TVrkPointRec s, t;
  Axes(s, t);
  return s;
}

TVrkPointRec TEQSFSideList::T_Axis() const {
  TVrkPointRec s, t;
  Axes(s, t);
  return t;
}

// ---- TSFSideListList ----

TEQSFSideList& TSFSideListList::operator[](int index) const {
  CheckForceIndex("Straight part", index, FItems.size());
  return *FItems[static_cast<std::size_t>(index)];
}

// Lists are held by pointer, so the returned reference stays valid when further lists are added.
TEQSFSideList& TSFSideListList::NewList() { return *FItems.emplace_back(std::make_unique<TEQSFSideList>()); }

bool TSFSideListList::AlreadyUsed(const TSFSide& side) const {
  for (const auto& list : FItems)
    if (list->Contains(side)) return true;
  return false;
}

// ---- TSFSideStructure ----

void TSFSideStructure::AddNodeSides() {
  // The count is fixed because gap sides are appended during the loop and need no gap of their
  // own.
  const int initialCount = FSideList.Count();
  for (int ai = 0; ai < initialCount; ++ai) {
    TSFSide& a = FSideList[ai];
    if (a.NodeCount() == 2 || a.Previous() != nullptr) continue;
    // Gap sides made for earlier sides take part in the search.
    for (int bi = 0; bi < FSideList.Count(); ++bi) {
      TSFSide& b = FSideList[bi];
      if (b.Next() != nullptr) continue;
      model::TNode* first = a.FirstNode();
      model::TNode* last = b.LastNode();
      // Nodes that are one object leave no gap. This also skips the gap just added for "a" when
      // the inner loop reaches it, as it ends in that same first node.
      if (first == nullptr || last == nullptr || first == last) continue;
      if (TVrkPointRec::Distance(first->Coord(), last->Coord()) >= 1e-5) continue;
      auto gap = std::make_unique<TSFSide>(2);
      // Runs from the end of "b" to the start of "a", so the order is b, gap, a. Nodes 5e-6 apart
      // are too far for LinkSides (1e-10) but near enough here (1e-5); the gap shares a node with
      // each side and so lets them be linked.
      gap->SetNodes(0, last);
      gap->SetNodes(1, first);
      gap->SetOutSideType(model::fsNone);
      FSideList.AddSide(std::move(gap));
    }
  }
}

void TSFSideStructure::BuildStraightSides() {
  constexpr double kEqual = 0.001;
  for (TSFSide* s : FSideList) {
    // A part starts where the direction changes or no predecessor exists; other sides are reached
    // from that start. Each side is compared with its neighbour, not with the start.
    if (s->Previous() != nullptr && EqualNormals(*s, *s->Previous(), kEqual)) continue;
    TEQSFSideList& list = FStraightSides.NewList();
    list.Add(*s);
    // A missing link ends the part; a link back into the part (a loop
    // whose links were overwritten) ends it too.
    for (TSFSide* t = s; t->Next() != nullptr && !list.Contains(*t->Next()) && EqualNormals(*t, *t->Next(), kEqual);) {
      t = t->Next();
      list.Add(*t);
    }
  }
}

// Grows each part from a seed side through shared nodes, comparing normals with that of the seed.
void TSFSideStructure::BuildStraightSides3D() {
  constexpr double kEqual = 0.001;
  for (int si = 0; si < FSideList.Count(); ++si) {
    TSFSide& s = FSideList[si];
    if (FStraightSides.AlreadyUsed(s)) continue;
    TEQSFSideList& list = FStraightSides.NewList();
    list.Add(s);
    const TVrkPointRec normal = s.Normal();
    // Passes repeat until nothing is added, as a side may connect through one that comes later in
    // the list. If side 1 touches only side 2, and side 2 touches seed 0, the first pass adds 2
    // and the second adds 1.
    for (bool added = true; added;) {
      added = false;
      // Sides before the seed already belong to a part, so the search can start after it.
      for (int ci = si + 1; ci < FSideList.Count(); ++ci) {
        TSFSide& c = FSideList[ci];
        if (TVrkPointRec::Distance(normal, c.Normal()) > kEqual) continue;
        if (FStraightSides.AlreadyUsed(c) || !list.ShareNodesWith(c)) continue;
        list.Add(c);
        added = true;
      }
    }
  }
}

void TSFSideStructure::Clear() {
  // The straight parts go first because they point to sides that the next call deletes.
  FStraightSides.Clear();
  FSideList.Clear();
}

// ---- load groups ----

model::TStructureType TEQStructureSideList::StructureType() const {
  // The first structure speaks for the whole list, since BuildStraightSides gathers structures of
  // one type and group.
  return Structures.empty() ? model::fsNone : Structures.front()->StructureType();
}

model::TStructureGroupBase* TEQStructureSideList::Group() const {
  return Structures.empty() ? nullptr : Structures.front()->SmallGroup();
}

// Shares out the length as TSFSide::PartSize does, but for a structure's nodes. The index is not
// checked here, and the nodes it reads must exist.
double TEQStructureSideList::SideLength(const model::TStructure& structure, int nodeIndex) {
  const auto coord = [&structure](int i) { return structure.GetNode(i)->Coord(); };
  double length = 0;
  if (nodeIndex > 0) length += 0.5 * TVrkPointRec::Distance(coord(nodeIndex - 1), coord(nodeIndex));
  if (nodeIndex < structure.NodeCount() - 1)
    length += 0.5 * TVrkPointRec::Distance(coord(nodeIndex), coord(nodeIndex + 1));
  return length;
}

double TEQStructureSideList::SideAvgX(const model::TStructure& structure, int nodeIndex) {
  return structure.GetNode(nodeIndex)->Coord().X;
}

// Groups are matched by address, so structures without a group match each other if their types
// agree.
int TStructureInformation::Find(model::TStructureType structureType, const model::TStructureGroupBase* group) const {
  for (std::size_t i = 0; i < EQStructureSideListList.size(); ++i) {
    const TEQStructureSideList& list = EQStructureSideListList[i];
    if (list.StructureType() == structureType && list.Group() == group) return static_cast<int>(i);
  }
  return -1;
}

// Groups by type and small group, not by position or direction. The first structure of each pair
// opens the list and collects the later ones; a repeated call without Clear skips pairs that
// already have a list.
void TStructureInformation::BuildStraightSides() {
  for (std::size_t i = 0; i < LoadStructures.size(); ++i) {
    model::TStructure* s = LoadStructures[i];
    if (Find(s->StructureType(), s->SmallGroup()) >= 0) continue;
    TEQStructureSideList& group = EQStructureSideListList.emplace_back();
    group.Structures.push_back(s);
    for (std::size_t j = i + 1; j < LoadStructures.size(); ++j) {
      model::TStructure* other = LoadStructures[j];
      if (other->StructureType() == s->StructureType() && other->SmallGroup() == s->SmallGroup())
        group.Structures.push_back(other);
    }
  }
}

void TStructureInformation::Clear() {
  LoadStructures.clear();
  StructuresForces.clear();
  EQStructureSideListList.clear();
}

// ---- TForceData ----

TVrkPointRec TForceData::TotalResult() const { return FGravityForce + FTotalWaterPressure + FTotalSoilStress; }

// Gravity is the starting value and only a strictly larger force replaces it, so on a tie the one
// examined first stays: gravity 10 and a load of 10 report "Gravity".
TForceData::TMaxForce TForceData::UpdateMaxForce() const {
  TMaxForce max{FGravityForce.GetVectorLength(), "Gravity"};
  const auto take = [&max](const TVrkPointRec& force, const char* type) {
    const double length = force.GetVectorLength();
    if (length > max.Value) max = {length, type};
  };
  for (const auto& list : FSideStructure.StraightSides()) {
    take(list->WaterPressureForce, "Water pressure");
    take(list->SoilStressForce, "Soil stress");
  }
  for (const TEQStructureSideList& group : FStructureInformation.EQStructureSideListList)
    take(group.EQForce, group.StructureType() == model::fsPrediscDispl ? "Prescribed displacement" : "Load");
  for (const TStructuresForce& force : FStructureInformation.StructuresForces)
    take(force.Force,
         force.Structure != nullptr && force.Structure->StructureType() == model::fsGeoGrid2D ? "Geogrids" : "Plates");
  return max;
}

// Compares magnitudes, water before soil at each node, and a tie keeps the earlier entry: water -8
// and soil 8 report 8 as "Water pressure". A null node is reported with ID 0.
TForceData::TMaxStress TForceData::UpdateMaxStress() const {
  TMaxStress max;
  for (const TSFSide* side : FSideStructure.SideList())
    for (int i = 0; i < side->NodeCount(); ++i) {
      const TSFForces& forces = side->Forces(i);
      const model::TNode* node = side->Nodes(i);
      const int id = node == nullptr ? 0 : node->ID();
      if (std::abs(forces.WaterLoadValue) > max.Value) max = {std::abs(forces.WaterLoadValue), id, "Water pressure"};
      if (std::abs(forces.SoilStressNormalLoadValue) > max.Value)
        max = {std::abs(forces.SoilStressNormalLoadValue), id, "Soil stress"};
    }
  return max;
}

double TForceData::MaxForce() const { return UpdateMaxForce().Value; }
// The scan keeps the untranslated text; translation happens at the query.
std::string TForceData::MaxForceType() const { return runtime::TranslateUiText(UpdateMaxForce().Type); }
double TForceData::MaxStress() const { return UpdateMaxStress().Value; }
int TForceData::MaxStressNode() const { return UpdateMaxStress().Node; }
std::string TForceData::MaxStressType() const { return runtime::TranslateUiText(UpdateMaxStress().Type); }

void TForceData::Clear() {
  FSideStructure.Clear();
  FStructureInformation.Clear();
  FGravityPoint = FGravityForce = FTotalWaterPressure = FTotalSoilStress = {};
  FWeight = 0;
}

}  // namespace vrk::visualization
