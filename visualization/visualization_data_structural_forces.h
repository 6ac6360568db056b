#pragma once
// The view data of structural-forces views: the forces and moments of a
// structure made of volume elements, integrated along the view's centre
// lines. TVisualizationDataStructuralForces3D (view kind 45) shows volume
// piles of a 3D project, TVisualizationDataStructuralForces2D (kind 43)
// volume plates of a 2D project. The view shows one force component (a
// contour type), held by its display manager; the title, unit and
// description name it.
//
// The centre lines are the view's own structural-forces lines (its
// CenterLineVisualizationData, filled by the "add" command of the
// project's centre lines and by the import of cylinder definitions). Every re-initialisation (a step change, a line
// added) hands the component shown to the lines' segments.
//
// The project (IModelViewProject) is borrowed and must outlive the view
// data. Main thread only.

#include <memory>
#include <string>

#include "results/centerlines/structural_forces.h"
#include "visualization/display_manager_structural_forces.h"
#include "visualization/visualization_data_model.h"

namespace vrk::visualization {

inline constexpr int kStructuralForces2DViewKind = 43;
inline constexpr int kStructuralForces3DViewKind = 45;

class TVisualizationDataStructuralForces : public TVisualizationDataModel {
 public:
  model::TContourType GetContourType() const { return ForcesDisplayManager().GetContourType(); }
  // Sets the display manager's component (its listeners follow).
  void SetContourType(model::TContourType value) { ForcesDisplayManager().SetContourType(value); }
  // "Structural forces in volume piles" / "... plates".
  virtual std::string GetStructureKindText() const = 0;
  results::TStructuralForcesCenterLinesList& GetCenterLines() const {
    return CenterLineVisualizationData().StructuralForcesCenterLines();
  }
  TDisplayManagerStructuralForcesBase& ForcesDisplayManager() const;

  // The description of the component's plot report and its caption.
  std::string GetContourTitle() const;
  // The base's lines with the first one the contour title, scale and step.
  TTitleTextArray DetermineTitleText() override;
  // The point-force unit for Q23, Q13 and the 2D normal force, else the
  // component's unit.
  std::string GetUnitText() const override;
  // "<call type>, <kind>[, <phase and step>], <contour title>".
  std::string GetDescription() const override;
  // The base's node, then "ForceType" below its "DisplayManager".
  void SaveToXML(pugi::xml_node root) const override;
  void LoadFromXML(const pugi::xml_node& root) override;

 protected:
  TVisualizationDataStructuralForces(IModelViewProject& project, const TDisplayManagerFactory& createDisplayManager);
  void DoReInitialize() override;
  // Clones of this view's centre lines join the copy's list.
  void CopyCenterLinesTo(TVisualizationDataStructuralForces& copy) const;
};

class TVisualizationDataStructuralForces3D final : public TVisualizationDataStructuralForces {
 public:
  explicit TVisualizationDataStructuralForces3D(IModelViewProject& project);
  // An empty view for reading a stored view: "project" must be a model
  // view project (std::invalid_argument otherwise).
  explicit TVisualizationDataStructuralForces3D(IVisualizationProject* project);
  std::string GetStructureKindText() const override;

 protected:
  void CreateVisualization() override;
  std::unique_ptr<TVisualizationData> CreateCopy() const override;
};

class TVisualizationDataStructuralForces2D final : public TVisualizationDataStructuralForces {
 public:
  explicit TVisualizationDataStructuralForces2D(IModelViewProject& project);
  explicit TVisualizationDataStructuralForces2D(IVisualizationProject* project);
  std::string GetStructureKindText() const override;

 protected:
  void CreateVisualization() override;
  std::unique_ptr<TVisualizationData> CreateCopy() const override;
};

// Registers the 2D view data as view kind 43 and the 3D one as kind 45.
void RegisterStructuralForcesViewKinds();

}  // namespace vrk::visualization
