#pragma once
// Batched records: most of a result plot is drawn from a few large batches
// rather than one record per face.
//
// TPlotRecTris holds triangles with one colour and one element side each,
// TPlotRecContourTris triangles coloured by a value per vertex looked up in
// a colour map (a one-dimensional texture), TPlotRecLinePieces independent
// line segments. The arrays hold single-precision floats in exactly the
// layout the OpenGL renderers hand to vertex arrays and buffer objects:
// per triangle 9 vertex floats (X, Y, Z of its three stored vertices),
// 9 normal floats, 1 colour; per line piece 6 vertex floats and 1 colour.
// Capacity starts at 100 and grows by half of itself; nothing shrinks.
// Entries between Count and Capacity read as zero (or null).
//
// Every triangle of a batch stays pickable on its own: GetSubItem creates a
// TTriDummyPlotRecs for it on first request, owned by the batch.
//
// Element sides are referenced, not owned. Index arguments outside the
// arrays raise runtime::EIndexOutOfBounds.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <unordered_map>

#include "geometry/poly.h"
#include "plot/plot_rec.h"
#include "plot/pod_buffer.h"

namespace vrk::plot {

// One colour-map entry: red, green, blue, alpha.
struct TColorMapEntry {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  std::uint8_t Alpha = 0;
  friend bool operator==(const TColorMapEntry&, const TColorMapEntry&) = default;
};
using TColorMap = std::vector<TColorMapEntry>;

inline constexpr int kInitialBatchCapacity = 100;
// Alpha of a transparent triangle batch and of a transparent line batch.
inline constexpr std::uint8_t kTransparentTriangleAlpha = 89;
inline constexpr std::uint8_t kTransparentLineAlpha = 204;

class TPlotRecTris;
class TPlotRecLinePieces;

// The lowest and the highest corner over the first "Vertices" stored
// vertices of a batch. A join reads every vertex it appends anyway, so it
// keeps their corners for the batch's bounding box, which then reads only
// what was stored after the join.
struct TVertexRange {
  int Vertices = 0;
  TVrkPointRec Lo = TVrkPointRec::Create(1e10);
  TVrkPointRec Hi = TVrkPointRec::Create(-1e10);
};

// Joins batches filled apart (a surface cut in blocks drawn on all cores)
// into their targets, several targets in one pass: the copy of each source
// is a job of its own, and the jobs of all targets are handed out to all
// cores together when the join is large. Add checks a target's sources and
// makes its room; nothing is appended before Run, so a refused source
// leaves every target as it was. The targets must outlive Run.
class TBatchJoin {
 public:
  TBatchJoin();
  ~TBatchJoin();
  TBatchJoin(const TBatchJoin&) = delete;
  TBatchJoin& operator=(const TBatchJoin&) = delete;

  // Both must store normals alike (OneNormal), and neither may be a
  // contour batch, else EPlotError.
  void Add(TPlotRecTris& target, std::span<const TPlotRecTris* const> sources);
  void Add(TPlotRecLinePieces& target, std::span<const TPlotRecLinePieces* const> sources);
  // Copies every source after what its target holds, in order; a target
  // is added to once per join.
  void Run();

 private:
  struct TTrisTarget;
  struct TLinesTarget;
  std::vector<TTrisTarget> FTris;
  std::vector<TLinesTarget> FLines;
};

// Stands for triangle "Index" of a batch when it is picked. Its element side
// is the triangle's, so its description and numbers are the triangle's.
class TTriDummyPlotRecs : public TModelPlotRec {
 public:
  TTriDummyPlotRecs(const TPlotRecTris* owner, int index, const T3DElemSide* elementSide);
  // The owner's three stored vertices of the triangle, as doubles.
  std::unique_ptr<geometry::TPoly> GetPoly() const;
  void DoExpandBoundingBox(TBox&) const override {}
  const TPlotRecTris* Owner() const { return FOwner; }
  int Index() const { return FIndex; }

