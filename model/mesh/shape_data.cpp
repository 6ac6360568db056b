/*
 * Answers queries about the nodes, edges, faces, outline and reference positions of element shapes
 * from constant tables. A table-driven shape hands its TShapeTables to TTableShapeData, whose
 * accessors check the index, read the table and pass node numbers through MapNode. Derived shapes
 * override MapNode to renumber nodes, so several numberings share one set of tables; edge and face
 * numbers are never mapped. Points and lines work from the index itself or from small side tables.
 * Indices are zero-based, and one out of range raises EIndexOutOfBounds.
 */
#include "model/mesh/shape_data.h"

#include <array>
#include <span>
#include <string>

#include "runtime/errors.h"

namespace vrk::model {

using geometry::TVrkPointRec;

// "count" is the number of valid indices, so a count of 6 is reported as "outside 0 to 5".
void RaiseShapeIndex(const char* what, int index, int count) {
  throw runtime::EIndexOutOfBounds(std::string(what) + " index " + std::to_string(index) + " is outside 0 to " +
                                   std::to_string(count - 1));
}

// The tables of one shape in its own node numbering, before MapNode. The spans own nothing, so the
// arrays behind them must have static lifetime.
struct TShapeTables {
  int NrNodes;
  std::span<const TVrkPointRec> Locations;  // may hold more than NrNodes
  std::span<const TEdge> Edges;
  std::span<const std::array<int, 3>> FaceNodes;
  // Holds one row per face when filled, in the order of FaceNodes.
  std::span<const std::array<int, 3>> FaceEdges;  // empty: faces list no edges
  std::span<const int> Outline;
  std::span<const int> InsideFaces;
};

namespace {

// Checks against the table's own size, so the limit follows the table and an empty table has no
// valid index.
template <typename T>
const T& TableAt(std::span<const T> table, const char* what, int index) {
  CheckShapeIndex(what, index, static_cast<int>(table.size()));
  return table[static_cast<std::size_t>(index)];
}

// ---- 6-node triangle ----
constexpr TVrkPointRec k6Locations[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}};
// Three edges for each corner triangle in turn. The inner triangle adds none, as its sides are
// edges 1, 5 and 6.
constexpr TEdge k6Edges[] = {{0, 3}, {3, 5}, {5, 0}, {3, 1}, {1, 4}, {4, 3}, {5, 4}, {4, 2}, {2, 5}};
constexpr std::array<int, 3> k6Faces[] = {{0, 3, 5}, {3, 1, 4}, {5, 4, 2}, {5, 3, 4}};
constexpr std::array<int, 3> k6FaceEdges[] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {1, 5, 6}};
// Walks the border from corner to corner through the mid-side nodes: 0, 3, 1, 4, 2, 5.
constexpr int k6Outline[] = {0, 3, 1, 4, 2, 5};
// Face 3 joins the three mid-side nodes and is the only one without a corner.
constexpr int k6Inside[] = {3};
const TShapeTables k6Tables{6, k6Locations, k6Edges, k6Faces, k6FaceEdges, k6Outline, k6Inside};

// Gives each node its position along k6Outline: corner 1 comes third there and becomes 2, mid-side
// node 3 comes second and becomes 1. Mapped this way, the outline reads 0 to 5.
constexpr int k6ClockWiseMap[] = {0, 2, 4, 1, 3, 5};
// The inverse of k6ClockWiseMap, leading from a renumbered node back to its table entry. Change
// both together.
constexpr int k6ClockWiseLocation[] = {0, 3, 1, 4, 2, 5};
// Rows for esSoil_TSide_1 .. esSoil_TSide_4: triangle node -> tetrahedron node.
constexpr int k6SideMap[4][6] = {{0, 1, 2, 4, 5, 6}, {0, 3, 1, 7, 8, 4}, {1, 3, 2, 8, 9, 5}, {2, 3, 0, 9, 7, 6}};

