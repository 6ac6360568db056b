#pragma once
// TDeformationHelper answers where a view draws nodes and stress points:
// displaced by the scaled displacements when the deformed mesh is shown,
// moved by the scaled connectivity offset when asked, at the updated
// coordinates in an updated-mesh view, and pushed apart cluster by cluster
// in an exploded view. The data-model queries it needs come through
// IDeformationModel, implemented above this library. The display manager
// and the model must outlive the helper.
//
// Soil node positions may be cached for one drawing pass (between
// EnableSoilElemPositionCaching and DisableSoilElemPositionCaching), keyed
// by node id, offset flag and cluster, so that a node shared by two
// clusters keeps a place per cluster in an exploded view.

#include <cstdint>
#include <map>
#include <tuple>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"
#include "visualization/display_manager.h"

namespace vrk::visualization {

// The cluster of a soil element as the explode rule needs it.
struct TClusterPlace {
  std::int32_t ClusterID = -1;
  geometry::TVrkPointRec Centre;
};

class IDeformationModel {
 public:
  virtual ~IDeformationModel() = default;
  // The vector of a contour type (ctUtot, ctCUtot, ...) at a soil node
  // ("soilElem" may be null) or stress point, or at a structure node.
  virtual geometry::TVrkPointRec GetSoilNodeContourTypeVector(model::TContourType contourType,
                                                              const model::TSoilElem* soilElem,
                                                              const model::TNode& node) const = 0;
  virtual geometry::TVrkPointRec GetSoilStressPointContourTypeVector(model::TContourType contourType,
                                                                     const model::TSoilElem* soilElem,
                                                                     const model::TStressPoint& stressPoint) const = 0;
  virtual geometry::TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType contourType,
                                                                   const model::TStructure& structure,
                                                                   const model::TNode& node) const = 0;
  // A scalar at a position: from the soil, or from the structures of one
  // type; NaN when nothing there answers.
  virtual double GetContourTypeDataAtPosition(model::TContourType contourType,
                                              const geometry::TVrkPointRec& position) const = 0;
  virtual double GetStructureContourTypeDataAtPosition(model::TContourType contourType,
                                                       model::TStructureType structureType,
                                                       const geometry::TVrkPointRec& position) const = 0;
  virtual TClusterPlace SoilElemCluster(const model::TSoilElem& soilElem) const = 0;
  // The centre of the geometry's bounding box.
  virtual geometry::TVrkPointRec ModelCentre() const = 0;
  // The origin of the structure's local coordinate system.
  virtual geometry::TVrkPointRec StructureLocation(const model::TStructure& structure) const = 0;
  // Position queries are expensive (in-house results library, material
  // points), so that caching pays.
  virtual bool PositionQueriesAreExpensive() const = 0;
};

class TDeformationHelper {
 public:
  TDeformationHelper(const TDisplayManager& displayManager, const IDeformationModel& model);

  // Caching on only when the model's position queries are expensive.
  void EnableSoilElemPositionCaching();
  // Caching off; the cached positions are dropped.
  void DisableSoilElemPositionCaching();
  bool IsCachingEnabled() const { return FIsCachingEnabled; }

  geometry::TVrkPointRec GetNodePosition(const model::TNode& node, bool useConnectivityOffset,
                                         const model::TStructure* structure, const model::TSoilElem* soilElem) const;
  geometry::TVrkPointRec GetSoilNodePosition(const model::TSoilElem* soilElem, const model::TNode& node,
                                             bool useConnectivityOffset);
  geometry::TVrkPointRec GetStressPointPosition(const model::TSoilElem* soilElem,
                                                const model::TStressPoint& stressPoint) const;
  geometry::TVrkPointRec GetSoilStressPointPosition(const model::TSoilElem* soilElem,
                                                    const model::TStressPoint& stressPoint) const;
  // Loads take their place from the structure's ctXYZ vector; a load whose
  // displacement no soil or structure answers keeps its undeformed place.
  geometry::TVrkPointRec GetStructureNodePosition(const model::TStructure& structure, const model::TNode& node,
                                                  bool useConnectivityOffset) const;

 private:
  geometry::TVrkPointRec Explode(const geometry::TVrkPointRec& position, const model::TSoilElem* soilElem) const;
  double GetDeformationAtPosition(model::TContourType component, const geometry::TVrkPointRec& position) const;

  const TDisplayManager& FDisplayManager;
  const IDeformationModel& FModel;
  bool FIsCachingEnabled = false;
  // Key: node id, offset flag, cluster id.
  std::map<std::tuple<std::int32_t, bool, std::int32_t>, geometry::TVrkPointRec> FSoilNodePositionCache;
};

}  // namespace vrk::visualization
