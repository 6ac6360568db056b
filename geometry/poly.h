#pragma once
// TPoly, the general polygon: an ordered list of owned point objects with a
// cached centroid and a normal; and TMath2D, the circle through three points
// in the XY plane. Points compare with TVrkPoint::IsIdenticalTo (strict,
// 1e-10).

#include <memory>

#include "geometry/point.h"

namespace vrk::geometry {

class TPoly {
 public:
  TPoly() = default;
  // A copy of "poly"'s points (none: an empty polygon).
  explicit TPoly(const TPoly* poly);
  TPoly(const TPoly&) = delete;
  TPoly& operator=(const TPoly&) = delete;
  TPoly(TPoly&&) = default;
  TPoly& operator=(TPoly&&) = default;

  int Count() const { return static_cast<int>(FPointList.size()); }
  // Appends a new point made from the record.
  void Add(const TVrkPointRec& point);
  // Appends the object itself; the polygon owns it from then on.
  void Add(std::unique_ptr<TVrkPoint> point);
  // Clears, then appends a copy of every point of "poly".
  void Assign(const TPoly& poly);
  // As Assign, leaving out a point identical to its predecessor, and a last
  // point identical to the first (a one-point polygon becomes empty).
  void AssignWithoutDuplicates(const TPoly& poly);
  // Null for a negative index; otherwise points (0, 0, 0) are appended until
  // the index exists. The polygon owns the returned point.
  TVrkPoint* GetItems(int index);
  // Const access to an existing point; an index outside the list raises
  // runtime::EIndexOutOfBounds.
  const TVrkPoint& Item(int index) const;
  // The centroid, (0, 0, 0) for an empty polygon. Owned by the polygon and
  // valid until RemoveDuplicates or RemoveLast.
  const TVrkPoint& GetMidPoint();
  // Recomputes the normal; null when the polygon has none. Owned by the
  // polygon and valid until the next GetNormal, RemoveDuplicates or
  // RemoveLast.
  const TVrkPoint* GetNormal();
  // The unit normal UitProd(V1, V0) and the two edge vectors from point 0 it
  // came from, all owned by the caller, or three nulls when all points
  // coincide or lie on one line (also antiparallel edges). Polygons of 7 or
  // more points use only their even-indexed points.
  void CalculateNormal(std::unique_ptr<TVrkPoint>& v0, std::unique_ptr<TVrkPoint>& v1,
                       std::unique_ptr<TVrkPoint>& normal) const;
  // The point where the line start + t*direction meets the polygon's plane;
  // (0, 0, 0) when the line is parallel to it; null (the object form) or
  // (0, 0, 0) (the record form) when the polygon has no normal.
  std::unique_ptr<TVrkPoint> IntersectPoint(const TVrkPoint& start, const TVrkPoint& direction) const;
  TVrkPointRec IntersectPoint(const TVrkPointRec& start, const TVrkPointRec& direction) const;
  // Empties the list; the caches stay.
  void Clear() { FPointList.clear(); }
  // Removes points identical to their predecessor, cyclically.
  void RemoveDuplicates();
  // Removes the last point, when there is one, and frees both caches.
  void RemoveLast();
  void Reverse();

 private:
  TVrkPointList FPointList;
  std::unique_ptr<TVrkPoint> FMidPoint;
  std::unique_ptr<TVrkPoint> FNormal;
};

class TMath2D {
 public:
  TMath2D() = delete;
  // Centre of the circle through A, B, C in XY, with B's Z; B itself when
  // the points lie nearly on one line relative to the chord AC.
  static TVrkPointRec ComputeCircleMidpoint(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c);
};

}  // namespace vrk::geometry
