#pragma once
// The view data of model views: the soil model of a step with its results,
// drawn by the 3D soil-model builder in 3D projects and by the 2D model
// builder otherwise. A new model view without a wished report starts with
// report 278 ("Connectivity plot"). Registered as view kind 1 ("Model
// view") by RegisterModelViewKind.
//
// The project (IModelViewProject) is borrowed and must outlive the view
// data.

#include <cstdint>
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

// How a filter of a view treats what it finds (the filter dialog's
// choices): whether the dialog asks if all of an item must meet the
// criterion, where the filter starts and what it does with what meets it.
enum class TFilterWholeOrOne : std::uint8_t { fwoWhole, fwoNoQuestion };
enum class TFilterStartPos : std::uint8_t { fspKeepOldResults, fspNewSelection };
enum class TFilterEnableDisable : std::uint8_t { fedEnable, fedDisable, fedBoth };

// One result filter a model view offers: what it tests (the filter
// function) and what the filter dialog shows of it. A coordinates filter
// tests positions against the model's bounds, a value filter values of
// the displayed quantity.
struct TModelViewFilter {
  enum class TFunction : std::uint8_t {
    ElementCoordinates,
    ElementValues,
    ElementNodeRange,
    NodeCoordinates,
    NodeValues,
    StressPointCoordinates,
    StressPointValues,
    StressPointVectorRange
  };
  TFunction Function = TFunction::ElementCoordinates;
  TFilterWholeOrOne WholeOrOne = TFilterWholeOrOne::fwoWhole;
  // Coordinates filters: the model's bounds (its smallest and largest
  // coordinates) and dimension.
  geometry::TVrkPointRec BoundsLow;
  geometry::TVrkPointRec BoundsHigh;
  bool Is3D = false;
  // Value filters: the displayed quantity's title.
  std::string FilterTypeText;
  // The range shown to the user: the length unit for coordinates; the
  // smallest and largest displayed value with their unit for values.
  std::string MinText;
  std::string MaxText;

  bool IsCoordinates() const {
    return Function == TFunction::ElementCoordinates || Function == TFunction::NodeCoordinates ||
           Function == TFunction::StressPointCoordinates;
  }
};

// The filter as the user set it up: where it starts, what it does, and its
// verdict on one item (true: the item is shown, or passes). The verdicts
// already hold what the filter does with an item that meets its criterion.
class IModelFilterCriterion {
 public:
  virtual ~IModelFilterCriterion() = default;
  virtual TFilterStartPos StartPos() const = 0;
  virtual TFilterEnableDisable EnableDisable() const = 0;
  virtual bool FilterCoordinate(const geometry::TVrkPointRec& point) const = 0;
  virtual bool FilterCoordinates(const geometry::TBox& bounds) const = 0;
  virtual bool FilterValue(double value) const = 0;
  virtual bool FilterValues(double minValue, double maxValue) const = 0;
};

class TVisualizationDataModel : public TVisualizationData {
 public:
  TVisualizationDataModel(IModelViewProject& project, const TDisplayManager* displayManager,
                          const reports::TReportInformation* displayType);
  // An empty model view for reading a stored view: "project" must be a
  // model view project (std::invalid_argument otherwise).
  explicit TVisualizationDataModel(IVisualizationProject* project);

  IModelViewProject& ModelProject() const { return *FModelProject; }
  // "<call type>, <phase and step>, <title>" (the display manager's
  // title), without the phase and step when there is none.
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

  // ---- result filters ----
  // The filters of the displayed report and plot type, in the order the
  // filter dialog shows them: none for the connectivity plot and plastic
  // points; a mesh-quality quantity filters elements, a principal
  // direction stress points; otherwise the plot type decides (elements
  // for contours and shadings, nodes for node arrows and labels, stress
  // points for their plots).
  std::vector<TModelViewFilter> GetFilters() const;
  // Applies one of them as "criterion" says, in one update bracket: soil
  // elements are shown or hidden, nodes and stress points pass the view's
  // filter states or not. With a new selection every item of the kind is
  // first reset (shown, or hidden for a filter that enables); then only
  // the items in the state the filter works on are judged. Views whose
  // states cannot be edited change nothing.
  void ApplyFilter(const TModelViewFilter& filter, const IModelFilterCriterion& criterion);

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
