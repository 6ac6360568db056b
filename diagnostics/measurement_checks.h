#pragma once
// The configurations of the measurement self-check (measurement_checks.cpp):
// two points before and after deformation with the expected results.

#include <string>
#include <vector>

#include "geometry/point.h"

namespace vrk::diagnostics {

struct TMeasurementConfig {
  std::string Description;
  geometry::TVrkPointRec OriginalP0, OriginalP1, DeformedP0, DeformedP1;
  unsigned Options = 0;
  geometry::TVrkPointRec Deformation;
  double DeformationPerp = 0;
  geometry::TVrkPointRec OriginalNormal;
  double DeformedOrientationRad = 0;
  double RotationRad = 0;
  double Tilt = 0;
  double Elongation = 0;
  double ElongationUpdatedMesh = 0;
};

// The ten configurations, all 3D, in their fixed order.
const std::vector<TMeasurementConfig>& MeasurementConfigs();

}  // namespace vrk::diagnostics
