/*
 * Walks the soil elements of a 2D step and appends nodes to the caller's list, two for each line
 * segment. The general builder reads a quantity at the corners of each face minus the wanted
 * level, so that every cut comes down to finding where a linear function passes zero. The phreatic
 * and frost builders empty the list, choose quantity and level and hand over to it; the phreatic
 * one then adds the water level above loaded sides. List, level and quantity are set at the start
 * of a build and shared by the cutting helpers, which therefore work only during a build.
 */
#include "results/datamodel/iso_line_builder.h"

#include <cmath>

#include "model/mesh/cluster.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/soil_element.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_filter.h"

namespace vrk::results {

using geometry::TVrkPointRec;

namespace {

// The tolerance is absolute and holds per axis: points 2e-10 apart in X alone already differ.
bool SamePoint(const TVrkPointRec& a, const TVrkPointRec& b) {
  return std::abs(a.X - b.X) <= 1e-10 && std::abs(a.Y - b.Y) <= 1e-10 && std::abs(a.Z - b.Z) <= 1e-10;
}

// Triangles, sides and loads all take their points from here, so they lie on the same mesh,
// updated or original.
TVrkPointRec PositionOf(TDataModel& model, const model::TNode& node) {
  return model.CalcInfo().UpdatedMesh ? node.UpdatedCoord() : node.Coord();
}

// Inclusive upper end of the side type values tried on an element; its set of supported sides
// decides which of them are cut.
constexpr int kLastSideType = 39;

}  // namespace

// ---- TIsoLineBuilder ----

void TIsoLineBuilder::Build(model::TNodeList& outputList, double isoValue, model::TContourType resultType) {
  FOutputList = &outputList;
  FIsoValue = isoValue;
  FResultType = resultType;
  const TResultFilter filter(FDataModel);
  for (model::TSoilElem* element : FDataModel.SoilElementList()) {
    if (element == nullptr || filter.IsResultFiltered(resultType, *element)) continue;
    const model::TShapeData& shape = element->ShapeData();
    for (int face = 0; face < shape.NrFaces(); ++face) {
      int corners[3] = {shape.GetFaceNode(face, 0), shape.GetFaceNode(face, 1), shape.GetFaceNode(face, 2)};
      AddTriangleSegment(*element, corners);
    }
    const model::TModelComponentSet sides = element->SupportedSideTypes();
    for (int side = 0; side <= kLastSideType; ++side)
      if (sides.Contains(static_cast<model::TModelComponentType>(side))) AddSideSegments(*element, side);
  }
  // The list is borrowed for this call, so no pointer to it stays behind.
  FOutputList = nullptr;
}

// Subtracting the level moves the wanted line to zero: at level 10 a node value of 12 gives 2 and
// one of 7 gives -3. The helpers then need to look at signs only.
double TIsoLineBuilder::Value(model::TSoilElem& element, int localNode) {
  model::TNode* node = element.Nodes()[static_cast<std::size_t>(localNode)];
  return FDataModel.GetSoilNodeContourTypeData(FResultType, &element, node, 0, 0.0, true) - FIsoValue;
}

// Interpolates linearly to the zero between two nodes. With -3 at i and 2 at j, t is 3 / 5 = 0.6,
// so the point is 0.4 of i plus 0.6 of j. Callers pass values that do not lie on the same side of
// zero, which keeps t between 0 and 1.
TVrkPointRec TIsoLineBuilder::Crossing(model::TSoilElem& element, int i, int j) {
  const TVrkPointRec pi = PositionOf(FDataModel, *element.Nodes()[static_cast<std::size_t>(i)]);
  const TVrkPointRec pj = PositionOf(FDataModel, *element.Nodes()[static_cast<std::size_t>(j)]);
  const double fi = Value(element, i), fj = Value(element, j);
  // Equal values would divide by zero. When the middle and largest corners of a triangle both lie
  // on the level, this returns the middle one and the segment becomes the edge between them.
  if (fi == fj) return pi;
  const double t = (0 - fi) / (fj - fi);
  return (1 - t) * pi + t * pj;
}

// A level that touches a triangle at one corner, as with values 0, 1 and 2, gives the same point
// twice, and that segment is dropped. Both ends are added together, which keeps the list in pairs.
void TIsoLineBuilder::AddSegment(const TVrkPointRec& p, const TVrkPointRec& q) {
  if (SamePoint(p, q)) return;
  FOutputList->Add(p.X, p.Y, p.Z);
  FOutputList->Add(q.X, q.Y, q.Z);
}

// Cuts the edge from the smallest to the largest corner and one of the two edges at the middle
// corner. With -2, 1 and 3 the first cut lies at 0.4 of the edge from -2 to 3, the second at 2/3
// of the edge from -2 to 1.
void TIsoLineBuilder::AddTriangleSegment(model::TSoilElem& element, int nodes[3]) {
  const double a = Value(element, nodes[0]), b = Value(element, nodes[1]), c = Value(element, nodes[2]);
  // Smallest, largest, middle.
  int s, l, m;
  if (a > b || a > c) {
    if (b < c) {
      s = nodes[1];
      l = a > c ? nodes[0] : nodes[2];
      m = a > c ? nodes[2] : nodes[0];
    } else {
      s = nodes[2];
      l = a > b ? nodes[0] : nodes[1];
      m = a > b ? nodes[1] : nodes[0];
    }
  } else {
    s = nodes[0];
    l = b <= c ? nodes[2] : nodes[1];
    m = b <= c ? nodes[1] : nodes[2];
  }
  const double vs = Value(element, s), vl = Value(element, l), vm = Value(element, m);
  // Three corners on the level are a flat field without a line. A triangle with just one edge on
  // the level passes, and that edge becomes its segment.
  if (vs > 0 || vl < 0 || (vs == 0 && vl == 0)) return;
  const TVrkPointRec p = Crossing(element, s, l);
  // A middle corner at or below zero sits with the smallest, so the sign changes between middle
  // and largest; otherwise it changes between smallest and middle.
  const TVrkPointRec q = vm <= 0 ? Crossing(element, m, l) : Crossing(element, s, m);
  AddSegment(p, q);
}

// Follows the nodes along a side and joins its crossings in pairs. Values -1, 2, -1 cross at 1/3
// of the first stretch and 2/3 of the second, and the part between becomes a segment.
void TIsoLineBuilder::AddSideSegments(model::TSoilElem& element, int side) {
  const auto sideType = static_cast<model::TModelComponentType>(side);
  const model::TSoilElem* across = element.GetAdjacentElement(sideType);
  // Sides inside one cluster are left out. A missing neighbour, or one without a cluster, counts
  // as a boundary.
  if (across != nullptr && across->Cluster() != nullptr && element.Cluster() != nullptr &&
      across->Cluster()->ID() == element.Cluster()->ID())
    return;
  const model::TShapeData& shape = element.GetSideShapeData(sideType);
  bool open = false;
  TVrkPointRec start{};
  for (int k = 0; k + 1 < shape.NrNodeIndices(); ++k) {
    const int i = shape.GetNodeIndices(k), j = shape.GetNodeIndices(k + 1);
    if (Value(element, i) * Value(element, j) >= 0) continue;
    const TVrkPointRec point = Crossing(element, i, j);
    if (open)
      AddSegment(start, point);
    else
      start = point;
    // A crossing left without a partner adds nothing.
    open = !open;
  }
}

// ---- TPhreaticLineBuilder ----

void TPhreaticLineBuilder::Build(model::TNodeList& line) {
  // The level builder only appends, so the old line has to go first.
  line.Clear();
  // The 3D surface chooses its quantity by the same rule; keep the two alike, or line and surface
  // would show different levels.
  const model::TContourType pressure =
      FDataModel.CalcInfo().IsFullyCoupled() ? model::ctPActive : model::ctPSteadyWithSuction;
  TIsoLineBuilder(FDataModel).Build(line, 0.0, pressure);

  TResultData& store = FDataModel.ResultData();
  for (model::TSoilElem* element : FDataModel.SoilElementList()) {
    if (element == nullptr || !element->IsActive()) continue;
    for (int side = model::esSoil_TSide_1; side <= model::esSoil_TSide_3; ++side) {
      const auto sideType = static_cast<model::TModelComponentType>(side);
      const model::TSoilElem* across = element->GetAdjacentElement(sideType);
      if (across != nullptr && across->IsActive()) continue;
      const model::TShapeData& shape = element->GetSideShapeData(sideType);
      if (shape.NrNodeIndices() < 2) continue;
      // The side's own node order shows which way it faces: one running from X 5 to X 3 is taken,
      // one from 3 to 5 is not, nor is a vertical one.
      const model::TNode& first = *element->Nodes()[static_cast<std::size_t>(shape.GetNodeIndices(0))];
      const model::TNode& last =
          *element->Nodes()[static_cast<std::size_t>(shape.GetNodeIndices(shape.NrNodeIndices() - 1))];
      // Water stands only on sides whose outward normal points up.
      if (!(PositionOf(FDataModel, first).X > PositionOf(FDataModel, last).X)) continue;
      model::TStructure* load = FindWaterLoad(*element, side);
      if (load == nullptr) continue;
      const auto& nodes = load->Nodes();
      for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        model::TNode* a = nodes[i];
        model::TNode* b = nodes[i + 1];
        if (a == nullptr || b == nullptr) continue;
        // The pressures decide only whether the pair is drawn; its height comes from the head. One
        // wet end is enough, as with 0 and -20.
        const double pa = store.GetScalarData(model::ctPWater, load, a, stNoSmoothing);
        const double pb = store.GetScalarData(model::ctPWater, load, b, stNoSmoothing);
        // A dry pair has no water level; the wet pairs after it still do.
        if (std::abs(pa) <= 1e-5 && std::abs(pb) <= 1e-5) continue;
        TVrkPointRec p = PositionOf(FDataModel, *a), q = PositionOf(FDataModel, *b);
        // The head replaces Y while X stays: a node at Y 2 with head 5 gives a point at Y 5.
        p.Y = store.GetScalarData(model::ctGWHead, load, a, stNoSmoothing);
        q.Y = store.GetScalarData(model::ctGWHead, load, b, stNoSmoothing);
        line.Add(p.X, p.Y, p.Z);
        line.Add(q.X, q.Y, q.Z);
      }
    }
  }
}

