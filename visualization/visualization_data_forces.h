#pragma once
// The view data of forces views (view kind 8): the free-body force diagram
// of the soil visible in the view. It owns the view's force model
// (TForceData) and rebuilds it whenever the view's visibility states
// announce a change: the stresses and pore pressures are prepared, the
// interfaces are made visible exactly where their soil element is (without
// a further announcement), the 2D or 3D force builder fills the model, and
// the plot builder (TVisualizationForces2D or 3D) draws it anew. A project
// without soil elements keeps the model it has.
//
// The display manager is a forces display manager for the report "Forces
// plot" (forces views show no result quantity of their own); the title
// reads "Force results" and the largest force and stress of the model, the
// description "<call type>, <phase and step>, forces".
//
// The project (IModelViewProject) is borrowed and must outlive the view
// data; a project without a force model (IVisualizationProject::ForceModel)
// gives an empty diagram. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "visualization/force_data.h"
#include "visualization/visualization_data_model.h"

namespace vrk::visualization {

inline constexpr int kForcesViewKind = 8;
inline constexpr int kForcesPlotReport = 395;

class TVisualizationDataForces : public TVisualizationDataModel {
 public:
  // A forces view starts with a display state of its own, whatever view it
  // is opened from.
  explicit TVisualizationDataForces(IModelViewProject& project);
  // An empty forces view for reading a stored view: "project" must be a
  // model view project (std::invalid_argument otherwise).
  explicit TVisualizationDataForces(IVisualizationProject* project);

  TForceData& ForceData() { return *FForceData; }
  const TForceData& ForceData() const { return *FForceData; }
  // How often the force model was built (the first build included).
  int ForceModelBuilds() const { return FForceModelBuilds; }
  // Told after every build of the force model. The model's sides and
  // forces are made anew by a build: whoever shows rows of the old ones
  // (the view's forces table) replaces them here.
  std::function<void()> OnForceModelBuilt;

  // "<call type>, <phase and step>, forces", without the phase and step
  // when there is none.
  std::string GetDescription() const override;
  // "Force results", "Maximum force is <kind> <value> <unit>", "Maximum
  // stress is <kind> <value> <unit> at node <ID>", and an empty line.
  TTitleTextArray DetermineTitleText() override;
  // The legend measures forces.
  std::string GetUnitText() const override;
  void VisibleSelectionChanged() override;
  void SwitchProjectManager(IVisualizationProject* projectManager) override;
  // A stored view's states are read without announcement: the force model
  // follows them here.
  void LoadFromXML(const pugi::xml_node& root) override;
  std::unique_ptr<TVisualizationDataBase> Clone() const override;

 protected:
  void CreateVisualization() override;
  // The results of the step may have changed (a step change, new units).
  void DoReInitialize() override { RebuildForceModel(); }
  std::unique_ptr<TVisualizationData> CreateCopy() const override;

 private:
  void RebuildForceModel();

  std::unique_ptr<TForceData> FForceData = std::make_unique<TForceData>();
  int FForceModelBuilds = 0;
};

// Registers TVisualizationDataForces as view kind 8 with the view-kind
// registry.
void RegisterForcesViewKind();

}  // namespace vrk::visualization