// ---- 15-node triangle ----
constexpr TVrkPointRec k15Locations[] = {{0, 0, 0},    {1, 0, 0},    {0, 1, 0},       {0.5, 0, 0},     {0.5, 0.5, 0},
                                         {0, 0.5, 0},  {0.25, 0, 0}, {0.75, 0, 0},    {0.75, 0.25, 0}, {0.25, 0.75, 0},
                                         {0, 0.75, 0}, {0, 0.25, 0}, {0.25, 0.25, 0}, {0.5, 0.25, 0},  {0.25, 0.5, 0}};
// Edges come in threes for faces 0 to 9; the last six faces reuse them, so 30 edges serve 16
// faces.
constexpr TEdge k15Edges[] = {{0, 6},   {6, 11},  {11, 0}, {6, 3},  {3, 12},  {12, 6}, {3, 7},   {7, 13},
                              {13, 3},  {7, 1},   {1, 8},  {8, 7},  {11, 12}, {12, 5}, {5, 11},  {12, 13},
                              {13, 14}, {14, 12}, {13, 8}, {8, 4},  {4, 13},  {5, 14}, {14, 10}, {10, 5},
                              {14, 4},  {4, 9},   {9, 14}, {10, 9}, {9, 2},   {2, 10}};
constexpr std::array<int, 3> k15Faces[] = {{0, 6, 11}, {6, 3, 12},  {3, 7, 13},  {7, 1, 8},  {11, 12, 5}, {12, 13, 14},
                                           {13, 8, 4}, {5, 14, 10}, {14, 4, 9},  {10, 9, 2}, {6, 12, 11}, {3, 13, 12},
                                           {7, 8, 13}, {12, 14, 5}, {13, 4, 14}, {14, 9, 10}};
// Rows 0 to 9 count straight through the edges. Row 10, face {6, 12, 11}, picks edges 1, 5 and 12,
// which are 6-11, 12-6 and 11-12.
constexpr std::array<int, 3> k15FaceEdges[] = {
    {0, 1, 2},    {3, 4, 5},    {6, 7, 8},  {9, 10, 11}, {12, 13, 14}, {15, 16, 17}, {18, 19, 20}, {21, 22, 23},
    {24, 25, 26}, {27, 28, 29}, {1, 5, 12}, {4, 8, 15},  {7, 11, 18},  {13, 17, 21}, {16, 20, 24}, {22, 26, 27}};
// Nodes 12 to 14 lie inside the triangle and are left out.
constexpr int k15Outline[] = {0, 6, 3, 7, 1, 8, 4, 9, 2, 10, 5, 11};
// The six faces that reuse the edges of their neighbours.
constexpr int k15Inside[] = {10, 11, 12, 13, 14, 15};
const TShapeTables k15Tables{15, k15Locations, k15Edges, k15Faces, k15FaceEdges, k15Outline, k15Inside};

// ---- 8-node quadrilateral ----
constexpr TVrkPointRec k8Locations[] = {{0, 0, 0},   {1, 0, 0},   {1, 1, 0},   {0, 1, 0},    {0.5, 0, 0},
                                        {1, 0.5, 0}, {0.5, 1, 0}, {0, 0.5, 0}, {0.5, 0.5, 0}};
// Border edges only; the lines to the centre point are not listed.
constexpr TEdge k8Edges[] = {{0, 4}, {4, 1}, {1, 5}, {5, 2}, {2, 6}, {6, 3}, {3, 7}, {7, 0}};
// Four corner triangles, then four around point 8, the centre. GetFaceNode can therefore return 8,
// one more than the highest index GetNodeIndices accepts.
constexpr std::array<int, 3> k8Faces[] = {{0, 4, 7}, {4, 1, 5}, {5, 2, 6}, {6, 3, 7},
                                          {4, 8, 7}, {5, 8, 4}, {6, 8, 5}, {7, 8, 6}};
constexpr int k8Outline[] = {0, 4, 1, 5, 2, 6, 3, 7};
constexpr int k8Inside[] = {4, 5, 6, 7};
// Counts 8 nodes but holds 9 locations, so the centre's position can be asked for. The empty span
// means that faces list no edges.
const TShapeTables k8Tables{8, k8Locations, k8Edges, k8Faces, {}, k8Outline, k8Inside};

