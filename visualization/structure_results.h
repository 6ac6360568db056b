#pragma once
// What the structure plot builders (2D and 3D structure views, structures
// along cross sections) read of an opened project's structural elements
// beyond IVisualizationModel: values at structure nodes and stress points
// with the view's smoothing, values inside a structure, the result filter,
// the strength of a structure's material, the soil around embedded piles
// and interfaces, foot forces of pile chains, the fixities of the mesh and
// the interfaces linked to a structure. The view layer implements it (over
// the project's data model, TStructureResults); the builders borrow it, so
// it must outlive them. Values are NaN where the results have none; no
// query raises.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"

namespace vrk::visualization {

// Smoothing of structure results: as stored, over the structure's curved
// group, or across discontinuities too (the display manager's
// SmoothingType).
inline constexpr std::int32_t kStructureNoSmoothing = 0;
inline constexpr std::int32_t kStructureNormalSmoothing = 1;
inline constexpr std::int32_t kStructureSmoothingIgnoreDiscontinuities = 2;

// The strength of a structure's material: elastic (no strength limits, or
// no material), else its maximum axial force Np and bending moment Mp.
struct TStructureStrength {
  bool Elastic = true;
  double Np = 0;
  double Mp = 0;
};

// The node-ID lists of the mesh that structure views mark.
struct TStructureNodeLists {
  std::vector<std::int32_t> FixationsX;
  std::vector<std::int32_t> FixationsY;
  std::vector<std::int32_t> FixationsZ;
  std::vector<std::int32_t> RotFix;
};

class IStructureResults {
 public:
  virtual ~IStructureResults() = default;

  // ---- values ----
  // A scalar at a node of the structure with the smoothing given
  // (kStructureNoSmoothing ...).
  virtual double GetStructureNodeContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                                 const model::TNode& node, std::int32_t smoothingType) = 0;
  // The vector of a quantity at a node of the structure (displacements,
  // flows), smoothed or as stored; NaN components where there is none.
  virtual geometry::TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType contourType,
                                                                   const model::TStructure& structure,
                                                                   const model::TNode& node, bool smoothed) = 0;
  virtual double GetStructureStressPointContourTypeData(model::TContourType contourType,
                                                        const model::TStructure& structure,
                                                        const model::TStressPoint& stressPoint) = 0;
  // The value inside the structure at its local coordinates.
  virtual double GetStructureContourTypeDataAt(model::TContourType contourType, const model::TStructure& structure,
                                               double xi, double eta, double zeta, std::int32_t smoothingType) = 0;
  // One value of the whole structure (element geometry measures).
  virtual double GetStructureContourTypeData(model::TContourType contourType, const model::TStructure& structure) = 0;
  // The quantity is not shown for the structure (TResultFilter).
  virtual bool IsResultFiltered(model::TContourType contourType, const model::TStructure& structure) = 0;

  // ---- materials and soil ----
  virtual TStructureStrength GetStructureStrength(const model::TStructure& structure) = 0;
  // The soil material of the structure's set (that of an interface) is
  // linear elastic; false when there is none.
  virtual bool IsSoilMaterialElastic(const model::TStructure& structure) = 0;
  // An embedded pile whose soil element exists and has a linear elastic
  // material; false for every other structure.
  virtual bool IsInElasticSoil(const model::TStructure& structure) = 0;

  // ---- foot forces of pile chains ----
  // The step holds foot forces of embedded piles.
  virtual bool HasFootForces() = 0;
  // The normal and the two shear foot forces of a chain; 0 for a chain
  // without one.
  virtual double GetFootForceN(std::int32_t chainNo) = 0;
  virtual double GetFootForceS(std::int32_t chainNo) = 0;
  virtual double GetFootForceT(std::int32_t chainNo) = 0;
  // The node of a chain's foot; -1 for a chain without one.
  virtual std::int32_t GetFootForceNodeID(std::int32_t chainNo) = 0;

  // The display symbol of a unit type in the project's units ("kN/m").
  virtual std::string UnitSymbol(model::TUnitType unitType) = 0;

  // ---- mesh ----
  virtual const TStructureNodeLists& NodeLists() = 0;
  // The two interfaces on either side of the structure (null where there
  // is none).
  virtual std::pair<const model::TStructure*, const model::TStructure*> GetLinkedInterfaces(
      const model::TStructure& structure) = 0;
};

}  // namespace vrk::visualization
