#pragma once
// What a visualization builder reads of the layers above this library: the
// opened project (IVisualizationProject), its data model and derived
// geometry (IVisualizationModel) and the visibility of entities in one view
// (IEntityVisibility). The application and view layers implement them; the
// builder borrows them, so they must outlive every builder that uses them.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "geometry/box.h"
#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"
#include "model/definitions/structure_records.h"
#include "model/mesh/curve_points.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/phases/gen_info.h"
#include "model/structures/soil_structure_link.h"
#include "model/structures/structure.h"
#include "plot/color_table.h"
#include "visualization/deformation_helper.h"
#include "visualization/open_cross_sections.h"

namespace vrk::results {
class TDataModel;
}

namespace vrk::visualization {

class TSelectionManager;

// A border piece between two soil clusters that the eye should read as
// smooth: node IDs and the surface normals at both ends.
struct TSoftLinePiece {
  std::int32_t P1 = 0;
  std::int32_t P2 = 0;
  geometry::TVrkPointRec Normal1;
  geometry::TVrkPointRec Normal2;
};

// A border piece along a sharp edge: node IDs.
struct THardLinePiece {
  std::int32_t P1 = 0;
  std::int32_t P2 = 0;
};

struct TClusterBorder3D {
  std::vector<TSoftLinePiece> SoftLines;
  std::vector<THardLinePiece> HardLines;
};

// A triangulated surface: corner coordinates and, per triangle, three
// indices into them.
struct TPhreaticSurface {
  std::vector<geometry::TVrkPointRec> Coordinates;
  std::vector<std::array<std::int32_t, 3>> Connectivities;
};

// A frame of the model: an open polyline.
using TFramePolyline = std::vector<geometry::TVrkPointRec>;

// What the material-point renderer needs to know of one cluster; the soil
// element and stress point are null when the cluster has none.
struct TMaterialPointCluster {
  std::int32_t ClusterID = 0;
  // Red in the low byte, as the material-point renderer takes it.
  std::int32_t Color = 0;
  const model::TSoilElem* FirstSoilElem = nullptr;
  bool FirstIsMaterialPointElem = false;
  const model::TStressPoint* FirstStressPoint = nullptr;
};

class IEntityVisibility {
 public:
  virtual ~IEntityVisibility() = default;
  virtual bool IsVisible(const model::TStructure& structure) const = 0;
  virtual bool IsVisible(const model::TSoilElem& soilElem) const = 0;
  virtual bool IsVisible(const model::TStressPoint& stressPoint) const = 0;
  virtual bool IsVisible(const model::TNode& node) const = 0;
  // The stress point passes the view's filter states.
  virtual bool PassesFilter(const model::TStressPoint& stressPoint) const = 0;
  // The node passes the view's filter states (a node filter of the view
  // set them); sources without filter states pass every node.
  virtual bool PassesFilter(const model::TNode& node) const { return true; }
  // The state of the model's reaction-forces entity in this view.
  virtual bool AreReactionForcesVisible() const = 0;
};

// Sets which nodes and stress points pass one view's filters (its filter
// states, all passing at first). Changes made inside an update bracket of
// the view's IEntityVisibilityEditor are announced with it.
class IEntityFilterEditor {
 public:
  virtual ~IEntityFilterEditor() = default;
  virtual bool PassesFilter(const model::TNode& node) const = 0;
  virtual bool PassesFilter(const model::TStressPoint& stressPoint) const = 0;
  virtual void SetFilterState(const model::TNode& node, bool passes) = 0;
  virtual void SetFilterState(const model::TStressPoint& stressPoint, bool passes) = 0;
};

// Changes which soil elements and structures one view shows. Changes made
// inside an update bracket are announced (the visibility states'
// state-changed event) once, when the outermost bracket closes with
// "notify" and something changed; a change outside a bracket is announced
// at once.
class IEntityVisibilityEditor {
 public:
  virtual ~IEntityVisibilityEditor() = default;
  virtual void SetVisible(const model::TSoilElem& soilElem, bool visible) = 0;
  virtual void SetVisible(const model::TStructure& structure, bool visible) = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate(bool notify) = 0;
};

// The unit weights of a soil element's material (0 without a material).
struct TSoilUnitWeights {
  double GammaSat = 0;
  double GammaUnsat = 0;
};

// What the force builders read of a structure's material (0 without a
// material): the weight per area of a 2D plate (w of the 2D set, else of
// the 3D set), and of 3D plates and beams the thickness d, cross-section
// area A and unit weight gamma.
struct TStructureWeights {
  double Weight = 0;
  double D = 0;
  double A = 0;
  double Gamma = 0;
};

// The node fixities the force builders ask about.
enum class TFixity : std::uint8_t { fxX, fxY, fxZ, fxRotation };

// What the free-body force builders read of an opened project's data model
// at its current step: the mesh and structures with their links, the
// fixities, materials and soil and structure results.
class IForceModel {
 public:
  virtual ~IForceModel() = default;
  virtual bool Is3D() const = 0;
  virtual bool IsAxisymmetric() const = 0;
  // The step was calculated fully coupled (its pore pressures are then the
  // active ones rather than the steady ones).
  virtual bool IsFullyCoupled() const = 0;
  virtual const model::TSoilElemList& SoilElements() = 0;
  // Every structure; a structure's global ID is its position here.
  virtual const model::TStructureList& StructureList() = 0;
  virtual const model::TStructureList& GetStructureTypeList(model::TStructureType structureType) = 0;
  virtual const model::TSoilStructureLink& SoilStructureLink() = 0;
  virtual bool IsFixed(TFixity fixity, std::int32_t nodeID) const = 0;
  virtual double MeshDiag() const = 0;
  virtual const geometry::TBox& GeometryBounds() const = 0;
  // The element's own value at the node (not smoothed over elements); NaN
  // where the results have none.
  virtual double GetSoilNodeContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                            const model::TNode& node) = 0;
  virtual double GetStructureNodeContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                                 const model::TNode& node) = 0;
  virtual geometry::TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType contourType,
                                                                   const model::TStructure& structure,
                                                                   const model::TNode& node) = 0;
  // The project's result filter hides the quantity for the element.
  virtual bool IsResultFiltered(model::TContourType contourType, const model::TSoilElem& soilElem) = 0;
  virtual TSoilUnitWeights SoilUnitWeights(const model::TSoilElem& soilElem) = 0;
  virtual TStructureWeights StructureWeights(const model::TStructure& structure) = 0;
};

