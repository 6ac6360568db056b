#pragma once
// TCenterLineHelper: the routines that prepare point lists and centre
// lines: the local axes of a centre line's segments, point lists turned
// into centre lines, automatic centre lines snapped onto symmetry planes of
// the model, the connected region of soil elements a centre line runs
// through, and open 2D centre lines extended to the model's outline. The
// caller owns every list or object returned.
//
// Local axes of the segment from P0 to P1. Axis 1 runs along the segment.
//   2D: axis 2 = axis 1 turned a quarter to the left in the XY plane, axis
//       3 = axis 1 x axis 2 (= Z for a segment of some length; a segment of
//       length 1e-10 or less keeps its direction unnormalised, zero for
//       P0 = P1).
//   3D: a guess for axis 2 from the largest component of axis 1: X largest
//       gives -sign(X) (0, 1, 0), Y largest -sign(Y) (0, 0, 1), otherwise
//       (Z largest or a tie) -sign(Z) (1, 0, 0); a horizontal direction with
//       |X| = |Y| (Z = 0) takes the X guess. Then axis 3 = axis 1 x guess
//       and axis 2 = axis 3 x axis 1, both scaled to unit length, so that
//       the moments of an inclined pile are not scaled by a sine. A vertical
//       segment pointing down has axis 2 = (1, 0, 0), axis 3 = (0, -1, 0).

#include <optional>
#include <vector>

#include "geometry/box.h"
#include "geometry/point.h"
#include "geometry/vector_types.h"
#include "objectmodel/vrk_object.h"
#include "results/centerlines/center_line.h"
#include "results/centerlines/elements_filters.h"
#include "results/crosssections/cross_section_evaluator.h"

namespace vrk::results {

class TCenterLineCriteriaObject;

using TPointList = std::vector<geometry::TVrkPointRec>;

class TCenterLineHelper {
 public:
  TCenterLineHelper() = delete;

  static TLocalAxes EstimateLocalAxes(const geometry::TVrkPointRec& p0, const geometry::TVrkPointRec& p1, bool is3D);
  // EstimateLocalAxes of every consecutive pair; empty for fewer than two
  // points.
  static TLocalAxesList CreateLocalAxes(const TPointList& points, bool is3D);
  // The values of the observable points of a centre line, in order.
  static TPointList CreatePointsListRecFrom(const TCenterLine& centerLine) { return centerLine.Points(); }
  // A centre line of the points, dropping every point that lies within the
  // tolerance of the point before it in the list (0: the relative default);
  // null for fewer than two points kept.
  static objectmodel::TVrkOwned<TCenterLine> PointsToCenterLine(const TPointList& points,
                                                                objectmodel::TVrkObjectManager* objectManager,
                                                                TCenterLineType type, bool is3D,
                                                                double rejectVeryClosePointsTolerance);
  // PointsToCenterLine of each list, leaving out the null results.
  static std::vector<objectmodel::TVrkOwned<TCenterLine>> PointsListToCenterLines(
      const std::vector<TPointList>& pointsList, objectmodel::TVrkObjectManager* objectManager, TCenterLineType type,
      bool is3D, double rejectVeryClosePointsTolerance);
  // The planes of the set symmetry flags in the order x min, x max, y min,
  // y max, each through its bound with a unit normal along X or Y.
  static std::vector<geometry::TVector4d> CreateSymmetryPlanes(const TCenterLineCriteriaObject& criteria,
                                                               const geometry::TBox& bounds);
  // The planes on which at least one of the elements lies.
  static std::vector<geometry::TVector4d> CreateIntersectionPlanesWithElements(
      const std::vector<geometry::TVector4d>& planes, const TSoilElementMap& elements);
  // Onto the one symmetry plane the elements touch, or onto the line where
  // two perpendicular ones (within one degree) meet (X and Y of the line,
  // Z kept); none or more than two, or two others: nothing moves.
  static void SnapToSymmetryPlane(TPointList& points, const TSoilElementMap& elements,
                                  const TCenterLineCriteriaObject& criteria, const geometry::TBox& bounds);
  static void SnapToSymmetryPlane(std::vector<TPointList>& pointsList, const TSoilElementMap& elements,
                                  const TCenterLineCriteriaObject& criteria, const geometry::TBox& bounds);
  // The first connected region (in list order) of the criteria's regions
  // that holds a result element containing a point of the centre line
  // (points in order, undeformed mesh); null when none.
  static const TSoilElementMap* GetRegionIntersectsWithCenterLine(const TCenterLine& centerLine,
                                                                  TCenterLineCriteriaObject& criteria);
  // Open lines (first and last points differ by more than 1e-10) of at
  // least two points are extended at the end nearer to the bounds'
  // rectangle (both ends when both are within 0.01 of the same distance),
  // in steps of their average point spacing, the last new point on the
  // rectangle's edge.
  static void Extend2DCenterLines(std::vector<TPointList>& centerLines, const geometry::TBox& bounds);
};

}  // namespace vrk::results
