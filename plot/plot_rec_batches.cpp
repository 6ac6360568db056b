/*
 * Stores triangles, contour triangles and line segments in flat growing arrays, and hands out
 * those arrays plus rebuilt colour and index lists for drawing. Adders fill the slot at FCount and
 * raise FCount last, so everything below FCount is complete. Appending other batches goes through
 * TBatchJoin, which reserves room in Add and copies in Run, in parallel when the join is large.
 * FRange ties the two together: a join leaves the corners of a leading run of vertices there, the
 * bounding box continues from them, and Clear and SetCapacity drop them when they no longer hold.
 */
#include "plot/plot_rec_batches.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "plot/checked_index.h"
#include "plot/plot_errors.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/task_controller.h"

namespace vrk::plot {

namespace {

inline void PutPoint(float* out, const TVrkPointRec& p) {
  out[0] = static_cast<float>(p.X);
  out[1] = static_cast<float>(p.Y);
  out[2] = static_cast<float>(p.Z);
}

// The lowest byte of the colour is red, then green, then blue; the top byte is ignored. Colour
// 0x00FF8040 gives the bytes 0x40, 0x80, 0xFF, followed by the alpha passed in.
inline void PutColourBytes(std::uint8_t* out, std::int32_t color, std::uint8_t alpha) {
  const auto c = static_cast<std::uint32_t>(color);
  out[0] = static_cast<std::uint8_t>(c & 0xFF);
  out[1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
  out[2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
  out[3] = alpha;
}

// The minimum and the maximum corner over the stored vertices [first, end)
// of three floats into "lo" and "hi": a coordinate replaces theirs only
// when it lies strictly beyond it.
void VertexRange(const TPodBuffer<float>& vectors, int first, int end, TVrkPointRec& lo, TVrkPointRec& hi) {
  // Kept in locals and stored once: the callers' ranges lie side by side.
  double loX = lo.X, loY = lo.Y, loZ = lo.Z, hiX = hi.X, hiY = hi.Y, hiZ = hi.Z;
  const float* p = vectors.data() + static_cast<std::size_t>(first) * 3;
  for (int v = first; v < end; ++v, p += 3) {
    // The running corner comes first in min and max, because both return their first argument on a
    // tie. That keeps the earlier of -0 and 0, and a NaN coordinate, which compares false, is
    // passed over.
    loX = std::min(loX, double(p[0]));
    loY = std::min(loY, double(p[1]));
    loZ = std::min(loZ, double(p[2]));
    hiX = std::max(hiX, double(p[0]));
    hiY = std::max(hiY, double(p[1]));
    hiZ = std::max(hiZ, double(p[2]));
  }
  lo = {loX, loY, loZ};
  hi = {hiX, hiY, hiZ};
}

// Vertices per block of a bounding box worked out on all cores.
constexpr int kBoxBlockVertices = 1 << 16;

// Takes the corners of "other" into "range" as if its vertices followed
// those of "range": a coordinate is replaced only when strictly beyond.
void MergeRange(TVertexRange& range, const TVertexRange& other) {
  range.Lo.X = std::min(range.Lo.X, other.Lo.X);
  range.Lo.Y = std::min(range.Lo.Y, other.Lo.Y);
  range.Lo.Z = std::min(range.Lo.Z, other.Lo.Z);
  range.Hi.X = std::max(range.Hi.X, other.Hi.X);
  range.Hi.Y = std::max(range.Hi.Y, other.Hi.Y);
  range.Hi.Z = std::max(range.Hi.Z, other.Hi.Z);
  // The count grows along with the corners, so the merged range describes one longer run of
  // vertices. Merging a range nobody filled changes nothing, as its corners are the starting
  // values and its count is 0.
  range.Vertices += other.Vertices;
}

// Grows "box" by the minimum and the maximum corner over "vertexCount"
// stored vertices of three floats, the corners of the first ones known
// from "known" (a join's, or none). A large record's remaining blocks find
// their corners on all cores and are taken in order, each replacing a
// coordinate only when strictly beyond it, as one walk over the vertices
// does: the same corners to the bit (of equal values, -0 and 0, the first
// one kept).
void ExpandByVertices(TBox& box, const TPodBuffer<float>& vectors, int vertexCount, const TVertexRange& known) {
  // Without this return an empty record would put the starting corners of TVertexRange, which
  // belong to no vertex, into the box.
  if (vertexCount <= 0) return;
  // Known corners that cover more vertices than are asked for may include foreign ones, so they
  // are dropped and the walk starts at vertex 0.
  TVertexRange range = known.Vertices <= vertexCount ? known : TVertexRange{};
  const int first = range.Vertices;
  // Rounds up, so the last block may be short: 200000 vertices with none known give 4 blocks, the
  // last one running from 196608 to 200000. If the known corners cover everything the result is 0,
  // and the walk below reads nothing.
  const int blocks = (vertexCount - first + kBoxBlockVertices - 1) / kBoxBlockVertices;
  if (blocks < 2) {
    VertexRange(vectors, first, vertexCount, range.Lo, range.Hi);
  } else {
    // Each block writes only its own element, so the blocks need no lock.
    std::vector<TVertexRange> corners(static_cast<std::size_t>(blocks));
    runtime::ExecuteClaimedBlocks("Bounding box", blocks, [&](int b) {
      TVertexRange& block = corners[static_cast<std::size_t>(b)];
      VertexRange(vectors, first + b * kBoxBlockVertices, std::min(vertexCount, first + (b + 1) * kBoxBlockVertices),
                  block.Lo, block.Hi);
    });
    for (const TVertexRange& block : corners) MergeRange(range, block);
  }
  box.ExpandToContain(range.Lo);
  box.ExpandToContain(range.Hi);
}

// Element "index" of an array with room for more than it holds: checked
// against the room; entries past the first "kept" read as zero.
template <class T>
T ReadKept(const TPodBuffer<T>& array, int index, long long kept, const char* what) {
  CheckPlotIndex(what, index, static_cast<long long>(array.size()));
  // Clear leaves old contents in the arrays, and this test hides them. In a per-triangle array
  // with room for 100 and 2 kept, index 5 reads as zero while index 100 raises the range error.
  return index < kept ? array[static_cast<std::size_t>(index)] : T{};
}

// Where each source of a join goes: the first after "count" entries, each
// next one after the entries of those before it.
template <class TSource>
std::vector<std::size_t> JoinOffsets(int count, std::span<const TSource* const> sources) {
  std::vector<std::size_t> offsets(sources.size());
  auto at = static_cast<std::size_t>(count);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    offsets[i] = at;
    // With 10 entries held and sources of 4, 0 and 6, the offsets are 10, 14 and 14. Offsets count
    // triangles or line pieces, not floats.
    at += static_cast<std::size_t>(sources[i]->Count());
  }
  return offsets;
}

// Below this many entries a join is copied in the calling thread: waking
// the workers would cost more than the copies.
constexpr int kParallelJoinEntries = 16384;

}  // namespace

// ---- TTriDummyPlotRecs ----

TTriDummyPlotRecs::TTriDummyPlotRecs(const TPlotRecTris* owner, int index, const T3DElemSide* elementSide)
    : TModelPlotRec(nullptr), FOwner(owner), FIndex(index) {
  SetElemSide(elementSide);
}

// Reads the owner's arrays at each call instead of keeping a copy, so the owner must still exist.
// Vertex 1 of triangle 2 starts at float 2 * 9 + 1 * 3 = 21. The polygon follows the stored order,
// which AddTri reverses from the order it was given.
std::unique_ptr<geometry::TPoly> TTriDummyPlotRecs::GetPoly() const {
  auto poly = std::make_unique<geometry::TPoly>();
  for (int v = 0; v < 3; ++v) {
    const int base = FIndex * 9 + v * 3;
    poly->Add(TVrkPointRec{FOwner->GetVectorValueAt(base), FOwner->GetVectorValueAt(base + 1),
                           FOwner->GetVectorValueAt(base + 2)});
  }
  return poly;
}

// ---- TPlotRecTris ----

TPlotRecTris::TPlotRecTris(bool isTransparent, bool twoSided, bool oneNormal) : TPlotRec(nullptr) {
  // Named with its class because a virtual call made during construction cannot reach a derived
  // override.
  TPlotRecTris::SetCapacity(kInitialBatchCapacity);
  FIsTransparent = isTransparent;
  FIsDepthSensitive = true;
  // A batch answers esNone as its kind, so it always starts depth leading.
  FIsDepthLeading = true;
  FIsTwoSided = twoSided;
  FOneNormal = oneNormal;
}

TPlotRecTris::~TPlotRecTris() = default;

// The count is cut first, since the test on FRange below uses the new count. With 100 triangles
// whose 300 vertices are all covered, a capacity of 60 leaves 180 vertices, so the kept corners
// are dropped: they may stem from a vertex that is gone. Picking records of removed slots are
// destroyed here, so pointers to them end too.
void TPlotRecTris::SetCapacity(int value) {
  FCapacity = value;
  FCount = std::min(FCount, value);
  if (FRange.Vertices > 3 * FCount) FRange = {};
  std::erase_if(FDummys, [value](const auto& entry) { return entry.first >= value; });
  const auto n = static_cast<std::size_t>(value);
  FVectors.Resize(9 * n);
  FNormals.Resize(9 * n);
  FElementSides.Resize(n);
  FColors.Resize(n);
}

void TPlotRecTris::Clear() {
  FCount = 0;
  // The next triangles overwrite the first slots, so corners kept for the old ones would enlarge
  // the new bounding box.
  FRange = {};
  FDummys.clear();
}

void TPlotRecTris::AppendFrom(const TPlotRecTris& source) {
  const TPlotRecTris* sources[] = {&source};
  AppendInOrder(sources);
}

// Add does all the checking and may throw; Run then copies. A batch may be its own source: its
// room is made before the copy, and its old triangles are copied behind themselves before the
// count moves.
void TPlotRecTris::AppendInOrder(std::span<const TPlotRecTris* const> sources) {
  TBatchJoin join;
  join.Add(*this, sources);
  join.Run();
}

// SetCapacity is virtual, so a contour batch grows its value array in the same step. From 100 the
// capacity goes to 150, 225, 337.
void TPlotRecTris::Grow() {
  // Capacity is never below 100, so growing by half always makes room.
  SetCapacity(FCapacity + FCapacity / 2);
}

// The caller must have made room, and must afterwards set the colour (and the values of a contour
// batch) before raising FCount. With FOneNormal set, "normals" is not read.
void TPlotRecTris::StoreTriangle(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c,
                                 const TVrkPointRec* normals, const T3DElemSide* elemSide) {
  const auto base = static_cast<std::size_t>(FCount) * 9;
  float* v = FVectors.data() + base;
  PutPoint(v, a);
  PutPoint(v + 3, b);
  PutPoint(v + 6, c);
  if (!FOneNormal) {
    float* n = FNormals.data() + base;
    PutPoint(n, normals[0]);
    PutPoint(n + 3, normals[1]);
    PutPoint(n + 6, normals[2]);
  }
  FElementSides[static_cast<std::size_t>(FCount)] = elemSide;
}

void TPlotRecTris::AddTri(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3, std::int32_t color,
                          const T3DElemSide* elemSide) {
  if (FCount == FCapacity) Grow();
  TVrkPointRec normals[3];
  // The normal is taken from the caller's order P1, P2, P3, although the vertices are stored
  // reversed just below. Changing one of the two orders alone would turn the normal against the
  // winding.
  if (!FOneNormal) normals[0] = normals[1] = normals[2] = TVrkPointRec::TriNormal(p1, p2, p3);
  StoreTriangle(p3, p2, p1, normals, elemSide);
  FColors[static_cast<std::size_t>(FCount)] = color;
  ++FCount;
}

void TPlotRecTris::AddNormaledTri(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                  const TVrkPointRec& n1, const TVrkPointRec& n2, const TVrkPointRec& n3,
                                  std::int32_t color, const T3DElemSide* elemSide) {
  if (FCount == FCapacity) Grow();
  const TVrkPointRec normals[3] = {n1, n2, n3};
  StoreTriangle(p1, p2, p3, normals, elemSide);
  FColors[static_cast<std::size_t>(FCount)] = color;
  ++FCount;
}

// Splits the quad along P1-P3 and raises the count by 2. Each half gets its own face normal, so a
// quad that is not flat shows an edge along that diagonal.
void TPlotRecTris::AddQuad(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                           const TVrkPointRec& p4, std::int32_t color, const T3DElemSide* elemSide) {
  AddTri(p1, p2, p3, color, elemSide);
  AddTri(p3, p4, p1, color, elemSide);
}

const float* TPlotRecTris::GetVectorPointer() const { return &CheckedAt(FVectors, 0, "Vertex array"); }

// The normal array has room even with FOneNormal, but triangles added then leave their slots
// unwritten; the single normal is in Normal().
const float* TPlotRecTris::GetNormalPointer() const { return &CheckedAt(FNormals, 0, "Normal array"); }

const std::uint8_t* TPlotRecTris::GetColourPointer() {
  const std::uint8_t alpha = FIsTransparent ? kTransparentTriangleAlpha : 255;
  // Sized by the count, not the capacity, unlike the vertex array. The bytes are a snapshot:
  // triangles added later appear only after another call.
  FColourBits.Resize(static_cast<std::size_t>(FCount) * 12);
  std::uint8_t* out = FColourBits.data();
  for (int i = 0; i < FCount; ++i, out += 12) {
    const std::int32_t color = FColors[static_cast<std::size_t>(i)];
    PutColourBytes(out, color, alpha);
    PutColourBytes(out + 4, color, alpha);
    PutColourBytes(out + 8, color, alpha);
  }
  return &CheckedAt(FColourBits, 0, "Colour array");
}

// Vertices are not shared between triangles, so the list simply counts up: two triangles give 0 to
// 5. An empty batch leaves the list empty and raises the range error.
const std::int32_t* TPlotRecTris::GetIndexPointer() {
  FIndexList.Resize(static_cast<std::size_t>(FCount) * 3);
  for (std::size_t i = 0; i < FIndexList.size(); ++i) FIndexList[i] = static_cast<std::int32_t>(i);
  return &CheckedAt(FIndexList, 0, "Index array");
}

float TPlotRecTris::GetVectorValueAt(int index) const { return ReadKept(FVectors, index, 9 * FCount, "Vertex array"); }

float TPlotRecTris::GetNormalValueAt(int index) const {
  if (FOneNormal) {
    // Index 7 is component 1 of its vertex, so it answers Y; the same normal stands for all
    // vertices.
    switch (index % 3) {
      case 0: return static_cast<float>(FNormal.X);
      case 1: return static_cast<float>(FNormal.Y);
      default: return static_cast<float>(FNormal.Z);
    }
  }
  return ReadKept(FNormals, index, 9 * FCount, "Normal array");
}

std::int32_t TPlotRecTris::GetColorAt(int index) const { return ReadKept(FColors, index, FCount, "Colour array"); }

const T3DElemSide* TPlotRecTris::GetElementSide(int index) const {
  return ReadKept(FElementSides, index, FCount, "Element-side array");
}

TPlotRec* TPlotRecTris::GetPlotRec(int index) const {
  // Checked against the capacity rather than the count, so a slot that has room but no triangle
  // answers null instead of raising.
  CheckPlotIndex("Dummy array", index, FCapacity);
  const auto found = FDummys.find(index);
  return found == FDummys.end() ? nullptr : found->second.get();
}

// The first request creates the record with the triangle's element side at that moment; later
// requests return the same one. The map holds pointers, so a record stays at its address when
// others are added, until Clear, a smaller capacity or the end of the batch destroys it.
TPlotRec* TPlotRecTris::GetSubItem(int index) {
  CheckPlotIndex("Dummy array", index, FCapacity);
  auto& dummy = FDummys[index];
  if (!dummy) dummy = std::make_unique<TTriDummyPlotRecs>(this, index, GetElementSide(index));
  return dummy.get();
}

void TPlotRecTris::DoExpandBoundingBox(TBox& box) const { ExpandByVertices(box, FVectors, FCount * 3, FRange); }

// ---- TPlotRecContourTris ----

TPlotRecContourTris::TPlotRecContourTris(bool isTransparent, bool twoSided, bool oneNormal)
    : TPlotRecTris(isTransparent, twoSided, oneNormal) {
  // The base constructor sized only its own arrays; the value array follows.
  TPlotRecContourTris::SetCapacity(FCapacity);
}

// Three values per triangle, one for each stored vertex. The base must be called as well, as it
// sets FCapacity and resizes the other arrays.
void TPlotRecContourTris::SetCapacity(int value) {
  TPlotRecTris::SetCapacity(value);
  FValues.Resize(static_cast<std::size_t>(value) * 3);
}

void TPlotRecContourTris::AddTri(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3, double v1,
                                 double v2, double v3, const T3DElemSide* elemSide) {
  if (FCount == FCapacity) Grow();
  TVrkPointRec normals[3];
  if (!FOneNormal) normals[0] = normals[1] = normals[2] = TVrkPointRec::TriNormal(p1, p2, p3);
  StoreTriangle(p3, p2, p1, normals, elemSide);
  FColors[static_cast<std::size_t>(FCount)] = 0;  // contour colours come from the map
  float* values = FValues.data() + static_cast<std::size_t>(FCount) * 3;
  // Reversed like the vertices above, so each value stays with its own point.
  values[0] = static_cast<float>(v3);
  values[1] = static_cast<float>(v2);
  values[2] = static_cast<float>(v1);
  ++FCount;
}

void TPlotRecContourTris::AddNormaledTri(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                         const TVrkPointRec& n1, const TVrkPointRec& n2, const TVrkPointRec& n3,
                                         double v1, double v2, double v3, const T3DElemSide* elemSide) {
  // Growing must come before the pointer into FValues is taken, because growing resizes that
  // array.
  if (FCount == FCapacity) Grow();
  const TVrkPointRec normals[3] = {n1, n2, n3};
  StoreTriangle(p1, p2, p3, normals, elemSide);
  FColors[static_cast<std::size_t>(FCount)] = 0;
  float* values = FValues.data() + static_cast<std::size_t>(FCount) * 3;
  values[0] = static_cast<float>(v1);
  values[1] = static_cast<float>(v2);
  values[2] = static_cast<float>(v3);
  ++FCount;
}

void TPlotRecContourTris::AddQuad(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                  const TVrkPointRec& p4, double v1, double v2, double v3, double v4,
                                  const T3DElemSide* elemSide) {
  AddTri(p1, p2, p3, v1, v2, v3, elemSide);
  // The values follow the corners of the second half: P3, P4, P1 go with V3, V4, V1.
  AddTri(p3, p4, p1, v3, v4, v1, elemSide);
}

float TPlotRecContourTris::GetValueAt(int index) const { return ReadKept(FValues, index, 3 * FCount, "Value array"); }

// Resamples the map by nearest lower entry: a map of 4 at width 8 gives entries 0, 0, 1, 1, 2, 2,
// 3, 3. A width of zero or less gives an empty map without dividing; an empty source map with a
// positive width raises the range error.
TColorMap TPlotRecContourTris::GetContourMap(int width) const {
  TColorMap result(static_cast<std::size_t>(std::max(width, 0)));
  const auto length = static_cast<std::int64_t>(FContourMap.size());
  for (int i = 0; i < width; ++i)
    result[static_cast<std::size_t>(i)] = CheckedAt(FContourMap, length * i / width, "Colour map");
  return result;
}

// ---- TPlotRecLinePieces ----

TPlotRecLinePieces::TPlotRecLinePieces() : TModelPlotRec(nullptr) {
  SetCapacity(kInitialBatchCapacity);
  FLineWidth = 0;
}

void TPlotRecLinePieces::SetCapacity(int value) {
  FCapacity = value;
  FCount = std::min(FCount, value);
  // A piece has two vertices, so kept corners reaching past 2 * FCount describe pieces that were
  // cut off.
  if (FRange.Vertices > 2 * FCount) FRange = {};
  const auto n = static_cast<std::size_t>(value);
  FVectors.Resize(6 * n);
  FElementSides.Resize(n);
  FColors.Resize(n);
}

void TPlotRecLinePieces::AppendInOrder(std::span<const TPlotRecLinePieces* const> sources) {
  TBatchJoin join;
  join.Add(*this, sources);
  join.Run();
}

void TPlotRecLinePieces::AddLine(const TVrkPointRec& p1, const TVrkPointRec& p2, std::int32_t color,
                                 const T3DElemSide* elemSide) {
  // Room is made before the pointer into FVectors is taken, as growing resizes the array.
  if (FCount == FCapacity) SetCapacity(FCapacity + FCapacity / 2);
  float* v = FVectors.data() + static_cast<std::size_t>(FCount) * 6;
  PutPoint(v, p1);
  PutPoint(v + 3, p2);
  FElementSides[static_cast<std::size_t>(FCount)] = elemSide;
  FColors[static_cast<std::size_t>(FCount)] = color;
  ++FCount;
}

const float* TPlotRecLinePieces::GetVectorPointer() const { return &CheckedAt(FVectors, 0, "Vertex array"); }

const std::uint8_t* TPlotRecLinePieces::GetColourPointer() {
  const std::uint8_t alpha = FIsTransparent ? kTransparentLineAlpha : 255;
  FColourBits.Resize(static_cast<std::size_t>(FCount) * 8);
  std::uint8_t* out = FColourBits.data();
  for (int i = 0; i < FCount; ++i, out += 8) {
    const std::int32_t color = FColors[static_cast<std::size_t>(i)];
    PutColourBytes(out, color, alpha);
    PutColourBytes(out + 4, color, alpha);
  }
  return &CheckedAt(FColourBits, 0, "Colour array");
}

// Pieces share no end points: piece n uses indices 2n and 2n + 1. An empty batch raises the range
// error.
const std::int32_t* TPlotRecLinePieces::GetIndexPointer() {
  FIndexList.Resize(static_cast<std::size_t>(FCount) * 2);
  for (std::size_t i = 0; i < FIndexList.size(); ++i) FIndexList[i] = static_cast<std::int32_t>(i);
  return &CheckedAt(FIndexList, 0, "Index array");
}

float TPlotRecLinePieces::GetVectorValueAt(int index) const {
  return ReadKept(FVectors, index, 6 * FCount, "Vertex array");
}

std::int32_t TPlotRecLinePieces::GetColorAt(int index) const {
  return ReadKept(FColors, index, FCount, "Colour array");
}

const T3DElemSide* TPlotRecLinePieces::GetElementSide(int index) const {
  return ReadKept(FElementSides, index, FCount, "Element-side array");
}

void TPlotRecLinePieces::DoExpandBoundingBox(TBox& box) const { ExpandByVertices(box, FVectors, FCount * 2, FRange); }

// ---- TBatchJoin ----

struct TBatchJoin::TTrisTarget {
  TPlotRecTris* Target;
  // The list of pointers is copied from the caller's span, but the batches are only referenced.
  // They must live, and keep their counts, until Run has finished, since the offsets were worked
  // out from those counts.
  std::vector<const TPlotRecTris*> Sources;
  std::vector<std::size_t> Offsets;
  // The corners of each source, while the target's kept corners cover all
  // it holds.
  std::vector<TVertexRange> Ranges;
  // The target's count after the join, held back here until Run has copied everything.
  int Count;
};

struct TBatchJoin::TLinesTarget {
  TPlotRecLinePieces* Target;
  std::vector<const TPlotRecLinePieces*> Sources;
  std::vector<std::size_t> Offsets;
  std::vector<TVertexRange> Ranges;
  int Count;
};

// Defined here and not in the header, because the vectors' element types are complete only in this
// file.
TBatchJoin::TBatchJoin() = default;
TBatchJoin::~TBatchJoin() = default;

void TBatchJoin::Add(TPlotRecTris& target, std::span<const TPlotRecTris* const> sources) {
  // Offsets start from the target's present count, which does not move until Run, so a second
  // entry for the same target would overwrite what the first one copies.
  for (const TTrisTarget& joined : FTris)
    if (joined.Target == &target) throw EPlotError("a triangle batch is joined into twice in one join");
  const bool contour = dynamic_cast<const TPlotRecContourTris*>(&target) != nullptr;
  // Summed in 64 bits so that the total can be compared with the int limit before it is narrowed.
  long long total = target.FCount;
  for (const TPlotRecTris* source : sources) {
    if (source->FOneNormal != target.FOneNormal || contour ||
        dynamic_cast<const TPlotRecContourTris*>(source) != nullptr)
      throw EPlotError("triangle batches of different kinds cannot be joined");
    total += source->FCount;
  }
  if (total > std::numeric_limits<int>::max()) throw EPlotError("joined triangle batch too large");
  const int count = static_cast<int>(total);
  // With nothing to append the target is not recorded, and Run leaves it untouched.
  if (count == target.FCount) return;
  // Grows at least by half, so repeated small joins do not resize each time: from 100, a total of
  // 120 gives room for 150 and a total of 400 gives 400. All checks on this target come before
  // this line.
  if (count > target.FCapacity) target.SetCapacity(std::max(count, target.FCapacity + target.FCapacity / 2));
  TTrisTarget& joined = FTris.emplace_back(TTrisTarget{&target, {sources.begin(), sources.end()}, {}, {}, count});
  joined.Offsets = JoinOffsets(target.FCount, sources);
  // The sources' corners can extend FRange only if it reaches the end of what is held. After 10
  // triangles added singly to a new batch it covers 0 of 30 vertices; the gap could not be
  // expressed, so Ranges stays empty and FRange is left as it is. An empty target qualifies with 0
  // = 0.
  if (target.FRange.Vertices == 3 * target.FCount) joined.Ranges.resize(sources.size());
}

void TBatchJoin::Add(TPlotRecLinePieces& target, std::span<const TPlotRecLinePieces* const> sources) {
  for (const TLinesTarget& joined : FLines)
    if (joined.Target == &target) throw EPlotError("a line batch is joined into twice in one join");
  long long total = target.FCount;
  for (const TPlotRecLinePieces* source : sources) total += source->FCount;
  if (total > std::numeric_limits<int>::max()) throw EPlotError("joined line batch too large");
  const int count = static_cast<int>(total);
  if (count == target.FCount) return;
  if (count > target.FCapacity) target.SetCapacity(std::max(count, target.FCapacity + target.FCapacity / 2));
  TLinesTarget& joined = FLines.emplace_back(TLinesTarget{&target, {sources.begin(), sources.end()}, {}, {}, count});
  joined.Offsets = JoinOffsets(target.FCount, sources);
  if (target.FRange.Vertices == 2 * target.FCount) joined.Ranges.resize(sources.size());
}

void TBatchJoin::Run() {
  // Job j copies source j of the targets' sources in a row, the triangle
  // targets first.
  std::vector<std::size_t> ends;
  long long entries = 0;
  for (const TTrisTarget& joined : FTris) {
    // Running totals of the sources: targets with 3, 2 and 4 sources give ends 3, 5 and 9, hence 9
    // jobs.
    ends.push_back((ends.empty() ? 0 : ends.back()) + joined.Sources.size());
    entries += joined.Count - joined.Target->FCount;
  }
  for (const TLinesTarget& joined : FLines) {
    ends.push_back((ends.empty() ? 0 : ends.back()) + joined.Sources.size());
    entries += joined.Count - joined.Target->FCount;
  }
  const std::size_t jobs = ends.empty() ? 0 : ends.back();
  // Writes only the slice reserved for its source and its own element of Ranges, so jobs on the
  // same target can run side by side. The offset is scaled by 9 for vertex and normal floats and
  // used as it is for sides and colours.
  auto copyTris = [](TTrisTarget& joined, std::size_t i) {
    TPlotRecTris& target = *joined.Target;
    const TPlotRecTris& source = *joined.Sources[i];
    const std::size_t at = joined.Offsets[i];
    const auto n = static_cast<std::size_t>(source.FCount);
    // An empty source leaves its range at the starting values, which change nothing when merged.
    if (n == 0) return;
    std::memcpy(target.FVectors.data() + 9 * at, source.FVectors.data(), 9 * n * sizeof(float));
    if (!target.FOneNormal) std::memcpy(target.FNormals.data() + 9 * at, source.FNormals.data(), 9 * n * sizeof(float));
    std::memcpy(target.FElementSides.data() + at, source.FElementSides.data(), n * sizeof(const T3DElemSide*));
    std::memcpy(target.FColors.data() + at, source.FColors.data(), n * sizeof(std::int32_t));
    if (joined.Ranges.empty()) return;
    // The vertices just copied are still in the cache. Found in a range of
    // its own and stored once: neighbouring sources' ranges share cache
    // lines.
    TVertexRange range;
    range.Vertices = static_cast<int>(3 * n);
    VertexRange(target.FVectors, static_cast<int>(3 * at), static_cast<int>(3 * (at + n)), range.Lo, range.Hi);
    joined.Ranges[i] = range;
  };
  auto copyLines = [](TLinesTarget& joined, std::size_t i) {
    TPlotRecLinePieces& target = *joined.Target;
    const TPlotRecLinePieces& source = *joined.Sources[i];
    const std::size_t at = joined.Offsets[i];
    const auto n = static_cast<std::size_t>(source.FCount);
    if (n == 0) return;
    std::memcpy(target.FVectors.data() + 6 * at, source.FVectors.data(), 6 * n * sizeof(float));
    std::memcpy(target.FElementSides.data() + at, source.FElementSides.data(), n * sizeof(const T3DElemSide*));
    std::memcpy(target.FColors.data() + at, source.FColors.data(), n * sizeof(std::int32_t));
    if (joined.Ranges.empty()) return;
    TVertexRange range;
    range.Vertices = static_cast<int>(2 * n);
    VertexRange(target.FVectors, static_cast<int>(2 * at), static_cast<int>(2 * (at + n)), range.Lo, range.Hi);
    joined.Ranges[i] = range;
  };
  auto copy = [&](std::size_t job) {
    // Finds the first target whose end lies beyond the job. With ends 3, 5 and 9, job 3 belongs to
    // target 1 as its source 0, and job 7 to target 2 as its source 2; a search that accepted an
    // equal end would put job 3 in target 0.
    const auto t = static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), job) - ends.begin());
    const std::size_t i = job - (t == 0 ? 0 : ends[t - 1]);
    if (t < FTris.size())
      copyTris(FTris[t], i);
    else
      copyLines(FLines[t - FTris.size()], i);
  };
  // The size is counted over all targets together. A source is not split, so a single job gains
  // nothing from the workers.
  if (entries < kParallelJoinEntries || jobs < 2) {
    for (std::size_t job = 0; job < jobs; ++job) copy(job);
  } else {
    runtime::ExecuteClaimedBlocks("Join batches", static_cast<int>(jobs),
                                  [&](int job) { copy(static_cast<std::size_t>(job)); });
  }
  // Counts move only here, after the copies, because the jobs read the source counts and a source
  // may itself be a target. Ranges are merged in source order, so equal corners keep the first.
  // Ten covered triangles joined with 4 and 6 more bring FRange from 30 to 60 vertices, again 3 *
  // FCount.
  for (TTrisTarget& joined : FTris) {
    joined.Target->FCount = joined.Count;
    for (const TVertexRange& range : joined.Ranges) MergeRange(joined.Target->FRange, range);
  }
  for (TLinesTarget& joined : FLines) {
    joined.Target->FCount = joined.Count;
    for (const TVertexRange& range : joined.Ranges) MergeRange(joined.Target->FRange, range);
  }
  // Emptied so that the same object can take new targets for another Run.
  FTris.clear();
  FLines.clear();
}

}  // namespace vrk::plot
