#pragma once
// TPhreaticSurfaceWedge: the phreatic surface of 3D meshes of layered
// 15-node wedges (vertical axis Y). It collects triangles from three
// sources: cuts of the element volumes where the pore pressure is zero
// (each wedge cut as eight linear sub-wedges), element top faces across
// which the pressure changes sign, and the free water above water loads
// that lie on element top faces. Equal points are merged through a point
// hash over the model's bounds, and the cut polygons are ordered in the XZ
// projection before they are fanned into triangles.
//
// The model must outlive the surface. Elements that are not wedges are
// skipped.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/static_hash.h"
#include "results/datamodel/phreatic_surface.h"

namespace vrk::model {
class TSoilElem3DWedge;
class TStructure;
}  // namespace vrk::model

namespace vrk::results {

class TPhreaticSurfaceWedge : public TPhreaticSurface {
 public:
  explicit TPhreaticSurfaceWedge(TDataModel& dataModel) : TPhreaticSurface(dataModel) {}

  // Clears the surface and builds it anew; the point hash spans the bounds.
  void InitializeSurface(const geometry::TBox& geometryBounds) override;

  // Appends the triangles of a polygon of point indices (three or more):
  // three in list order; more ordered around a pivot in the XZ projection
  // and fanned from the first. No pivot (all candidates collinear with
  // other points): nothing. Public for tests.
  void AddPolygon(std::vector<std::int32_t> list);
  // Adds a point through the hash (an identical point already added is
  // reused) and returns its index. Needs a hash: during InitializeSurface,
  // or after StartPointHash.
  std::int32_t AddHashedPoint(const geometry::TVrkPointRec& p);
  void StartPointHash(const geometry::TBox& bounds);

 protected:
  // The free-water height above a water-load node: its groundwater head
  // minus its height. Virtual so that tests can give heads directly.
  virtual double WaterLoadHead(model::TStructure& load, model::TNode& node) const;

 private:
  // Whether the element is cut, its pressures per cut node number 1 to 18.
  void CutVolume(model::TSoilElem3DWedge& element);
  void AddWaterLoadFaces(model::TSoilElem3DWedge& element, model::TStructure& load);
  void AddTopFacePieces(model::TSoilElem3DWedge& element, model::TSoilElem3DWedge& above);
  // The first water load of the model that lies on the element's top face.
  model::TStructure* WaterLoadOnTopFace(const model::TSoilElem3DWedge& element) const;

  std::unique_ptr<geometry::TVrkPointHash> FStaticHash;
};

}  // namespace vrk::results
