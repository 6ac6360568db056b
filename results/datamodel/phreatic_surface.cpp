/*
 * Builds the water surface of a 3D step as a list of points and a list of triangles that index
 * into it. The base class holds both lists and the rules for pressure, position and eligible
 * elements; the tetrahedral class fixes a snapping tolerance on construction and fills the lists
 * when the surface is initialized. One part cuts sub-tetrahedra where the pore pressure is zero,
 * after a threaded pass has picked the elements; the other lifts the faces of water loads to their
 * head. Both append to the same lists, which is done on one thread.
 */
#include "results/datamodel/phreatic_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "materials/base/material_queries.h"
#include "model/mesh/cluster.h"
#include "model/mesh/shape_data.h"
#include "model/structures/structure.h"
#include "objectmodel/hidden_toggles.h"
#include "results/datamodel/data_model.h"
#include "runtime/task_controller.h"

namespace vrk::results {

using geometry::TVrkPointRec;

// ---- TPhreaticSurface ----

void TPhreaticSurface::InitializeSurface(const geometry::TBox&) {}

// An index out of range gives a triangle of -1s, which a caller must check for before looking up
// points.
model::TMshTriangleConnectivity TPhreaticSurface::GetConnectivities(int index) const {
  if (index < 0 || index >= TriangleCount()) return {-1, -1, -1};
  return FConnectivities[static_cast<std::size_t>(index)];
}

// The triangles hold indices into the points, so both lists are emptied together.
void TPhreaticSurface::Clear() {
  FCoordinates.clear();
  FConnectivities.clear();
}

// Gives each triangle three points of its own, even where neighbours meet: 0, 1, 2 for the first
// on an empty surface, then 3, 4, 5. Counting back from the end stays right when AppendPoint has
// added points in between.
void TPhreaticSurface::AddTriangle(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& c) {
  FCoordinates.push_back(a);
  FCoordinates.push_back(b);
  FCoordinates.push_back(c);
  const auto count = static_cast<std::int32_t>(FCoordinates.size());
  FConnectivities.push_back({count - 3, count - 2, count - 1});
}

// Adds a point without a triangle; the returned index, 0 for the first, lets several triangles
// share it.
std::int32_t TPhreaticSurface::AppendPoint(const TVrkPointRec& p) {
  FCoordinates.push_back(p);
  return static_cast<std::int32_t>(FCoordinates.size()) - 1;
}

// Tolerance, selection and cut all read the pressure here, so they agree on quantity and
// smoothing.
double TPhreaticSurface::NodePressure(model::TSoilElem& element, model::TNode& node) const {
  const model::TContourType quantity =
      FDataModel.CalcInfo().IsFullyCoupled() ? model::ctPActive : model::ctPSteadyWithSuction;
  return FDataModel.GetSoilNodeContourTypeData(quantity, &element, &node, 0, 0.0, true);
}

TVrkPointRec TPhreaticSurface::NodePosition(const model::TNode& node) const {
  return FDataModel.CalcInfo().UpdatedMesh ? node.UpdatedCoord() : node.Coord();
}

// A missing cluster or material counts as not porous, but a material without properties counts as
// porous.
bool TPhreaticSurface::HasPorousMaterial(const model::TCluster* cluster) {
  if (cluster == nullptr || cluster->Material() == nullptr) return false;
  const materials::TMaterialProperties* properties = cluster->MaterialProperties();
  return properties == nullptr || !properties->IsMaterialNonporous;
}

// The porosity test must come first, as it rules out a null cluster before the cluster is used. An
// inactive element still takes part when its cluster has a user-defined phreatic level.
bool TPhreaticSurface::IsEligible(const model::TSoilElem& element) const {
  return !element.IsFiltered() && HasPorousMaterial(element.Cluster()) &&
         (element.IsActive() || element.Cluster()->PhreaticSurfaceType() == model::psUserDefinedPhreaticLevel);
}

// ---- TPhreaticSurfaceTetra ----

TPhreaticSurfaceTetra::TPhreaticSurfaceTetra(TDataModel& dataModel) : TPhreaticSurface(dataModel) {
  double minimum = 1e100, maximum = -1e100;
  for (model::TSoilElem* element : FDataModel.SoilElementList()) {
    if (element == nullptr || !IsEligible(*element)) continue;
    for (model::TNode* node : element->Nodes()) {
      const double pressure = NodePressure(*element, *node);
      minimum = std::min(minimum, pressure);
      maximum = std::max(maximum, pressure);
    }
  }
  // Scales with the pressure range: from -300 to 200 it is 500 * 1e-7 = 5e-5. Without any eligible
  // element the result is negative, and Snapped then changes nothing.
  FSnappingTolerance = (maximum - minimum) * 1e-7;
}

// Makes a pressure that is nearly zero exactly zero, so the cut passes through the corner and not
// just beside it. With a tolerance of 5e-5, 3e-5 becomes 0 while 5e-5 stays.
double TPhreaticSurfaceTetra::Snapped(double pressure) const {
  return std::abs(pressure) < FSnappingTolerance ? 0.0 : pressure;
}

void TPhreaticSurfaceTetra::InitializeSurface(const geometry::TBox&) {
  // Both parts append without clearing, so filling a surface again needs Clear first.
  if (!objectmodel::HiddenSettingEnabled("OUTPUT_HIDE_PHREATIC_LEVEL_PP")) AddPressureSurface();
  if (!objectmodel::HiddenSettingEnabled("OUTPUT_HIDE_PHREATIC_LEVEL_WL")) AddWaterLoadSurface();
}

void TPhreaticSurfaceTetra::AddPressureSurface() {
  model::TSoilElemList& elements = FDataModel.SoilElementList();
  // Elements the level does not cross are dropped in parallel first, so
  // the cut visits only the few it does cross.
  std::vector<std::uint8_t> skip(static_cast<std::size_t>(elements.Count()), 1);
  // Each element has a byte of its own, so the threads write without a lock. Entries start at 1,
  // which leaves null and ineligible elements skipped.
  runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress(
      "Phreatic surface",
      [&](int first, int last) {
        for (int i = first; i <= last; ++i) {
          model::TSoilElem* element = elements.Items(i);
          if (element == nullptr || !IsEligible(*element)) continue;
          double minimum = 1e100, maximum = -1e100;
          for (model::TNode* node : element->Nodes()) {
            const double pressure = Snapped(NodePressure(*element, *node));
            minimum = std::min(minimum, pressure);
            maximum = std::max(maximum, pressure);
          }
          // Keeps an element when zero lies within its range, ends included: -4 to 0 passes, 1 to
          // 7 does not.
          if (!(minimum > 0 || maximum < 0)) skip[static_cast<std::size_t>(i)] = 0;
        }
      },
      elements.Count(), 1);

  // Runs on one thread because the cuts append to shared lists; the triangles thus follow the
  // element order.
  for (int i = 0; i < elements.Count(); ++i) {
    if (skip[static_cast<std::size_t>(i)] != 0) continue;
    model::TSoilElem& element = *elements.Items(i);
    for (int s = model::TetraSubElementLow(); s <= model::TetraSubElementHigh(); ++s) {
      TCorner corners[4];
      for (int k = 0; k < 4; ++k) {
        model::TNode& node = *element.Nodes()[static_cast<std::size_t>(model::GetTetraSubElementNode(s, k))];
        // Snapped as in the selection above, so both passes see the same signs.
        corners[k] = {NodePosition(node), Snapped(NodePressure(element, node))};
      }
      CutSubTetrahedron(corners);
    }
  }
}

// Sorts the corners by pressure, in the caller's array, and then cuts by how many lie below zero:
// one or three give a triangle, two a quadrilateral.
void TPhreaticSurfaceTetra::CutSubTetrahedron(TCorner corners[4]) {
  // Selection: the smallest first, the last of equal smallest ones.
  for (int position = 0; position < 2; ++position) {
    int smallest = position;
    for (int k = position + 1; k < 4; ++k)
      if (corners[k].Value <= corners[smallest].Value && corners[k].Value < corners[position].Value) smallest = k;
    if (smallest != position) std::swap(corners[position], corners[smallest]);
  }
  if (corners[3].Value < corners[2].Value) std::swap(corners[2], corners[3]);

  // In the calls below, a is under zero and b at or above it, so t is above 0 and at most 1: -2
  // and 6 give 2 / 8 = 0.25.
  const auto edge = [&corners](int a, int b) {
    const double va = corners[a].Value, vb = corners[b].Value;
    if (va == vb) return corners[a].Position;
    const double t = (0 - va) / (vb - va);
    return (1 - t) * corners[a].Position + t * corners[b].Position;
  };
  const double p0 = corners[0].Value, p1 = corners[1].Value, p2 = corners[2].Value, p3 = corners[3].Value;
  // Zero counts as above, so a face on the level belongs to the tetrahedron below zero: pressures
  // -5, 0, 0, 0 add the face, 0, 0, 0, 5 do not. Neighbours on either side of it thus do not both
  // add it.
  if (p0 >= 0 || p3 < 0) return;
  if (p1 >= 0) {
    AddTriangle(edge(0, 1), edge(0, 2), edge(0, 3));
  } else if (p2 >= 0) {
    // The cut runs through edges 0-2, 0-3, 1-3 and 1-2 in that order, and is split along the
    // diagonal from 0-3 to 1-2.
    AddTriangle(edge(0, 2), edge(0, 3), edge(1, 2));
    AddTriangle(edge(0, 3), edge(1, 2), edge(1, 3));
  } else {
    AddTriangle(edge(0, 3), edge(1, 3), edge(2, 3));
  }
}

void TPhreaticSurfaceTetra::AddWaterLoadSurface() {
  TResultData& store = FDataModel.ResultData();
  for (model::TSoilElem* element : FDataModel.SoilElementList()) {
    if (element == nullptr || !element->IsActive()) continue;
    for (int side = model::esSoil_TSide_1; side <= model::esSoil_TSide_4; ++side) {
      const model::TSoilElem* neighbour = element->GetAdjacentElement(static_cast<model::TModelComponentType>(side));
      // Only sides without an active element behind them are looked at, so a load between two
      // active elements adds nothing.
      if (neighbour != nullptr && neighbour->IsActive()) continue;
      model::TStructure* load = FDataModel.SoilStructureLink().GetLinkedWaterLoad(element, side);
      if (load == nullptr || !load->Enabled() || load->ShapeData() == nullptr) continue;
      const model::TShapeData& shape = *load->ShapeData();
      for (int face = 0; face < shape.NrFaces(); ++face) {
        model::TNode* nodes[3];
        // One dry corner drops the whole face, unlike the 2D line, where a pair with one wet end
        // is drawn.
        bool dry = false;
        for (int k = 0; k < 3; ++k) {
          nodes[k] = load->Nodes()[static_cast<std::size_t>(shape.GetFaceNode(face, k))];
          const double pressure = store.GetScalarData(model::ctPWater, load, nodes[k], stNoSmoothing);
          // Also NaN: no pressure known is no water above the face.
          if (!(std::abs(pressure) > 1e-5)) dry = true;
        }
        if (dry) continue;
        TVrkPointRec points[3];
        for (int k = 0; k < 3; ++k) {
          points[k] = NodePosition(*nodes[k]);
          // The head replaces the height: a corner at Z 1 with head 4 moves up to Z 4.
          points[k].Z = store.GetScalarData(model::ctGWHead, load, nodes[k], stNoSmoothing);
        }
        // Taken from the face itself; the lifted points follow the water level and no longer show
        // how the face is turned.
        const TVrkPointRec normal =
            TVrkPointRec::TriNormal(NodePosition(*nodes[0]), NodePosition(*nodes[1]), NodePosition(*nodes[2]));
        // Keeps faces whose node order gives a downward normal; vertical faces, with Z 0, drop out
        // too.
        if (normal.Z > -1e-5) continue;
        AddTriangle(points[0], points[1], points[2]);
      }
    }
  }
}

}  // namespace vrk::results
