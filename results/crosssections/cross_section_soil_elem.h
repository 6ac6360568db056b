#pragma once
// The cut of one soil element by a cross section: TCrossSectionSoilElem, a
// polygon (plane cuts) or a chain of points along a line (line cuts), each
// point a TCrossSectionSoilElemPoint with its global coordinate, its local
// (iso-parametric) coordinates in the element and the values an evaluation
// filled in; and TCrossSectionSoilElemList, the cut elements of a section.
//
// Plane cuts lay their polygons out so that drawing, triangulation and
// integration use fixed index tables (n = number of points):
//   n = 6   triangle:      corners 0-2, mid-sides 3 (0-1), 4 (1-2), 5 (2-0);
//   n = 9   quadrilateral: corners 0-3, mid-sides 4-7, centre 8;
//   n = 11  pentagon:      corners 0-4, mid-sides 5-9, centre 10.
// Every other count (line chains, hexagons) has no corners and no
// sub-triangles, and all its points are visible.
//
// Value k of a point belongs to the k-th contour type of the last
// evaluation; values grow one at a time (SetValue at the count appends).
// Views ask six types in a fixed order and read them back as X, Y, Z (the
// vector components), Scalar, MinEnvelope and MaxEnvelope.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <vector>

#include "geometry/point.h"
#include "model/mesh/soil_element.h"

namespace vrk::results {

class TCrossSectionSoilElemPoint {
 public:
  TCrossSectionSoilElemPoint(model::TSoilElem* soilElem, const geometry::TVrkPointRec& coord)
      : FSoilElem(soilElem), FCoord(coord) {}
  TCrossSectionSoilElemPoint(const TCrossSectionSoilElemPoint& other);
  TCrossSectionSoilElemPoint& operator=(const TCrossSectionSoilElemPoint& other);
  TCrossSectionSoilElemPoint(TCrossSectionSoilElemPoint&&) noexcept = default;
  TCrossSectionSoilElemPoint& operator=(TCrossSectionSoilElemPoint&&) noexcept = default;
  ~TCrossSectionSoilElemPoint() = default;

  model::TSoilElem* SoilElem() const { return FSoilElem; }
  const geometry::TVrkPointRec& Coord() const { return FCoord; }
  void SetCoord(const geometry::TVrkPointRec& value) { FCoord = value; }
  const geometry::TVrkPointRec& LocalPos() const { return FLocalPos; }
  void SetLocalPos(const geometry::TVrkPointRec& value) { FLocalPos = value; }
  // A normal a view may attach; zero when made.
  const geometry::TVrkPointRec& Normal() const;
  void SetNormal(const geometry::TVrkPointRec& value);

  int ValueCount() const { return FCount; }
  // Raises ECrossSectionArgument "Argument out of range" outside
  // 0 .. ValueCount - 1.
  double GetValue(int index) const;
  // Overwrites value "index", or appends it when index = ValueCount; a
  // negative index raises "Argument out of range", a larger one "Soil element
  // point only allowed to grow by one value at a time.".
  void SetValue(int index, double value);
  void ClearValues() {
    FCount = 0;
    if (FExtra) FExtra->More.clear();
  }
  double X() const { return GetValue(0); }
  double Y() const { return GetValue(1); }
  double Z() const { return GetValue(2); }
  double Scalar() const { return GetValue(3); }
  double MinEnvelope() const { return GetValue(4); }
  double MaxEnvelope() const { return GetValue(5); }

  // The same element, coordinate, local position and values; the normal is
  // not copied.
  TCrossSectionSoilElemPoint Clone() const;

 private:
  static constexpr int kInlineValues = 6;
  // What few points have: a normal, values beyond the inline ones. Kept
  // apart so that the many points of a cut stay small.
  struct TExtra {
    geometry::TVrkPointRec Normal{};
    std::vector<double> More;
  };

  TExtra& Extra();

  model::TSoilElem* FSoilElem;
  geometry::TVrkPointRec FCoord;
  geometry::TVrkPointRec FLocalPos{};
  int FCount = 0;
  double FInline[kInlineValues] = {};
  std::unique_ptr<TExtra> FExtra;
};

// Storage for the point lists of many cut elements made together (the
// polygons of one block of a plane cut): the lists are carved from chunks
// that grow as they fill, and the chunks are given back when the last
// element using the store is gone, instead of one allocation per list and
// a heap that grows a page at a time on every thread. May be used from
// several threads.
class TCutPointStore final : public std::pmr::memory_resource {
 public:
  // The first chunk holds "firstChunk" bytes; each next one more.
  explicit TCutPointStore(std::size_t firstChunk = 32 * 1024) : FChunks(std::max<std::size_t>(firstChunk, 1024)) {}

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  std::mutex FLock;
  std::pmr::monotonic_buffer_resource FChunks;
};

class TCrossSectionSoilElem {
 public:
  using TPoints = std::pmr::vector<TCrossSectionSoilElemPoint>;

