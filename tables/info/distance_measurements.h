#pragma once
// Distance measurements between two picked points (nodes or stress points)
// of a result view: the segment's components, length and orientation on
// the original mesh and, for calculation results, on the deformed mesh with
// the elongation, the displacement across the segment, its rotation and
// its tilt.
//
// Conventions: a line is P1 - P0; normalising leaves a vector not longer
// than 1e-10 unchanged. The normal of a 2D segment is its unit direction
// turned a quarter left in the XY plane; in 3D it lies in the vertical
// plane through the segment, perpendicular to it and pointing up, except
// for a segment within 5 degrees of vertical, whose normal is UnitY x L
// normalised. Orientations are in degrees: 2D the arc tangent of Y / X (90
// for a vertical segment), 3D the elevation above the horizontal plane.

#include <cstdint>
#include <memory>
#include <string>

#include "geometry/point.h"
#include "tables/info/info_tree.h"

namespace vrk::results {
struct TDistPoint;
}

namespace vrk::tables {

class ITableProject;

enum TMeasurementInfoOption : unsigned { mioIs3D = 1, mioIsUpdatedMesh = 2 };

// Whether V points up or down within the tolerance (degrees, 0 <= t < 90;
// another tolerance raises runtime::ERuntimeError "Invalid tolerance angle:
// <t>").
bool IsAlmostVertical(const geometry::TVrkPointRec& v, double toleranceDeg);

class TMeasurementInfo {
 public:
  class TMeasurement {
   public:
    TMeasurement(const geometry::TVrkPointRec& p0, const geometry::TVrkPointRec& p1, bool is3D)
        : FP0(p0), FP1(p1), FIs3D(is3D) {}
    const geometry::TVrkPointRec& P0() const { return FP0; }
    const geometry::TVrkPointRec& P1() const { return FP1; }
    geometry::TVrkPointRec Line() const { return FP1 - FP0; }
    geometry::TVrkPointRec Normal() const;
    double OrientationDeg() const;
    bool IsRoughlyVertical() const { return IsAlmostVertical(Line(), 5); }

   private:
    geometry::TVrkPointRec FP0;
    geometry::TVrkPointRec FP1;
    bool FIs3D;
  };

  // "options": a combination of TMeasurementInfoOption.
  TMeasurementInfo(const geometry::TVrkPointRec& p0, const geometry::TVrkPointRec& p1,
                   const geometry::TVrkPointRec& p0Deformed, const geometry::TVrkPointRec& p1Deformed,
                   unsigned options);

  const TMeasurement& OriginalMeasurement() const { return FOriginal; }
  const TMeasurement& DeformedMeasurement() const { return FDeformed; }
  bool Is3D() const { return FIs3D; }
  bool IsUpdatedMesh() const { return FIsUpdatedMesh; }
  void SetIsUpdatedMesh(bool value) { FIsUpdatedMesh = value; }

  geometry::TVrkPointRec Deformation() const;
  double Elongation() const;
  double DeformationPerp() const;
  double RotationDeg() const;
  double Tilt() const;

 private:
  TMeasurement FOriginal;
  TMeasurement FDeformed;
  bool FIs3D;
  bool FIsUpdatedMesh;
};

// Caption, original value, deformed value: 200 each, the last filling.
class TRootTreeNodeInfoDistanceMeasurements : public TRootTreeNodeInfo {
 public:
  TRootTreeNodeInfoDistanceMeasurements(const std::string& description, ITableProject* project);
  std::vector<int> ColumnWidths(int clientWidth) const override;
  bool RowsTakeUserHeight() const override { return true; }
  int HeightColumn() const override { return 2; }
};

class TDistanceMeasurementsInfoBuilder {
 public:
  // The tree of two picked points; "showResults" for calculation results.
  static std::unique_ptr<TRootTreeNodeInfo> Build(ITableProject* project, const results::TDistPoint& point1,
                                                  const results::TDistPoint& point2, const std::string& lengthUnit,
                                                  unsigned options, bool showResults);
};

// Fixed notation with 3 decimals at precision 8 in the user's locale.
std::string FormatMeasurementValue(double value);

}  // namespace vrk::tables
