#pragma once
// Soil texture triangles: the class of a grain-size distribution given as the
// percentages of small particles (clay, < 2 um) and medium particles (silt);
// the rest are large particles (sand).
//
// Both triangles are equilateral with side 100 in a drawing frame whose Y
// axis points down: clay corner (50, 0), sand corner (0, 50 sqrt 3), silt
// corner (100, 50 sqrt 3). A point (X, Y) has small percentage
// S = 100 - Y / (sqrt 3 / 2) and medium percentage M = X + Y / sqrt 3 - 50.
// The classifications accept any pair of numbers; only PointInTriangle
// checks that a point lies in the triangle. All operations are const and
// may run on any thread.

#include <array>
#include <span>

#include "geometry/math3d.h"
#include "materials/soil/flow_soil_types.h"

namespace vrk::materials {

// The standard (and HYPRES) classes, by the clay content and the sand
// content L = 100 - S - M.
class TFlowStandardOrHypresTriangle {
 public:
  TFlowStandardOrHypresTriangle();

  static TFlowSoilType GetSoilType(double ratioSmall, double ratioMedium);
  // False, with "soilType" untouched, when (x, y) lies outside the triangle
  // (by more than 1e-5 percent); otherwise the class of the point.
  static bool PointInTriangle(double x, double y, TFlowSoilType& soilType);

  // The corners and the ends of the class boundaries, for drawing.
  const std::array<geometry::TRPoint, 12>& TrianglePoints() const { return FTrianglePoints; }

 private:
  std::array<geometry::TRPoint, 12> FTrianglePoints;
};

// The USDA texture classes. Some class lines sit up to one percent off the
// published ones (clay 7.5 instead of 7, 12.5 instead of 12, 27.5 instead of
// 27, sand 52.5 instead of 52); the drawing points follow the same lines, and
// stored materials were classified by them.
class TFlowUsdaTriangle {
 public:
  TFlowUsdaTriangle();

  static TUsdaSoilType GetSoilType(double ratioSmall, double ratioMedium);
  static bool PointInTriangle(double x, double y, TUsdaSoilType& soilType);

  const std::array<geometry::TRPoint, 26>& TrianglePoints() const { return FTrianglePoints; }

 private:
  std::array<geometry::TRPoint, 26> FTrianglePoints;
};

// Both triangles, as a soil-model strategy holds them.
class TFlowTriangle {
 public:
  static constexpr int kTrianglePointArraySize = 39;

  void GetSoilType(double ratioSmall, double ratioMedium, TFlowSoilType& soilType) const;
  void GetSoilType(double ratioSmall, double ratioMedium, TUsdaSoilType& soilType) const;
  bool PointInTriangle(double pointX, double pointY, TFlowSoilType& soilType) const;
  bool PointInTriangle(double pointX, double pointY, TUsdaSoilType& soilType) const;

  // Scaled drawing points: element k (1 to 12) is point k of the standard
  // triangle, element 12 + k (1 to 26) point k of the USDA triangle, each
  // coordinate times "scale", rounded half to even, plus "offset". Element 0
  // is left as it is. With fewer than 39 elements the points that fit are
  // written and then runtime::EIndexOutOfBounds is raised; a coordinate that
  // does not fit in 32 bits raises runtime::EMathError.
  void GetTrianglePoints(int offset, double scale, std::span<geometry::TIntPoint> trianglePoints) const;

  const TFlowStandardOrHypresTriangle& StandardOrHypresTriangle() const { return FStandardOrHypresTriangle; }
  const TFlowUsdaTriangle& UsdaTriangle() const { return FUsdaTriangle; }

 private:
  TFlowStandardOrHypresTriangle FStandardOrHypresTriangle;
  TFlowUsdaTriangle FUsdaTriangle;
};

}  // namespace vrk::materials