 private:
  const TPlotRecTris* FOwner;
  int FIndex;
};

class TPlotRecTris : public TPlotRec {
 public:
  TPlotRecTris(bool isTransparent, bool twoSided, bool oneNormal);
  ~TPlotRecTris() override;

  // Appends a triangle stored as P3, P2, P1 with the face normal
  // TriNormal(P1, P2, P3) at each vertex (unless OneNormal).
  void AddTri(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3, std::int32_t color,
              const T3DElemSide* elemSide);
  // Appends a triangle stored as P1, P2, P3 with the given normals (none
  // stored with OneNormal); the caller decides winding and normals.
  void AddNormaledTri(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3, const TVrkPointRec& n1,
                      const TVrkPointRec& n2, const TVrkPointRec& n3, std::int32_t color, const T3DElemSide* elemSide);
  // AddTri(P1, P2, P3), then AddTri(P3, P4, P1).
  void AddQuad(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3, const TVrkPointRec& p4,
               std::int32_t color, const T3DElemSide* elemSide);

  // Resizes every per-triangle array to "value" triangles; kept entries keep
  // their contents, new ones read as zero.
  virtual void SetCapacity(int value);
  // Forgets the triangles (and their picking records) but keeps the room,
  // so that a batch refilled at every build allocates nothing.
  void Clear();
  // Appends the triangles of "source" as they are stored (vertices, normals,
  // colours, element sides), so that batches filled apart join in order.
  // Both must store normals alike (OneNormal), else EPlotError;
  // a contour batch's values are not carried, so neither may be one.
  void AppendFrom(const TPlotRecTris& source);
  // AppendFrom of every source in order, with one growth; a large join
  // (megabytes when a surface was cut in blocks on all cores) is copied on
  // all cores too. Every source is checked before anything is appended.
  void AppendInOrder(std::span<const TPlotRecTris* const> sources);

  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }
  bool TwoSided() const { return FIsTwoSided; }
  void SetTwoSided(bool value) { FIsTwoSided = value; }
  bool OneNormal() const { return FOneNormal; }
  void SetOneNormal(bool value) { FOneNormal = value; }
  const TVrkPointRec& Normal() const { return FNormal; }
  void SetNormal(const TVrkPointRec& value) { FNormal = value; }
  bool UsePolygonOffset() const { return FUsePolygonOffset; }
  void SetUsePolygonOffset(bool value) { FUsePolygonOffset = value; }
  std::int32_t PolygonOffsetValue() const { return FPolygonOffsetValue; }
  void SetPolygonOffsetValue(std::int32_t value) { FPolygonOffsetValue = value; }

  // 9 x Count floats; the arrays are never empty (capacity >= 100).
  const float* GetVectorPointer() const;
  const float* GetNormalPointer() const;
  // Rebuilds and returns 12 x Count bytes: per triangle its colour three
  // times as red, green, blue, alpha (89 when transparent, else 255).
  // An empty batch raises the range error.
  const std::uint8_t* GetColourPointer();
  // Rebuilds and returns 3 x Count indices 0, 1, 2, ...
  const std::int32_t* GetIndexPointer();

  float GetVectorValueAt(int index) const;
  // With OneNormal the component of Normal chosen by index mod 3.
  float GetNormalValueAt(int index) const;
  std::int32_t GetColorAt(int index) const;
  const T3DElemSide* GetElementSide(int index) const;
  // The dummy record of a triangle if it was created already, else null.
  TPlotRec* GetPlotRec(int index) const;

  int GetNrSubItems() const override { return FCount; }
  TPlotRec* GetSubItem(int index) override;
  bool IsTwoSided() const override { return FIsTwoSided; }
  // The minimum and maximum corner over all stored vertices; nothing for
  // an empty batch.
  void DoExpandBoundingBox(TBox& box) const override;

