#pragma once
// TCrossSectionPoints: the definition of a cross section (its kind, up to
// three points and whether it is infinite), the record that views, tables,
// curves and centre-line segments keep and hand to the cross-section
// factory (mesh_cross_section.h). What the points mean depends on the kind:
//   cstHorizontal  the height, kept in P1.Y (Height / SetHeight);
//   cstVertical    two points in plan (X, Y) of a vertical plane;
//   cstFree        three points of a plane;
//   cst2D          two points of a line in the model plane of a 2D model;
//   cst3DLine      two points of a line through a 3D model.
//
// Text form (one line, items separated by one blank, numbers in the fixed
// dot format): the kind's identifier ("cstNone" .. "cst3DLine"), then the
// height (horizontal), P1 and P2 (vertical, 2D, 3D line: six numbers) or
// P1, P2 and P3 (free: nine numbers). The infinite flag is not written.
// FromString never fails: an unknown first item gives cstNone, too few
// items leave the points zero, and an item that is no finite number reads
// as 0.

#include <string>
#include <string_view>

#include "geometry/point.h"
#include "model/definitions/data_model_enums.h"

namespace vrk::results {

// What a cross section evaluates: soil only (the values of cut structures
// stay NaN), structures only (no re-evaluation of the soil points'
// coordinates), or both.
enum TCSDataMode : std::uint8_t { csdmSoil, csdmStructure, csdmBoth };

struct TCrossSectionPoints {
  model::TCrossSectionType CSType = model::cstNone;
  geometry::TVrkPointRec P1{};
  geometry::TVrkPointRec P2{};
  geometry::TVrkPointRec P3{};
  bool IsInfinite = false;

  double Height() const { return P1.Y; }
  void SetHeight(double value) { P1.Y = value; }

  // cstHorizontal at height 0, finite, all points zero.
  void Clear();

  static TCrossSectionPoints CreateHorizontalCSPoints(double height);
  static TCrossSectionPoints CreateVerticalCSPoints(const geometry::TVrkPointRec& p1, const geometry::TVrkPointRec& p2,
                                                    bool isInfinite);
  // Infinite: a plane through three points has no bounds.
  static TCrossSectionPoints CreateFreeCSPoints(const geometry::TVrkPointRec& p1, const geometry::TVrkPointRec& p2,
                                                const geometry::TVrkPointRec& p3);
  static TCrossSectionPoints Create2DCSPoints(const geometry::TVrkPointRec& p1, const geometry::TVrkPointRec& p2,
                                              bool isInfinite);
  static TCrossSectionPoints Create3DLineCSPoints(const geometry::TVrkPointRec& p1, const geometry::TVrkPointRec& p2,
                                                  bool isInfinite);

  std::string ToString() const;
  static TCrossSectionPoints FromString(std::string_view value);

  bool operator==(const TCrossSectionPoints& other) const;
};

}  // namespace vrk::results
