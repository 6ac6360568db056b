#pragma once
// TConnectivitySmoother: gives the mid-side and inner nodes of every soil
// element the connectivity displacement interpolated linearly from the
// element's corners, so that the displaced elements of the connectivity plot
// stay straight-sided. It owns nothing and keeps no reference after Execute.

#include "model/structures/connectivity_displacement.h"

namespace vrk::model {

class TSoilElemList;

class TConnectivitySmoother {
 public:
  // Nothing when no node has a connectivity displacement. Otherwise 6- and
  // 15-node triangles (2D) and 10-node tetrahedra (3D) are interpolated;
  // 3-node triangles and 15-node wedges need nothing. Any other kind raises
  // EModelError "TConnectivitySmoother.Execute: Unknown soil type". An
  // element with fewer nodes than its kind raises runtime::EIndexOutOfBounds.
  void Execute(TConnectivityDisplacementData& connectivityDisplacementData, const TSoilElemList& soilElemList,
               bool is3D, int nrNodesPerElem);
};

}  // namespace vrk::model
