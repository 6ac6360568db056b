#pragma once
// The plot builders of forces views: the free-body force model of the view
// (TForceData, filled by the force builders from the soil visible in the
// view) drawn over the model plot. TVisualizationForces2D draws on the 2D
// model plot, TVisualizationForces3D on the 3D one.
//
// What is drawn follows the force group of geometry flags (45 to 60) of
// the view's flag manager:
//   52 forces as loads: stress diagrams along the boundary (water 49,
//      normal 50, shear 51, total 58 in 2D) and, in 2D, the line loads (46)
//      and prescribed displacements (47) as arrows;
//   54 forces as equivalent forces: one resultant per straight boundary
//      part (water 56 and soil 57 in 2D, 49 and always in 3D) and, in 2D,
//      per load group (59, 60);
//   53 nodal arrows of the soil and (49) water forces;
//   55 the totals at the centre of gravity;
//   53 or 54 in 2D: gravity (45), point loads (46), structure and anchor
//      forces (48).
// Stress diagrams are scaled by the group sgForcesLoad, force arrows by
// sgForcesForce and prescribed displacements by sgPrescDispl; the automatic
// factors follow the largest force and stress of the model on every build,
// so that the largest force arrow is about 0.075 (2D) or 0.1 (3D) times the
// mesh diagonal long. A force shorter than 1e-5 counts as zero where a step
// skips zero forces; 2D resultants outside the model's geometry bounds are
// not drawn. The model's own load symbols are not drawn in a forces view.
//
// In 3D the shear display (flag 51) draws at each side node the shear
// traction tau_s S + tau_t T in the plane of the side's straight part,
// scaled like the normal-stress surface.
//
// The force data belongs to the view data and must outlive the builder;
// the view data rebuilds it before the plot is rebuilt.

#include "visualization/force_data.h"
#include "visualization/visualization_model_2d.h"
#include "visualization/visualization_model_3d.h"

namespace vrk::visualization {

// Colour slots of the force diagrams.
inline constexpr int kSlotWaterLoad = 61;
inline constexpr int kSlotPrescribedDisplacements = 99;
inline constexpr int kSlotWaterLoadLines = 111;
inline constexpr int kSlotWaterLoadBg = 112;
inline constexpr int kSlotSoilStressLines = 113;
inline constexpr int kSlotSoilStressBg = 114;
inline constexpr int kSlotStructureForces = 115;
inline constexpr int kSlotForcesGravity = 116;
inline constexpr int kSlotForcesPointLoad = 130;
inline constexpr int kSlotForcesLineLoad = 131;
// Fixed colours of the 3D force diagrams: red and black.
inline constexpr plot::TColorValue kForces3DRed = 255;
inline constexpr plot::TColorValue kForces3DBlack = 0;

class TVisualizationForces2D : public TVisualizationModel2D {
 public:
  TVisualizationForces2D(TDisplayManager& displayManager, IVisualizationProject& project,
                         const IEntityVisibility* visibility, IModel2DResults& results, const TForceData& forceData);
  // The force diagrams, then the model without a result contour.
  void BuildPlotData() override;
  void DrawLoads() override {}
  // A forces view shows no result quantity of its own: its legend range is
  // its forces, from none to the largest.
  void CalcMinMax() override;

  // The value kinds of a side node: 0 zero, 1 water pressure, 2 normal
  // stress, 3 shear stress, 4 water pressure plus normal stress.
  static double NodeValue(const TSFForces& forces, int kind);

  // The batched records of the last build's stress diagrams.
  plot::TPlotRecTris* ForcesResultTris() const { return FForcesResultTris; }
  plot::TPlotRecLinePieces* ForcesResultLines() const { return FForcesResultLines; }

 private:
  bool Flag(int flag) const;
  void UpdateForceScaleFactors();
  TVrkPointRec NodePosition(const model::TNode& node, bool withOffset);
  // The direction in which a side's diagram is drawn at a node, or at a
  // parameter between two nodes.
  TVrkPointRec DiagramDirection(const TSFSide& side, int index) const;
  TVrkPointRec DiagramDirectionAt(const TSFSide& side, int index, double t) const;
  void DrawDistribution(int kind);
  void DrawDistributionQuad(const TSFSide& side, int i, int kind, double scale);
  void DrawDistributionTriangles(const TSFSide& side, int i, int kind, double scale);
  void DrawTotalStressDistribution();
  void DrawTotalStressSegment(const TSFSide& side, int i, double ta, double tb, double scale);
  void DrawLoadArrows(model::TStructureType type, model::TContourType quantity, int slot, model::TScaleGroup group);
  void DrawForceArrow(const TVrkPointRec& force, const TVrkPointRec& at, bool endingThere, int slot);
  void DrawEquivalentForces();
  void DrawStructureArrows();
  void DrawNodalForces(bool water);
  void DrawGravityForce();

  const TForceData& FForceData;
  plot::TPlotRecTris* FForcesResultTris = nullptr;
  plot::TPlotRecLinePieces* FForcesResultLines = nullptr;
};

class TVisualizationForces3D : public TVisualizationModel3D {
 public:
  TVisualizationForces3D(TDisplayManager& displayManager, IVisualizationProject& project,
                         const IEntityVisibility* visibility, IModel3DResults& results, const TForceData& forceData);
  void BuildPlotData() override;
  void CalcMinMax() override;

 private:
  bool Flag(int flag) const;
  void UpdateForceScaleFactors();
  TVrkPointRec NodePosition(const model::TNode& node);
  void DrawStressSurface(bool water, plot::TColorValue color);
  void DrawShearTractions();
  void DrawArrow(const TVrkPointRec& force, const TVrkPointRec& at, plot::TColorValue color, plot::TPlotRecLayer layer);

  const TForceData& FForceData;
};

}  // namespace vrk::visualization
