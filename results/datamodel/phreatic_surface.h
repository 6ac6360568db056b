#pragma once
// TPhreaticSurface: the phreatic level of a 3D step as a triangulated
// surface (points, and triangles as zero-based point indices). The data
// model builds one on first request and frees it when the step changes.
// TPhreaticSurfaceTetra builds it for meshes of 10-node tetrahedra: where
// the pore pressure of the eligible soil changes sign (cut linearly in the
// eight sub-tetrahedra of each element), plus the free water level above
// loaded ground from the water loads on free element sides. Wedge meshes
// have their own variant (TPhreaticSurfaceWedge); the plain surface stays
// empty.
//
// The model must outlive the surface. Points are not shared between
// triangles.

#include <cstdint>
#include <vector>

#include "geometry/box.h"
#include "geometry/point.h"
#include "model/definitions/data_model_types.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"

namespace vrk::results {

class TDataModel;

class TPhreaticSurface {
 public:
  explicit TPhreaticSurface(TDataModel& dataModel) : FDataModel(dataModel) {}
  virtual ~TPhreaticSurface() = default;
  TPhreaticSurface(const TPhreaticSurface&) = delete;
  TPhreaticSurface& operator=(const TPhreaticSurface&) = delete;

  // Builds the surface; appends to what is there.
  virtual void InitializeSurface(const geometry::TBox& geometryBounds);

  const std::vector<geometry::TVrkPointRec>& Coordinates() const { return FCoordinates; }
  int TriangleCount() const { return static_cast<int>(FConnectivities.size()); }
  // (-1, -1, -1) for an index outside 0 .. TriangleCount - 1.
  model::TMshTriangleConnectivity GetConnectivities(int index) const;
  void Clear();

 protected:
  // Appends three new points and the triangle over them.
  void AddTriangle(const geometry::TVrkPointRec& a, const geometry::TVrkPointRec& b, const geometry::TVrkPointRec& c);
  // Appends one point and returns its index; appends a triangle over
  // existing points.
  std::int32_t AppendPoint(const geometry::TVrkPointRec& p);
  void AppendTriangle(std::int32_t a, std::int32_t b, std::int32_t c) { FConnectivities.push_back({a, b, c}); }
  // The pore pressure that defines the level at an element's node: the
  // active pore pressure in fully coupled calculations, else the steady one.
  // Virtual so that tests can give a field directly.
  virtual double NodePressure(model::TSoilElem& element, model::TNode& node) const;
  // The cluster has a material and it is not non-porous.
  static bool HasPorousMaterial(const model::TCluster* cluster);
  // The node's position on the mesh the step was calculated on.
  geometry::TVrkPointRec NodePosition(const model::TNode& node) const;
  // Not filtered, with a porous material, and active or with a user-defined
  // phreatic level.
  bool IsEligible(const model::TSoilElem& element) const;

  TDataModel& FDataModel;

 private:
  std::vector<geometry::TVrkPointRec> FCoordinates;
  std::vector<model::TMshTriangleConnectivity> FConnectivities;
};

class TPhreaticSurfaceTetra final : public TPhreaticSurface {
 public:
  // Computes the snapping tolerance from the eligible elements' pressures.
  explicit TPhreaticSurfaceTetra(TDataModel& dataModel);

  // The pressure surface unless OUTPUT_HIDE_PHREATIC_LEVEL_PP is on, then
  // the water-load surface unless OUTPUT_HIDE_PHREATIC_LEVEL_WL is on; the
  // bounds are not used.
  void InitializeSurface(const geometry::TBox& geometryBounds) override;
  // Pressures smaller than this in size count as 0.
  double SnappingTolerance() const { return FSnappingTolerance; }

  // A corner of a linear sub-tetrahedron: its position and pressure.
  struct TCorner {
    geometry::TVrkPointRec Position;
    double Value = 0;
  };
  // Appends the triangles where the linear field over the four corners is
  // 0 (sorted here); nothing when no corner is negative or none is not.
  void CutSubTetrahedron(TCorner corners[4]);

 private:
  double Snapped(double pressure) const;
  void AddPressureSurface();
  void AddWaterLoadSurface();

  double FSnappingTolerance;
};

}  // namespace vrk::results