// The same renumbering along the outline as for the triangle: corner 1 becomes 2 and mid-side node
// 4 becomes 1. The centre keeps 8, which the inner faces need.
constexpr int k8ClockWiseMap[] = {0, 2, 4, 6, 1, 3, 5, 7, 8};
// The inverse of k8ClockWiseMap, so the two must change together.
constexpr int k8ClockWiseLocation[] = {0, 4, 1, 5, 2, 6, 3, 7, 8};

// ---- tetrahedron ----
constexpr TVrkPointRec kTetraLocations[] = {{0, 0, 0},     {0, 0, 1},   {1, 0, 0},   {0, 1, 0},     {0, 0, 0.5},
                                            {0.5, 0, 0.5}, {0.5, 0, 0}, {0, 0.5, 0}, {0, 0.5, 0.5}, {0.5, 0.5, 0}};
constexpr TEdge kTetraEdges[] = {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}};
constexpr std::array<int, 3> kTetraFaces[] = {{0, 1, 2}, {1, 0, 3}, {0, 2, 3}, {2, 1, 3}};
// Row 1 is face {1, 0, 3} with edges 0, 3 and 4, which are 0-1, 0-3 and 1-3.
constexpr std::array<int, 3> kTetraFaceEdges[] = {{0, 2, 1}, {0, 3, 4}, {2, 5, 3}, {1, 4, 5}};
// Only the 4 corners count as nodes, while locations exist for all 10 points. Outline and inside
// faces are empty, so their counts are 0.
const TShapeTables kTetraTables{4, kTetraLocations, kTetraEdges, kTetraFaces, kTetraFaceEdges, {}, {}};

// Splits a 10-node tetrahedron into eight. The first four rows each hold one corner and the
// middles of its three edges; the other four fill the core around the shared diagonal from node 5
// to node 7.
constexpr int kTetraSubElements[8][4] = {{0, 4, 6, 7}, {1, 5, 4, 8}, {2, 6, 5, 9}, {3, 8, 7, 9},
                                         {5, 7, 4, 8}, {5, 6, 7, 9}, {5, 7, 8, 9}, {5, 4, 7, 6}};

// Each row runs from corner to corner, and its last node starts the next row, so the three sides
// close the triangle.
constexpr int k15SideNodes[3][5] = {{0, 6, 3, 7, 1}, {1, 8, 4, 9, 2}, {2, 10, 5, 11, 0}};
constexpr int k6LineSideNodes[3][3] = {{0, 3, 1}, {1, 4, 2}, {2, 5, 0}};

}  // namespace

// ---- table-driven shapes ----

int TTableShapeData::NrNodeIndices() const { return FTables.NrNodes; }

// The range is checked on the unmapped index; the result may be a number of another element, such
// as a tetrahedron's.
int TTableShapeData::GetNodeIndices(int index) const {
  CheckShapeIndex("Node", index, FTables.NrNodes);
  return MapNode(index);
}

// Limited by the number of locations, which can exceed NrNodeIndices: 9 against 8 for the
// quadrilateral, 10 against 4 for the tetrahedron.
TVrkPointRec TTableShapeData::GetShapeLocations(int index) const {
  return TableAt(FTables.Locations, "Location", index);
}

int TTableShapeData::NrEdges() const { return static_cast<int>(FTables.Edges.size()); }

TEdge TTableShapeData::GetEdges(int index) const {
  const TEdge& edge = TableAt(FTables.Edges, "Edge", index);
  // Both ends are mapped, so an edge speaks the same node numbers as GetNodeIndices.
  return {MapNode(edge.NodeIndex1), MapNode(edge.NodeIndex2)};
}

int TTableShapeData::NrFaces() const { return static_cast<int>(FTables.FaceNodes.size()); }

int TTableShapeData::GetNrFaceEdges(int index) const {
  CheckShapeIndex("Face", index, NrFaces());
  // Faces are triangles, so a shape that lists face edges has three per face.
  return FTables.FaceEdges.empty() ? 0 : 3;
}