  explicit TCrossSectionSoilElem(model::TSoilElem* soilElem) : FSoilElem(soilElem) {}
  // The point list takes its storage from "store" (may be null: the heap),
  // which the element keeps alive.
  TCrossSectionSoilElem(model::TSoilElem* soilElem, std::shared_ptr<TCutPointStore> store)
      : FSoilElem(soilElem),
        FStore(std::move(store)),
        FPoints(FStore ? static_cast<std::pmr::memory_resource*>(FStore.get()) : std::pmr::new_delete_resource()) {}

  model::TSoilElem* SoilElem() const { return FSoilElem; }
  void SetSoilElem(model::TSoilElem* value) { FSoilElem = value; }
  TPoints& Points() { return FPoints; }
  const TPoints& Points() const { return FPoints; }

  int NrPoints() const { return static_cast<int>(FPoints.size()); }
  // Corners and mid-sides without the centre (all points for chains).
  int NrVisiblePoints() const;
  int NrCornerPoints() const;
  int NrTriangles() const;

  void AddPoint(TCrossSectionSoilElemPoint point) { FPoints.push_back(std::move(point)); }
  void InsertPoint(int index, TCrossSectionSoilElemPoint point);
  void DeletePoint(int index);
  // Appends a point at "coord" with its local coordinates in the element
  // (point location without the inside test, undeformed mesh); nothing when
  // a point with the same local coordinates (1e-12 each) is there already.
  // Raises ECrossSection "Local position is invalid!" when the element
  // cannot place the coordinate.
  void AddPointAtCoord(const geometry::TVrkPointRec& coord);
  bool ContainsPoint(double xi, double eta, double zeta) const;

  // Index errors raise runtime::EIndexOutOfBounds.
  TCrossSectionSoilElemPoint& GetPoint(int index);
  const TCrossSectionSoilElemPoint& GetPoint(int index) const;
  const TCrossSectionSoilElemPoint& GetCornerPoint(int index) const { return GetPoint(index); }
  // Point "index" (0 to 2) of sub-triangle "triIndex" by the layout tables;
  // null for a count without a table; an index beyond the table raises
  // runtime::EIndexOutOfBounds.
  const TCrossSectionSoilElemPoint* GetTrianglePoint(int triIndex, int index) const;
  // The unit normal of points 0, 1, 2 (TVrkPointRec::TriNormal).
  geometry::TVrkPointRec GetNormal() const;
  // Reverses the orientation in place; the layout rules hold afterwards.
  void Reverse();
  // Puts evenly spaced points between consecutive points: N - 2 interior
  // points on every segment, N = "nrSteps", or, when that is 0, the length
  // of the first segment over "meshDiag" times 50, plus 1, rounded (halves
  // to even). N <= 2, or a count that is not finite, adds nothing.
  void SubDivideSegment(double meshDiag, int nrSteps);

  std::unique_ptr<TCrossSectionSoilElem> Clone() const;

 private:
  model::TSoilElem* FSoilElem;
  // Declared before the points: it outlives their list.
  std::shared_ptr<TCutPointStore> FStore;
  TPoints FPoints{std::pmr::new_delete_resource()};
};

// Order of points by the element's global ID, then X, Y, Z (exact).
int CompareCrossSectionSoilElemPoints(const TCrossSectionSoilElemPoint& left, const TCrossSectionSoilElemPoint& right);

class TCrossSectionSoilElemList {
 public:
  TCrossSectionSoilElemList() = default;
  TCrossSectionSoilElemList(TCrossSectionSoilElemList&&) = default;
  TCrossSectionSoilElemList& operator=(TCrossSectionSoilElemList&&) = default;

  int Count() const { return static_cast<int>(FItems.size()); }
  TCrossSectionSoilElem& operator[](int index) const { return *FItems.at(static_cast<std::size_t>(index)); }
  void Add(std::unique_ptr<TCrossSectionSoilElem> item) { FItems.push_back(std::move(item)); }
  void Delete(int index) { FItems.erase(FItems.begin() + index); }
  void Clear() { FItems.clear(); }
  std::vector<std::unique_ptr<TCrossSectionSoilElem>>& Items() { return FItems; }
  const std::vector<std::unique_ptr<TCrossSectionSoilElem>>& Items() const { return FItems; }

  TCrossSectionSoilElemList Clone() const;
  // Orders the polygons by (point 0 - origin) . direction, ascending (equal
  // keys keep their order); polygons without points are dropped.
  void Sort(const geometry::TVrkPointRec& origin, const geometry::TVrkPointRec& direction);
  // The element of every polygon, in list order.
  std::vector<model::TSoilElem*> CreateSoilElemList() const;

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::vector<std::unique_ptr<TCrossSectionSoilElem>> FItems;
};

}  // namespace vrk::results
