#pragma once
// Drawing of what acts on the model in the loaded step: point loads with
// their moments, line loads, distributed loads, water loads, prescribed
// displacements and the reaction forces of prescribed displacements, as
// arrows (and arcs for moments) into the context's plot data, layerMain.
// Load arrows end at the node, prescribed displacements start there. Arrow
// lengths are normalised by the model's extents of each magnitude kind,
// reaction forces and water loads are scaled but not normalised.

#include "geometry/point.h"
#include "model/phases/gen_info.h"
#include "visualization/structure_draw_context.h"

namespace vrk::visualization {

class TLoadDrawing {
 public:
  explicit TLoadDrawing(const TStructureDrawContext& context) : FContext(context) {}

  // The drawn size of a magnitude of that kind (see GetScaledMagnitude of
  // load_magnitude.h).
  double GetScaledMagnitude(double value, model::TMagnitudeType magnitudeType, model::TScaleGroup group) const;
  // The unit vector of "vector" times the scaled magnitude of its length.
  geometry::TVrkPointRec ScaleLoadVector(const geometry::TVrkPointRec& vector, model::TMagnitudeType magnitudeType,
                                         model::TScaleGroup group) const;

  // All kinds in drawing order.
  void DrawAll();
  void DrawPointLoads();
  void DrawLineLoads();
  void DrawDistributedLoads();
  void DrawPrescribedDisplacements();
  void DrawReactionForces();
  void DrawWaterLoads();

  void DrawPointLoad(const model::TStructure& structure);
  void DrawLineLoad(const model::TStructure& structure);
  void DrawDistributedLoad(const model::TStructure& structure);
  void DrawPrescribedDisplacement(const model::TStructure& structure);
  void DrawReactionForce(const model::TStructure& structure);
  void DrawWaterLoad(const model::TStructure& structure);
  // A moment arc about "thirdAxis"; nothing for |value| <= 1e-12.
  void AddMomentArc(plot::TColorValue color, const geometry::TVrkPointRec& p, const geometry::TVrkPointRec& firstAxis,
                    const geometry::TVrkPointRec& secondAxis, const geometry::TVrkPointRec& thirdAxis, double value,
                    model::TMagnitudeType magnitudeType);

 private:
  geometry::TVrkPointRec NodePosition(const model::TStructure& structure, int index) const;
  geometry::TVrkPointRec SummedVector(const model::TStructure& structure, int index, model::TContourType first,
                                      model::TContourType second) const;

  const TStructureDrawContext& FContext;
};

}  // namespace vrk::visualization
