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
  for (int v = first; v < end; ++v) {
    const float* p = &vectors[static_cast<std::size_t>(v) * 3];
    lo.X = std::min(lo.X, double(p[0]));
    lo.Y = std::min(lo.Y, double(p[1]));
    lo.Z = std::min(lo.Z, double(p[2]));
    hi.X = std::max(hi.X, double(p[0]));
    hi.Y = std::max(hi.Y, double(p[1]));
    hi.Z = std::max(hi.Z, double(p[2]));
  }
}

// Vertices per block of a bounding box worked out on all cores.
constexpr int kBoxBlockVertices = 1 << 16;

// Grows "box" by the minimum and the maximum corner over "count" stored
// vertices of three floats. A large record's blocks find their corners on
// all cores and are taken in order, each replacing a coordinate only when
// strictly beyond it, as one walk over the vertices does: the same corners
// to the bit (of equal values, -0 and 0, the first one kept).
void ExpandByVertices(TBox& box, const TPodBuffer<float>& vectors, int vertexCount) {
  if (vertexCount <= 0) return;
  TVrkPointRec lo = TVrkPointRec::Create(1e10), hi = TVrkPointRec::Create(-1e10);
  const int blocks = (vertexCount + kBoxBlockVertices - 1) / kBoxBlockVertices;
  if (blocks < 2) {
    VertexRange(vectors, 0, vertexCount, lo, hi);
  } else {
    std::vector<std::pair<TVrkPointRec, TVrkPointRec>> corners(static_cast<std::size_t>(blocks), {lo, hi});
    runtime::ExecuteClaimedBlocks("Bounding box", blocks, [&](int b) {
      auto& [blockLo, blockHi] = corners[static_cast<std::size_t>(b)];
      VertexRange(vectors, b * kBoxBlockVertices, std::min(vertexCount, (b + 1) * kBoxBlockVertices), blockLo, blockHi);
    });
    for (const auto& [blockLo, blockHi] : corners) {
      lo.X = std::min(lo.X, blockLo.X);
      lo.Y = std::min(lo.Y, blockLo.Y);
      lo.Z = std::min(lo.Z, blockLo.Z);
      hi.X = std::max(hi.X, blockHi.X);
      hi.Y = std::max(hi.Y, blockHi.Y);
      hi.Z = std::max(hi.Z, blockHi.Z);
    }
  }
  box.ExpandToContain(lo);
  box.ExpandToContain(hi);
}

// Element "index" of an array with room for more than it holds: checked
// against the room; entries past the first "kept" read as zero.
template <class T>
T ReadKept(const TPodBuffer<T>& array, int index, long long kept, const char* what) {
  CheckPlotIndex(what, index, static_cast<long long>(array.size()));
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
    at += static_cast<std::size_t>(sources[i]->Count());
  }
  return offsets;
}

// Below this many entries a join is copied in the calling thread: waking
// the workers would cost more than the copies.
constexpr int kParallelJoinEntries = 16384;

// Runs "copy" for every source of a join. The sources go to places of their
// own, so their copies are independent and run on all cores when the join
// is large: a surface cut in blocks joins megabytes.
void RunJoinCopies(std::size_t sources, int entries, const std::function<void(std::size_t)>& copy) {
  if (entries < kParallelJoinEntries || sources < 2) {
    for (std::size_t i = 0; i < sources; ++i) copy(i);
    return;
  }
  // Handed out one at a time, so that workers that wake late do not hold
  // up the others.
  std::atomic<std::size_t> next{0};
  runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress(
      "Join batches",
      [&](int, int) {
        for (std::size_t i = next++; i < sources; i = next++) copy(i);
      },
      static_cast<int>(sources), 1);
}

}  // namespace

// ---- TTriDummyPlotRecs ----

TTriDummyPlotRecs::TTriDummyPlotRecs(const TPlotRecTris* owner, int index, const T3DElemSide* elementSide)
    : TModelPlotRec(nullptr), FOwner(owner), FIndex(index) {
  SetElemSide(elementSide);
}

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
  TPlotRecTris::SetCapacity(kInitialBatchCapacity);
  FIsTransparent = isTransparent;
  FIsDepthSensitive = true;
  // A batch answers esNone as its kind, so it always starts depth leading.
  FIsDepthLeading = true;
  FIsTwoSided = twoSided;
  FOneNormal = oneNormal;
}

TPlotRecTris::~TPlotRecTris() = default;

void TPlotRecTris::SetCapacity(int value) {
  FCapacity = value;
  FCount = std::min(FCount, value);
  std::erase_if(FDummys, [value](const auto& entry) { return entry.first >= value; });
  const auto n = static_cast<std::size_t>(value);
  FVectors.Resize(9 * n);
  FNormals.Resize(9 * n);
  FElementSides.Resize(n);
  FColors.Resize(n);
}

void TPlotRecTris::Clear() {
  FCount = 0;
  FDummys.clear();
}

void TPlotRecTris::AppendFrom(const TPlotRecTris& source) {
  const TPlotRecTris* sources[] = {&source};
  AppendInOrder(sources);
}

