#pragma once
// The view data of model views: the soil model of a step with its results,
// drawn by the 3D soil-model builder in 3D projects and by the 2D model
// builder otherwise. A new model view without a wished report starts with
// report 278 ("Connectivity plot"). Registered as view kind 1 ("Model
// view") by RegisterModelViewKind.
//
// The project (IModelViewProject) is borrowed and must outlive the view
// data.

#include <memory>
#include <string>
#include <vector>

#include "visualization/model_3d_results.h"
#include "visualization/visualization_data.h"
#include "visualization/visualization_model_2d.h"

namespace vrk::visualization {

inline constexpr int kModelViewKind = 1;
inline constexpr int kConnectivityPlotReport = 278;

// What a model view needs of its project besides the view data's needs.
class IModelViewProject : public IViewDataProject {
 public:
  virtual IModel2DResults& Model2DResults() = 0;
  virtual IModel3DResults& Model3DResults() = 0;
  // "Calculation results", "Preview", ...
  virtual std::string CallTypeName() const = 0;
  // The phase and step shown; empty when there is none.
  virtual std::string PhaseStepDescription() const = 0;
};

class TVisualizationDataModel : public TVisualizationData {
 public:
  TVisualizationDataModel(IModelViewProject& project, const TDisplayManager* displayManager,
                          const reports::TReportInformation* displayType);
  // An empty model view for reading a stored view: "project" must be a
  // model view project (std::invalid_argument otherwise).
  explicit TVisualizationDataModel(IVisualizationProject* project);

  IModelViewProject& ModelProject() const { return *FModelProject; }
  // "<call type>, <phase and step>, <report>", without the phase and step
  // when there is none.
  std::string GetDescription() const override;
  // Another model-view project (std::invalid_argument otherwise); the view
  // gets a new builder over it.
  void SwitchProjectManager(IVisualizationProject* projectManager) override;

  // ---- visibility editing ----
  // Each runs in one update bracket of the view's visibility states, so a
  // change is announced once; a null argument changes nothing. Views whose
  // states cannot be edited (VisibilityEditor) or whose model lists no soil
  // elements change nothing.
  // Shows or hides every soil element.
  void CompleteSoilSelection(bool visible);
  void DeleteSoilElement(const model::TSoilElem* soilElem);
  // Hides every element of the element's cluster (cluster number), or of
  // its cluster group (cluster ID).
  void DeleteSoilElementCluster(const model::TSoilElem* soilElem);
  void DeleteSoilElementClusterGroup(const model::TSoilElem* soilElem);
  // Hides the element's cluster but the element and its neighbours of the
  // same cluster across its sides.
  void DeleteSoilElementClusterException(const model::TSoilElem* soilElem);
  // Shows exactly the elements holding the node with this ID (none for an
  // ID of no node).
  void DeleteSoilElementExceptNode(std::int32_t nodeID);
  // Shows the neighbour across the side (a side code 4 to 12) of an element
  // of the model.
  void AddAdjacentSoilElement(const model::TSoilElem* soilElem, int side);
  void DeleteStructure(const model::TStructure* structure);
  // Hides every structure of the small group.
  void DeleteStructureGroup(const model::TStructureGroupBase* group);
  // The model's unfiltered soil elements visible in this view, unless
  // "includeInactive" only the active ones of clusters with soil; in
  // model order.
  std::vector<const model::TSoilElem*> GetVisibleSoilElements(bool includeInactive) const;

 protected:
  // For kinds with a display manager of their own; the subclass makes the
  // builder (CreateVisualization) in its constructor.
  TVisualizationDataModel(IModelViewProject& project, const TDisplayManager* displayManager,
                          const reports::TReportInformation* displayType,
                          const TDisplayManagerFactory& createDisplayManager);
  void CreateVisualization() override;
  std::unique_ptr<TVisualizationData> CreateCopy() const override;

 private:
  IModelViewProject* FModelProject;
};

// Registers TVisualizationDataModel as view kind 1 with the view-kind
// registry.
void RegisterModelViewKind();

}  // namespace vrk::visualization