 protected:
  friend class TBatchJoin;
  void Grow();
  // Stores vertices, normals and side of triangle FCount (not the colour).
  void StoreTriangle(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c, const TVrkPointRec* normals,
                     const T3DElemSide* elemSide);

  bool FIsTwoSided = false;
  int FCount = 0;
  int FCapacity = 0;
  TPodBuffer<float> FVectors;
  TPodBuffer<float> FNormals;
  TPodBuffer<const T3DElemSide*> FElementSides;
  TPodBuffer<std::int32_t> FColors;
  TPodBuffer<std::uint8_t> FColourBits;
  TPodBuffer<std::int32_t> FIndexList;
  // Only picked triangles have one, so they are kept by index.
  std::unordered_map<int, std::unique_ptr<TTriDummyPlotRecs>> FDummys;
  bool FOneNormal = false;
  TVrkPointRec FNormal;
  bool FUsePolygonOffset = false;
  std::int32_t FPolygonOffsetValue = 0;
  // Kept by joins; never beyond the stored vertices.
  TVertexRange FRange;
};

// Triangles coloured through a colour map: each vertex carries a value
// between 0 and 1, the texture coordinate into the map. The colour array
// stays zero.
class TPlotRecContourTris : public TPlotRecTris {
 public:
  TPlotRecContourTris(bool isTransparent, bool twoSided, bool oneNormal);

  // Values stored in vertex order: V3, V2, V1.
  void AddTri(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3, double v1, double v2, double v3,
              const T3DElemSide* elemSide);
  void AddNormaledTri(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3, const TVrkPointRec& n1,
                      const TVrkPointRec& n2, const TVrkPointRec& n3, double v1, double v2, double v3,
                      const T3DElemSide* elemSide);
  void AddQuad(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3, const TVrkPointRec& p4,
               double v1, double v2, double v3, double v4, const T3DElemSide* elemSide);

  void SetCapacity(int value) override;
  const float* GetValuesPointer() const { return FValues.data(); }
  float GetValueAt(int index) const;

  void SetContourMap(const TColorMap& contourMap) { FContourMap = contourMap; }
  // Exactly "width" entries; entry i is the record's entry L * i / width
  // (rounded down, 64-bit), L the length of the record's map.
  TColorMap GetContourMap(int width) const;

 private:
  TPodBuffer<float> FValues;
  TColorMap FContourMap;
};

class TPlotRecLinePieces : public TModelPlotRec {
 public:
  TPlotRecLinePieces();

  // Appends P1 then P2 (no reversal).
  void AddLine(const TVrkPointRec& p1, const TVrkPointRec& p2, std::int32_t color, const T3DElemSide* elemSide);
  void SetCapacity(int value);
  // Forgets the pieces but keeps the room.
  void Clear() {
    FCount = 0;
    FRange = {};
  }
  // Appends the pieces of every source in order as they are stored, with
  // one growth; a large join is copied on all cores.
  void AppendInOrder(std::span<const TPlotRecLinePieces* const> sources);

  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }
  const float* GetVectorPointer() const;
  // Rebuilds and returns 8 x Count bytes: per piece its colour twice as
  // red, green, blue, alpha (204 when transparent, else 255).
  const std::uint8_t* GetColourPointer();
  const std::int32_t* GetIndexPointer();
  float GetVectorValueAt(int index) const;
  std::int32_t GetColorAt(int index) const;
  const T3DElemSide* GetElementSide(int index) const;

  void DoExpandBoundingBox(TBox& box) const override;

 private:
  friend class TBatchJoin;
  int FCount = 0;
  int FCapacity = 0;
  // Kept by joins; never beyond the stored vertices.
  TVertexRange FRange;
  TPodBuffer<float> FVectors;
  TPodBuffer<const T3DElemSide*> FElementSides;
  TPodBuffer<std::int32_t> FColors;
  TPodBuffer<std::uint8_t> FColourBits;
  TPodBuffer<std::int32_t> FIndexList;
};

}  // namespace vrk::plot