void TPlotRecTris::AppendInOrder(std::span<const TPlotRecTris* const> sources) {
  const bool contour = dynamic_cast<const TPlotRecContourTris*>(this) != nullptr;
  long long total = FCount;
  for (const TPlotRecTris* source : sources) {
    if (source->FOneNormal != FOneNormal || contour || dynamic_cast<const TPlotRecContourTris*>(source) != nullptr)
      throw EPlotError("triangle batches of different kinds cannot be joined");
    total += source->FCount;
  }
  if (total > std::numeric_limits<int>::max()) throw EPlotError("joined triangle batch too large");
  const int count = static_cast<int>(total);
  if (count == FCount) return;
  if (count > FCapacity) SetCapacity(std::max(count, FCapacity + FCapacity / 2));
  const std::vector<std::size_t> offsets = JoinOffsets(FCount, sources);
  auto copy = [&](std::size_t i) {
    const TPlotRecTris& source = *sources[i];
    const std::size_t at = offsets[i];
    const auto n = static_cast<std::size_t>(source.FCount);
    if (n == 0) return;
    std::memcpy(FVectors.data() + 9 * at, source.FVectors.data(), 9 * n * sizeof(float));
    if (!FOneNormal) std::memcpy(FNormals.data() + 9 * at, source.FNormals.data(), 9 * n * sizeof(float));
    std::memcpy(FElementSides.data() + at, source.FElementSides.data(), n * sizeof(const T3DElemSide*));
    std::memcpy(FColors.data() + at, source.FColors.data(), n * sizeof(std::int32_t));
  };
  RunJoinCopies(sources.size(), count - FCount, copy);
  FCount = count;
}

void TPlotRecTris::Grow() {
  // Capacity is never below 100, so growing by half always makes room.
  SetCapacity(FCapacity + FCapacity / 2);
}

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

void TPlotRecTris::AddQuad(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                           const TVrkPointRec& p4, std::int32_t color, const T3DElemSide* elemSide) {
  AddTri(p1, p2, p3, color, elemSide);
  AddTri(p3, p4, p1, color, elemSide);
}

const float* TPlotRecTris::GetVectorPointer() const { return &CheckedAt(FVectors, 0, "Vertex array"); }

const float* TPlotRecTris::GetNormalPointer() const { return &CheckedAt(FNormals, 0, "Normal array"); }

const std::uint8_t* TPlotRecTris::GetColourPointer() {
  const std::uint8_t alpha = FIsTransparent ? kTransparentTriangleAlpha : 255;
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

const std::int32_t* TPlotRecTris::GetIndexPointer() {
  FIndexList.Resize(static_cast<std::size_t>(FCount) * 3);
  for (std::size_t i = 0; i < FIndexList.size(); ++i) FIndexList[i] = static_cast<std::int32_t>(i);
  return &CheckedAt(FIndexList, 0, "Index array");
}

float TPlotRecTris::GetVectorValueAt(int index) const { return ReadKept(FVectors, index, 9 * FCount, "Vertex array"); }

float TPlotRecTris::GetNormalValueAt(int index) const {
  if (FOneNormal) {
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
  CheckPlotIndex("Dummy array", index, FCapacity);
  const auto found = FDummys.find(index);
  return found == FDummys.end() ? nullptr : found->second.get();
}

TPlotRec* TPlotRecTris::GetSubItem(int index) {
  CheckPlotIndex("Dummy array", index, FCapacity);
  auto& dummy = FDummys[index];
  if (!dummy) dummy = std::make_unique<TTriDummyPlotRecs>(this, index, GetElementSide(index));
  return dummy.get();
}

void TPlotRecTris::DoExpandBoundingBox(TBox& box) const { ExpandByVertices(box, FVectors, FCount * 3); }

// ---- TPlotRecContourTris ----

TPlotRecContourTris::TPlotRecContourTris(bool isTransparent, bool twoSided, bool oneNormal)
    : TPlotRecTris(isTransparent, twoSided, oneNormal) {
  // The base constructor sized only its own arrays; the value array follows.
  TPlotRecContourTris::SetCapacity(FCapacity);
}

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
  values[0] = static_cast<float>(v3);
  values[1] = static_cast<float>(v2);
  values[2] = static_cast<float>(v1);
  ++FCount;
}

void TPlotRecContourTris::AddNormaledTri(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                         const TVrkPointRec& n1, const TVrkPointRec& n2, const TVrkPointRec& n3,
                                         double v1, double v2, double v3, const T3DElemSide* elemSide) {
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
  AddTri(p3, p4, p1, v3, v4, v1, elemSide);
}

float TPlotRecContourTris::GetValueAt(int index) const { return ReadKept(FValues, index, 3 * FCount, "Value array"); }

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
  const auto n = static_cast<std::size_t>(value);
  FVectors.Resize(6 * n);
  FElementSides.Resize(n);
  FColors.Resize(n);
}

void TPlotRecLinePieces::AppendInOrder(std::span<const TPlotRecLinePieces* const> sources) {
  long long total = FCount;
  for (const TPlotRecLinePieces* source : sources) total += source->FCount;
  if (total > std::numeric_limits<int>::max()) throw EPlotError("joined line batch too large");
  const int count = static_cast<int>(total);
  if (count == FCount) return;
  if (count > FCapacity) SetCapacity(std::max(count, FCapacity + FCapacity / 2));
  const std::vector<std::size_t> offsets = JoinOffsets(FCount, sources);
  auto copy = [&](std::size_t i) {
    const TPlotRecLinePieces& source = *sources[i];
    const std::size_t at = offsets[i];
    const auto n = static_cast<std::size_t>(source.FCount);
    if (n == 0) return;
    std::memcpy(FVectors.data() + 6 * at, source.FVectors.data(), 6 * n * sizeof(float));
    std::memcpy(FElementSides.data() + at, source.FElementSides.data(), n * sizeof(const T3DElemSide*));
    std::memcpy(FColors.data() + at, source.FColors.data(), n * sizeof(std::int32_t));
  };
  RunJoinCopies(sources.size(), count - FCount, copy);
  FCount = count;
}

void TPlotRecLinePieces::AddLine(const TVrkPointRec& p1, const TVrkPointRec& p2, std::int32_t color,
                                 const T3DElemSide* elemSide) {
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

void TPlotRecLinePieces::DoExpandBoundingBox(TBox& box) const { ExpandByVertices(box, FVectors, FCount * 2); }

}  // namespace vrk::plot