// A load with the same end nodes as the side wins at once. Failing that, a load with the end nodes
// of a structure linked to the side is taken, the last one in the list if several match; null when
// there is neither.
model::TStructure* TPhreaticLineBuilder::FindWaterLoad(model::TSoilElem& element, int side) const {
  const model::TShapeData& shape = element.GetSideShapeData(static_cast<model::TModelComponentType>(side));
  const model::TNode* first = element.Nodes()[static_cast<std::size_t>(shape.GetNodeIndices(0))];
  const model::TNode* last = element.Nodes()[static_cast<std::size_t>(shape.GetNodeIndices(shape.NrNodeIndices() - 1))];
  const auto sameEnds = [](const model::TNode* a1, const model::TNode* a2, const model::TStructure& s) {
    if (s.Nodes().empty()) return false;
    const model::TNode* b1 = s.Nodes().front();
    const model::TNode* b2 = s.Nodes().back();
    // Nodes are compared by identity and in both orders, so a load running against the side's
    // direction still matches.
    return (a1 == b1 && a2 == b2) || (a1 == b2 && a2 == b1);
  };
  model::TStructure* found = nullptr;
  for (model::TStructure* load : FDataModel.GetStructureTypeList(model::fsWDistLoad)) {
    if (load->Nodes().empty()) continue;
    if (sameEnds(first, last, *load)) return load;
    // A match through a link is only remembered, as a later load may still match the side itself.
    for (int k = 0; k < 3; ++k) {
      const model::TStructure* linked = FDataModel.SoilStructureLink().GetLinkedStructure(&element, side, k);
      if (linked != nullptr && sameEnds(load->Nodes().front(), load->Nodes().back(), *linked)) found = load;
    }
  }
  return found;
}

// ---- TFrostLineBuilder ----

void TFrostLineBuilder::Build(model::TNodeList& line) {
  line.Clear();
  if (!FDataModel.ResultData().IsContourTypePresent(model::ctTemperature)) return;
  // 0 degrees Celsius in the temperature unit shown.
  const double level = FDataModel.GenInfo().PresentationUnitConverter().Temperature().ToProject(273.15);
  TIsoLineBuilder(FDataModel).Build(line, level, model::ctTemperature);
}

}  // namespace vrk::results