// Ask GetNrFaceEdges first: where it gives 0 the table is empty and no face index is valid here.
int TTableShapeData::GetFaceEdges(int faceIndex, int edgeIndex) const {
  const auto& edges = TableAt(FTables.FaceEdges, "Face", faceIndex);
  CheckShapeIndex("Face edge", edgeIndex, 3);
  return edges[static_cast<std::size_t>(edgeIndex)];
}

int TTableShapeData::GetFaceNode(int faceIndex, int nodeIndex) const {
  const auto& nodes = TableAt(FTables.FaceNodes, "Face", faceIndex);
  CheckShapeIndex("Face node", nodeIndex, 3);
  // The table holds the shape's own numbers, so the mapping comes after the look-up.
  return MapNode(nodes[static_cast<std::size_t>(nodeIndex)]);
}

int TTableShapeData::GetNrFaceNodes(int index) const {
  CheckShapeIndex("Face", index, NrFaces());
  return 3;
}

int TTableShapeData::NrOutSideContour() const { return static_cast<int>(FTables.Outline.size()); }

// Returns a mapped node number, unlike GetInsideFaces, which returns a face number as it stands.
int TTableShapeData::GetOutsideCountour(int index) const { return MapNode(TableAt(FTables.Outline, "Outline", index)); }

int TTableShapeData::NrInsideFaces() const { return static_cast<int>(FTables.InsideFaces.size()); }

int TTableShapeData::GetInsideFaces(int index) const { return TableAt(FTables.InsideFaces, "Inside face", index); }

TShapeData2DDeformed6Nodes::TShapeData2DDeformed6Nodes() : TTableShapeData(k6Tables) {}

int TShapeData2DDeformed6NodesClockWise::MapNode(int node) const {
  return TableAt(std::span<const int>(k6ClockWiseMap), "Node", node);
}

// Takes a renumbered node and turns it back before reading the base table: 2 leads to entry 1, the
// corner at (1, 0, 0). Without this step positions would not match the numbers from
// GetNodeIndices.
TVrkPointRec TShapeData2DDeformed6NodesClockWise::GetShapeLocations(int index) const {
  return TShapeData2DDeformed6Nodes::GetShapeLocations(
      TableAt(std::span<const int>(k6ClockWiseLocation), "Location", index));
}

// The check keeps MapNode within the four rows of k6SideMap. As it throws from the constructor, no
// object with a wrong side can exist.
TShapeData2DDeformed6NodesSide::TShapeData2DDeformed6NodesSide(int sideType) : FLSide(sideType) {
  if (sideType < esSoil_TSide_1 || sideType > esSoil_TSide_4)
    throw runtime::EIndexOutOfBounds("Side type " + std::to_string(sideType) + " is not a tetrahedron side (9 to 12)");
}

// Side types start at 9, so type 10 reads row 1, where triangle node 3 becomes tetrahedron node 7.
int TShapeData2DDeformed6NodesSide::MapNode(int node) const {
  return TableAt(std::span<const int>(k6SideMap[FLSide - esSoil_TSide_1]), "Node", node);
}

TShapeData2DDeformed15Nodes::TShapeData2DDeformed15Nodes() : TTableShapeData(k15Tables) {}

TShapeData2DDeformed8Nodes::TShapeData2DDeformed8Nodes() : TTableShapeData(k8Tables) {}

int TShapeData2DDeformed8NodesClockWise::MapNode(int node) const {
  return TableAt(std::span<const int>(k8ClockWiseMap), "Node", node);
}

// Turns the renumbered node back as the triangle version does: 1 leads to entry 4, at (0.5, 0, 0).
// Index 8 is accepted and gives the centre.
TVrkPointRec TShapeData2DDeformed8NodesClockWise::GetShapeLocations(int index) const {
  return TShapeData2DDeformed8Nodes::GetShapeLocations(
      TableAt(std::span<const int>(k8ClockWiseLocation), "Location", index));
}