class IVisualizationModel {
 public:
  virtual ~IVisualizationModel() = default;

  // ---- mesh and structures ----
  virtual model::TNodeList& Nodes() = 0;
  // Every soil element in model order; null when the model does not list
  // them here.
  virtual const model::TSoilElemList* SoilElementList() { return nullptr; }
  // Every structure; a structure's global ID is its position here.
  virtual model::TStructureList& StructureList() = 0;
  // The structures of one type, in list order.
  virtual const model::TStructureList& GetStructureTypeList(model::TStructureType structureType) = 0;
  // Null when no stress point has the ID.
  virtual model::TStressPoint* GetStressPoint(std::int32_t id) = 0;
  // The soil element holding the stress point; null for none.
  virtual const model::TSoilElem* GetStressPointSoil(const model::TStressPoint& stressPoint) = 0;

  // ---- geometry ----
  virtual const geometry::TBox& GeometryBounds() const = 0;
  virtual double MeshDiag() const = 0;
  // The calculation moved the mesh with the displacements.
  virtual bool UpdatedMesh() const = 0;
  virtual bool IsMaterialPointModel() const = 0;
  virtual bool ShouldHaveIsoLevel() const = 0;
  virtual const TClusterBorder3D& ClusterBorder3D() = 0;
  virtual const TPhreaticSurface& PhreaticSurface() = 0;
  virtual const std::vector<TFramePolyline>& Frames() = 0;

