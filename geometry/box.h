#pragma once
// TBox, the axis-aligned bounding box of the point family. A fresh or
// cleared box is empty (min (1e10, ...), max (-1e10, ...); empty exactly
// when min X > max X) and grows with every point it is asked to contain.
// The empty bounds are finite: a never-expanded box reports extents of
// -2e10.

#include "geometry/poly.h"

namespace vrk::geometry {

class TBox {
 public:
  TBox();
  // A copy of "box" (none: an empty box).
  explicit TBox(const TBox* box);
  TBox(const TBox&) = delete;
  TBox& operator=(const TBox&) = delete;
  virtual ~TBox() = default;

  // Copies both corners; the centre becomes the source's CenterPoint.
  virtual void Assign(const TBox& source);
  // Corners back to the empty state; the centre cache is not touched.
  void Clear();
  // Widens the box to contain the point; a point whose squared length is
  // NaN or infinite is ignored.
  void ExpandToContain(const TVrkPointRec& point);
  // A null point counts as (0, 0, 0).
  void ExpandToContain(const TVrkPoint* point);
  // Every point in order; a null polygon or list is ignored.
  void ExpandToContain(const TPoly* poly);
  void ExpandToContain(const TVrkPointList* points);
  bool IsEmpty() const { return FMin.X() > FMax.X(); }
  // Min <= point <= Max on all axes (bounds included); false when empty.
  bool Contains(const TVrkPointRec& point) const;
  // Writes the midpoint of the corners into the cache and returns it.
  const TVrkPoint& CenterPoint();
  double Diagonal() const;
  double Volume() const;
  double Area() const;  // the XY extent product

  const TVrkPoint& Min() const { return FMin; }
  const TVrkPoint& Max() const { return FMax; }
  double MinX() const { return FMin.X(); }
  double MaxX() const { return FMax.X(); }
  double MinY() const { return FMin.Y(); }
  double MaxY() const { return FMax.Y(); }
  double MinZ() const { return FMin.Z(); }
  double MaxZ() const { return FMax.Z(); }
  void SetMinX(double v) { FMin.SetX(v); }
  void SetMaxX(double v) { FMax.SetX(v); }
  void SetMinY(double v) { FMin.SetY(v); }
  void SetMaxY(double v) { FMax.SetY(v); }
  void SetMinZ(double v) { FMin.SetZ(v); }
  void SetMaxZ(double v) { FMax.SetZ(v); }

 private:
  TVrkPoint FMin;
  TVrkPoint FMax;
  TVrkPoint FCenterPoint;
};

}  // namespace vrk::geometry