TShapeDataTetra::TShapeDataTetra() : TTableShapeData(kTetraTables) {}

// ---- point and lines ----

int TShapeDataPoint::GetNodeIndices(int index) const {
  CheckShapeIndex("Node", index, 1);
  return 0;
}

TVrkPointRec TShapeDataPoint::GetShapeLocations(int index) const {
  CheckShapeIndex("Location", index, 1);
  return {0, 0, 0};
}

int TShapeData1DNodes::GetNodeIndices(int index) const {
  CheckShapeIndex("Node", index, NrNodeIndices());
  return index;
}

TVrkPointRec TShapeData1DNodes::GetShapeLocations(int index) const {
  CheckShapeIndex("Location", index, NrNodeIndices());
  // Nodes stand one unit apart on the X axis, so the length grows with the node count; the 3-node
  // and 5-node lines use their own spacing.
  return {static_cast<double>(index), 0, 0};
}

TEdge TShapeData1DNodes::GetEdges(int index) const {
  CheckShapeIndex("Edge", index, NrEdges());
  // Edge k joins neighbours k and k + 1, which needs nodes numbered in order along the line.
  return {index, index + 1};
}

TVrkPointRec TShapeData1D3Nodes::GetShapeLocations(int index) const {
  CheckShapeIndex("Location", index, NrNodeIndices());
  // Places the three nodes at 0, 0.5 and 1.
  return {0.5 * index, 0, 0};
}

TVrkPointRec TShapeData1D5Nodes::GetShapeLocations(int index) const {
  CheckShapeIndex("Location", index, NrNodeIndices());
  // Quarter steps put node 4 at 1, so the line has unit length.
  return {0.25 * index, 0, 0};
}

int TShapeData2D15NSide1::GetNodeIndices(int index) const {
  CheckShapeIndex("Node", index, 5);
  // Returns numbers of the 15-node triangle, not of the line: index 2 is the side's middle, node
  // 3.
  return k15SideNodes[0][index];
}

int TShapeData2D15NSide2::GetNodeIndices(int index) const {
  CheckShapeIndex("Node", index, 5);
  return k15SideNodes[1][index];
}

int TShapeData2D15NSide3::GetNodeIndices(int index) const {
  CheckShapeIndex("Node", index, 5);
  return k15SideNodes[2][index];
}

// Sides are numbered 0 to 2 here. The check lets GetNodeIndices use FSide as a row number without
// testing it again.
TShapeData2D6NSideBase::TShapeData2D6NSideBase(int side) : FSide(side) { CheckShapeIndex("Side", side, 3); }

int TShapeData2D6NSideBase::GetNodeIndices(int index) const {
  CheckShapeIndex("Node", index, 3);
  return k6LineSideNodes[FSide][index];
}

// ---- factories ----

std::unique_ptr<TShapeData> NewShapeData2DDeformed6Nodes() { return std::make_unique<TShapeData2DDeformed6Nodes>(); }
std::unique_ptr<TShapeData> NewShapeData2DDeformed6NodesClockWise() {
  return std::make_unique<TShapeData2DDeformed6NodesClockWise>();
}
// Raises EIndexOutOfBounds for a side type outside 9 to 12.
std::unique_ptr<TShapeData> NewShapeData2DDeformed6NodesSide(int sideType) {
  return std::make_unique<TShapeData2DDeformed6NodesSide>(sideType);
}
std::unique_ptr<TShapeData> NewShapeDataTetra() { return std::make_unique<TShapeDataTetra>(); }
std::unique_ptr<TShapeData> NewShapeData2D6NSide(int side) { return std::make_unique<TShapeData2D6NSide>(side); }

// Returns a local node number (0 to 9) of the 10-node tetrahedron: sub-element 1, corner 2 gives
// 4, the middle of edge 0-1.
int GetTetraSubElementNode(int subElement, int node) {
  CheckShapeIndex("Sub-tetrahedron", subElement, 8);
  CheckShapeIndex("Sub-tetrahedron corner", node, 4);
  return kTetraSubElements[subElement][node];
}

}  // namespace vrk::model