  // ---- results ----
  // Soil results of a contour type (a state parameter by its index); NaN
  // (NaN vectors) where the results have none.
  virtual double GetSoilNodeContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                            const model::TNode& node, std::int32_t stateParameterIndex,
                                            bool smoothed) = 0;
  virtual double GetSoilStressPointContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                                   const model::TStressPoint& stressPoint,
                                                   std::int32_t stateParameterIndex) = 0;
  // The three principal values of a tensor quantity, in the order of its
  // directions.
  virtual geometry::TVrkPointRec GetSoilStressPointContourTypeVector(model::TContourType contourType,
                                                                     const model::TSoilElem& soilElem,
                                                                     const model::TStressPoint& stressPoint,
                                                                     std::int32_t stateParameterIndex) = 0;
  // The three principal directions of a tensor quantity, one per row.
  virtual model::TTensor GetSoilStressPointContourTypeTensor(model::TContourType contourType,
                                                             const model::TSoilElem& soilElem,
                                                             const model::TStressPoint& stressPoint,
                                                             std::int32_t stateParameterIndex) = 0;
  // The quantities a calculated result needs.
  virtual model::TContourTypeArray GetCalcContourTypes(std::int32_t index) const = 0;
  virtual bool IsSafetyCalculation() const = 0;
  virtual bool IsParticipating(const model::TSoilElem& soilElem) const = 0;
  virtual bool IsParticipating(const model::TStructure& structure) const = 0;
  // Every cluster in model order.
  virtual std::vector<TMaterialPointCluster> MaterialPointClusters() = 0;
  // The results-library index of a material-point quantity with that many
  // components; false when the library does not have it.
  virtual bool GetMaterialPointResultIndex(model::TContourType contourType, int components, std::uint32_t& index) = 0;
  // A scalar of a contour type at a structure node (unsmoothed); NaN when
  // the results have none. Vectors at structure nodes come through
  // DeformationModel().
  virtual double GetStructureNodeContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                                 const model::TNode& node) = 0;
  // The smallest and largest magnitude of each kind of load over the model.
  virtual const model::TMagnitudeExtents& MagnitudeExtents() const = 0;
  // The colour of the structure's material set; none when the set has no
  // material.
  virtual std::optional<plot::TColorValue> GetStructureMaterialColor(const model::TStructure& structure) const = 0;
  // The queries of drawn positions.
  virtual const IDeformationModel& DeformationModel() const = 0;
};

class IVisualizationProject {
 public:
  virtual ~IVisualizationProject() = default;
  virtual IVisualizationModel& Model() = 0;
  virtual const plot::TColorManager& ColorManager() const = 0;
  // Null when the project keeps no selection.
  virtual TSelectionManager* SelectionManager() = 0;
  virtual bool Is3D() const = 0;
  virtual bool IsMaterialPointProject() const = 0;
  // The kind of call the project was opened with.
  virtual model::TCallType CallType() const = 0;
  // The project's entity model has a reaction-forces entity.
  virtual bool HasReactionForces() const = 0;
  // Loads the result groups the quantities need (under the project's lock).
  virtual void PrepareResultData(std::span<const model::TContourType> contourTypes) = 0;
  // The label of the project's curve point of that origin at the point;
  // false when the project has no such curve point.
  virtual bool FindCurvePointLabel(const model::TNodeStressPoint& point, model::TCurvePointCalcOrigin origin,
                                   std::string& label) const = 0;
  // The stress points selected in the project, in selection order.
  virtual std::vector<const model::TStressPoint*> SelectedStressPoints() const { return {}; }
  // The project's open views; null while the project has no view list.
  virtual const IOpenViewList* ViewList() const { return nullptr; }
  // What the free-body force builders read of the project; null when the
  // project offers no forces views.
  virtual IForceModel* ForceModel() { return nullptr; }
  // The data model of the project's results, which cross sections cut;
  // null when the project offers no cross-section views.
  virtual results::TDataModel* ResultDataModel() { return nullptr; }
};

}  // namespace vrk::visualization
