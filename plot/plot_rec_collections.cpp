/*
 * Turns lists of node and stress-point symbols into flat vertex, normal, colour and index arrays
 * that can be drawn in one go. Symbols enter through Add, AddNew or AddNewRun, which own them in
 * different places but share one pointer list, and that list fixes the drawing order. Prepare
 * walks the list and rebuilds the arrays, so symbols added or changed later show up only after
 * another Prepare. Picking colours are built by a separate call, and for nodes that call relies on
 * the vertex count left by Prepare. The pointer getters hand out addresses inside the arrays,
 * which hold only until the arrays are rebuilt.
 */
#include "plot/plot_rec_collections.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "plot/checked_index.h"
#include "plot/plot_errors.h"
#include "runtime/task_controller.h"

namespace vrk::plot {

namespace {

// Red sits in the lowest byte and the top byte is dropped: 0x00332211 is written as 0x11, 0x22,
// 0x33. The unsigned cast keeps the shifts free of sign bits.
inline void PutRGB(std::uint8_t* out, std::int32_t color) {
  const auto c = static_cast<std::uint32_t>(color);
  out[0] = static_cast<std::uint8_t>(c & 0xFF);
  out[1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
  out[2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

inline void PutXYZ(float* out, double x, double y, double z) {
  out[0] = static_cast<float>(x);
  out[1] = static_cast<float>(y);
  out[2] = static_cast<float>(z);
}

// 1/sqrt(3) rounded to single precision.
constexpr float kA = 0.57735026f;

// Octahedron faces, counter-clockwise seen from outside: the three local
// vertex numbers and the face normal.
struct TOctaFace {
  int V[3];
  float N[3];
};
// Vertex numbers follow the order in which the stress-point Prepare writes its corners: 0 is +Y, 1
// is -Y, 2 is +X, 3 is -X, 4 is +Z and 5 is -Z. Face 0 with {5, 1, 3} thus joins -Z, -Y and -X,
// which fits its all-negative normal. Changing either order means changing the other.
constexpr TOctaFace kOctaFaces[8] = {
    {{5, 1, 3}, {-kA, -kA, -kA}}, {{3, 1, 4}, {-kA, -kA, kA}}, {{4, 1, 2}, {kA, -kA, kA}}, {{2, 1, 5}, {kA, -kA, -kA}},
    {{3, 0, 5}, {-kA, kA, -kA}},  {{4, 0, 3}, {-kA, kA, kA}},  {{2, 0, 4}, {kA, kA, kA}},  {{5, 0, 2}, {kA, kA, -kA}}};

// Appends "count" new symbols kept side by side in "runs" to "order",
// made on all cores: setUp (symbol, i) sets up the i-th right after it is
// made. When a setUp raises, none of the symbols is kept.
template <class TSymbolRec>
void AppendSymbolRun(std::vector<TSymbolRec*>& order, TStableRuns<TSymbolRec>& runs, int count,
                     const std::function<void(TSymbolRec&, int)>& setUp, std::string_view name) {
  if (count <= 0) return;
  const std::size_t start = order.size();
  // Growing the list before the threads start means no worker can reallocate it, and each one
  // writes only its own entries. The nulls mark symbols not made yet.
  order.resize(start + static_cast<std::size_t>(count), nullptr);
  TSymbolRec* items = nullptr;
  try {
    items = runs.Reserve(static_cast<std::size_t>(count));
  } catch (...) {
    order.resize(start);
    throw;
  }
  // A symbol's list entry is set once it is made, so that a failure can
  // unmake exactly the made ones. Making them on all cores also spreads
  // the first touches of the new memory.
  auto run = [&](int first, int last) {
    // A chunk is made completely before its first setUp runs, while other chunks may still be
    // unmade. So setUp should touch only the symbol it is given.
    for (int i = first; i <= last; ++i) {
      ::new (static_cast<void*>(items + i)) TSymbolRec();
      order[start + static_cast<std::size_t>(i)] = items + i;
    }
    for (int i = first; i <= last; ++i) setUp(items[i], i);
  };
  try {
    runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress(name, run, count, 4096);
  } catch (...) {
    // The list tells which symbols were made.
    for (std::size_t i = order.size(); i-- > start;)
      if (order[i] != nullptr) order[i]->~TSymbolRec();
    // The destructors above have to run first, while the reserved memory is still held. The
    // cleanup also counts on no worker still running when the exception arrives here.
    runs.Release();
    order.resize(start);
    throw;
  }
  // Reached only when every symbol is made and set up.
  runs.Commit();
}

}  // namespace

// ---- TPlotRecNodeCollection ----

void TPlotRecNodeCollection::Add(std::unique_ptr<TPlotRecSymbolNode> plotRecSymbolNode) {
  // The list entry first: a failure leaves both lists as they were.
  FNodeList.push_back(nullptr);
  try {
    FAdded.push_back(std::move(plotRecSymbolNode));
  } catch (...) {
    FNodeList.pop_back();
    throw;
  }
  // The raw pointer stays valid when FAdded grows, because only the owning pointers move and not
  // the symbols. The symbol must not be null, since Prepare and the bounding box dereference every
  // entry.
  FNodeList.back() = FAdded.back().get();
}

TPlotRecSymbolNode& TPlotRecNodeCollection::AddNew() {
  FNodeList.push_back(nullptr);
  try {
    // The list keeps this address, so it depends on the pool never moving a symbol.
    FNodeList.back() = &FPool.Emplace();
  } catch (...) {
    FNodeList.pop_back();
    throw;
  }
  return *FNodeList.back();
}

void TPlotRecNodeCollection::AddNewRun(int count, const std::function<void(TPlotRecSymbolNode&, int)>& setUp) {
  AppendSymbolRun(FNodeList, FRuns, count, setUp, "Node symbols");
}

TPlotRecSymbolNode& TPlotRecNodeCollection::GetSymbolNode(int index) const {
  return *CheckedAt(FNodeList, index, "Node list");
}

void TPlotRecNodeCollection::Prepare(double size, int slices, int stacks) {
  // Fewer would leave the caps pointing at vertices that do not exist.
  if (slices < 2 || stacks < 2)
    throw EPlotError("A node sphere needs at least 2 slices and 2 stacks, not " + std::to_string(slices) + " and " +
                     std::to_string(stacks));
  const int s = slices, t = stacks, n = Count();
  // There are T - 1 rings of S vertices plus one vertex per pole. With 6 slices and 3 stacks that
  // is 6 * 2 + 2 = 14 vertices and 6 * 6 * 2 = 72 indices, or 24 triangles: 12 in the single band
  // and 6 in each cap.
  const int v = s * (t - 1) + 2;
  const int ind = 6 * s * (t - 1);
  // The cast comes first so that the whole product is computed in size_t rather than int.
  FVertexArray.assign(static_cast<std::size_t>(3) * v * n, 0.0f);
  FNormalArray.assign(static_cast<std::size_t>(3) * v * n, 0.0f);
  FColorArray.assign(static_cast<std::size_t>(3) * v * n, 0);
  FIndexArray.assign(static_cast<std::size_t>(ind) * n, 0);
  // With size 0 the arrays keep their full length and the counts below are still set, so every
  // index is 0 and the triangles collapse to a point.
  for (int i = 0; i < n && size != 0; ++i) {
    const TPlotRecSymbolNode& node = *FNodeList[static_cast<std::size_t>(i)];
    const TVrkPoint& p = node.Position();
    const double r = node.RelativeSize();
    // Indices address the shared vertex array, so each node's indices are shifted by the vertices
    // of the nodes before it.
    const int b = i * v;
    auto putVertex = [&](int vertex, int ring, int column) {
      // Theta runs down from the +Z pole (ring 0) to the -Z pole (ring T), and phi starts at +Y
      // and turns towards +X. With 3 stacks, ring 1 lies at 60 degrees.
      const double theta = ring * std::numbers::pi / t;
      const double phi = column * 2 * std::numbers::pi / s;
      const double dx = r * std::sin(theta) * std::sin(phi);
      const double dy = r * std::sin(theta) * std::cos(phi);
      const double dz = r * std::cos(theta);
      const auto at = static_cast<std::size_t>(vertex) * 3;
      PutXYZ(&FVertexArray[at], p.X() + size * dx, p.Y() + size * dy, p.Z() + size * dz);
      // The normal is the offset before size is applied, so its length is the node's relative
      // size.
      PutXYZ(&FNormalArray[at], dx, dy, dz);
      PutRGB(&FColorArray[at], node.Color());
    };
    int vertex = b;
    for (int ring = 1; ring <= t - 1; ++ring)
      for (int j = 0; j < s; ++j) putVertex(vertex++, ring, j);
    // The poles come after the rings. For node 1 with 14 vertices per node, the rings take 14 to
    // 25, the top pole 26 and the bottom pole 27.
    const int topPole = vertex, bottomPole = vertex + 1;
    putVertex(topPole, 0, 0);
    putVertex(bottomPole, t, 0);

    std::int32_t* out = &FIndexArray[static_cast<std::size_t>(i) * ind];
    auto tri = [&out](int a, int bb, int c) {
      *out++ = a;
      *out++ = bb;
      *out++ = c;
    };
    // Joins neighbouring rings, two triangles per slice; with 2 stacks there is one ring and no
    // band. The modulo closes the seam: for node 0 with 6 slices and 3 stacks, slice 5 gives (5,
    // 0, 6) and (5, 6, 11).
    for (int ring = 1; ring <= t - 2; ++ring) {
      const int a = b + (ring - 1) * s, bb = b + ring * s;
      for (int j = 0; j < s; ++j) {
        const int j1 = (j + 1) % s;
        tri(a + j, a + j1, bb + j1);
        tri(a + j, bb + j1, bb + j);
      }
    }
    // The two caps walk their ring in opposite directions, so that both wind counter-clockwise
    // seen from outside, like the bands.
    for (int j = 0; j < s; ++j) tri(topPole, b + (j + 1) % s, b + j);
    const int c = b + (t - 2) * s;
    for (int j = 0; j < s; ++j) tri(bottomPole, c + j, c + (j + 1) % s);
  }
  // Counts vertices, not nodes: 3 nodes of 14 vertices give 42.
  FNodeCount = v * n;
  FIndexCount = ind * n;
}

void TPlotRecNodeCollection::UnPrepare() {
  FVertexArray.clear();
  FNormalArray.clear();
  FColorArray.clear();
  FIndexArray.clear();
  FNodeCount = 0;
  FIndexCount = 0;
}

void TPlotRecNodeCollection::PreparePickingColour(std::int32_t startColour) {
  const int n = Count();
  // The vertices per node are recovered from the totals, which serves spheres and sprites alike.
  // It holds only if no symbol was added since Prepare. The test avoids dividing by zero for an
  // empty list.
  const int v = n > 0 ? FNodeCount / n : 0;
  FPickingColorArray.assign(static_cast<std::size_t>(3) * v * n, 0);
  // Node i gets startColour + i, so the highest value must fit in the 24 bits PutRGB keeps.
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < v; ++k) PutRGB(&FPickingColorArray[(static_cast<std::size_t>(i) * v + k) * 3], startColour + i);
}

const float* TPlotRecNodeCollection::GetVectorPointer() const { return &CheckedAt(FVertexArray, 0, "Vertex array"); }
// The sprite variant's Prepare does not fill this array.
const float* TPlotRecNodeCollection::GetNormalPointer() const { return &CheckedAt(FNormalArray, 0, "Normal array"); }
const std::uint8_t* TPlotRecNodeCollection::GetColourPointer() const {
  return &CheckedAt(FColorArray, 0, "Colour array");
}
const std::uint8_t* TPlotRecNodeCollection::GetPickingColourPointer() const {
  return &CheckedAt(FPickingColorArray, 0, "Picking colour array");
}
const std::int32_t* TPlotRecNodeCollection::GetIndexPointer() const {
  return &CheckedAt(FIndexArray, 0, "Index array");
}

// Takes in the centres only; the drawn radius is not added.
void TPlotRecNodeCollection::DoExpandBoundingBox(TBox& box) const {
  for (const auto& node : FNodeList) box.ExpandToContain(&node->Position());
}

// ---- TPlotRecNodeCollectionPointSprite ----

void TPlotRecNodeCollectionPointSprite::Prepare(double size, int, int) {
  // Slices, stacks, Z and the relative size play no part here, so every square has the same
  // half-width, size.
  const int n = Count();
  FVertexArray.assign(static_cast<std::size_t>(8) * n, 0.0f);
  FTexCoordArray.assign(static_cast<std::size_t>(8) * n, 0);
  FColorArray.assign(static_cast<std::size_t>(12) * n, 0);
  FIndexArray.assign(static_cast<std::size_t>(4) * n, 0);
  // Corners run counter-clockwise from the upper left, and kTex lists the matching texture corners
  // in the same order.
  static constexpr int kCorner[4][2] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
  static constexpr std::int16_t kTex[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (int i = 0; i < n; ++i) {
    const TPlotRecSymbolNode& node = *FNodeList[static_cast<std::size_t>(i)];
    const TVrkPoint& p = node.Position();
    for (int k = 0; k < 4; ++k) {
      const auto vertex = static_cast<std::size_t>(4 * i + k);
      // A node at (10, 20) with size 2 has its first corner at (8, 22).
      FVertexArray[vertex * 2] = static_cast<float>(p.X() + kCorner[k][0] * size);
      FVertexArray[vertex * 2 + 1] = static_cast<float>(p.Y() + kCorner[k][1] * size);
      FTexCoordArray[vertex * 2] = kTex[k][0];
      FTexCoordArray[vertex * 2 + 1] = kTex[k][1];
      PutRGB(&FColorArray[vertex * 3], node.Color());
      // Squares share no vertices, so each index is simply its own position.
      FIndexArray[vertex] = static_cast<std::int32_t>(vertex);
    }
  }
  FNodeCount = 4 * n;
  FIndexCount = 4 * n;
}

void TPlotRecNodeCollectionPointSprite::UnPrepare() {
  FVertexArray.clear();
  FTexCoordArray.clear();
  FColorArray.clear();
  FIndexArray.clear();
  FNodeCount = 0;
  FIndexCount = 0;
}

void TPlotRecNodeCollectionPointSprite::PreparePickingColour(std::int32_t startColour) {
  TPlotRecNodeCollection::PreparePickingColour(startColour);
}

const std::int16_t* TPlotRecNodeCollectionPointSprite::GetTexCoordPointer() const {
  return &CheckedAt(FTexCoordArray, 0, "Texture coordinate array");
}

// ---- TPlotRecStressPointCollection ----

TPlotRecStressPointCollection::TPlotRecStressPointCollection() {
  // The normals depend on neither position nor size, so they are filled once here and Prepare
  // leaves them alone.
  for (int f = 0; f < 8; ++f)
    for (int c = 0; c < 3; ++c) FNormalArray[static_cast<std::size_t>(f * 3 + c)] = kOctaFaces[f].N[c];
}

void TPlotRecStressPointCollection::Add(std::unique_ptr<TPlotRecSymbolStressPoint> plotRecSymbolStressPoint) {
  // The list entry first: a failure leaves both lists as they were.
  FSPList.push_back(nullptr);
  try {
    FAdded.push_back(std::move(plotRecSymbolStressPoint));
  } catch (...) {
    FSPList.pop_back();
    throw;
  }
  FSPList.back() = FAdded.back().get();
}

TPlotRecSymbolStressPoint& TPlotRecStressPointCollection::AddNew() {
  FSPList.push_back(nullptr);
  try {
    FSPList.back() = &FPool.Emplace();
  } catch (...) {
    FSPList.pop_back();
    throw;
  }
  return *FSPList.back();
}

void TPlotRecStressPointCollection::AddNewRun(int count,
                                              const std::function<void(TPlotRecSymbolStressPoint&, int)>& setUp) {
  AppendSymbolRun(FSPList, FRuns, count, setUp, "Stress-point symbols");
}

TPlotRecSymbolStressPoint& TPlotRecStressPointCollection::GetStressPoint(int index) const {
  return *CheckedAt(FSPList, index, "Stress-point list");
}

void TPlotRecStressPointCollection::Prepare(double size) {
  const int n = Count();
  FVertexArray.assign(static_cast<std::size_t>(18) * n, 0.0f);
  // 54 bytes per stress point, as the buffer-object renderers upload them;
  // only the first 18 x Count carry colours.
  FColorArray.assign(static_cast<std::size_t>(54) * n, 0);
  // Each row gathers one face of every stress point, so a whole row shares a single normal.
  for (auto& row : FIndexArray) row.assign(static_cast<std::size_t>(3) * n, 0);
  for (int i = 0; i < n; ++i) {
    const TPlotRecSymbolStressPoint& sp = *FSPList[static_cast<std::size_t>(i)];
    const double x = sp.Position().X(), y = sp.Position().Y(), z = sp.Position().Z();
    float* v = &FVertexArray[static_cast<std::size_t>(18) * i];
    // This corner order is the one kOctaFaces refers to.
    PutXYZ(v, x, y + size, z);
    PutXYZ(v + 3, x, y - size, z);
    PutXYZ(v + 6, x + size, y, z);
    PutXYZ(v + 9, x - size, y, z);
    PutXYZ(v + 12, x, y, z + size);
    PutXYZ(v + 15, x, y, z - size);
    for (int k = 0; k < 6; ++k) PutRGB(&FColorArray[static_cast<std::size_t>(6 * i + k) * 3], sp.Color());
    // For point 2, face 0 with {5, 1, 3} becomes 17, 13, 15, stored at places 6 to 8 of row 0.
    for (int f = 0; f < 8; ++f)
      for (int c = 0; c < 3; ++c)
        FIndexArray[static_cast<std::size_t>(f)][static_cast<std::size_t>(3 * i + c)] = 6 * i + kOctaFaces[f].V[c];
  }
}

// Sized from Count alone, so unlike the node version it does not need Prepare first.
void TPlotRecStressPointCollection::PreparePickingColour(std::int32_t startColour) {
  const int n = Count();
  FPickingColorArray.assign(static_cast<std::size_t>(54) * n, 0);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 6; ++k) PutRGB(&FPickingColorArray[static_cast<std::size_t>(6 * i + k) * 3], startColour + i);
}

const float* TPlotRecStressPointCollection::GetVectorPointer() const {
  return &CheckedAt(FVertexArray, 0, "Vertex array");
}
const std::uint8_t* TPlotRecStressPointCollection::GetColourPointer() const {
  return &CheckedAt(FColorArray, 0, "Colour array");
}
const std::uint8_t* TPlotRecStressPointCollection::GetPickingColourPointer() const {
  return &CheckedAt(FPickingColorArray, 0, "Picking colour array");
}
const std::int32_t* TPlotRecStressPointCollection::GetIndexPointer(int index) const {
  // The inner check covers the face number, the outer one a row that is still empty.
  return &CheckedAt(CheckedAt(FIndexArray, index, "Index rows"), 0, "Index row");
}

TVrkPointRec TPlotRecStressPointCollection::GetNormal(int index) const {
  CheckPlotIndex("Face normals", index, 8);
  const float* n = &FNormalArray[static_cast<std::size_t>(index) * 3];
  return {n[0], n[1], n[2]};
}

void TPlotRecStressPointCollection::DoExpandBoundingBox(TBox& box) const {
  for (const auto& sp : FSPList) box.ExpandToContain(&sp->Position());
}

}  // namespace vrk::plot
