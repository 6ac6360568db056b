#pragma once
// TModelViewHooks: what the mouse modes and menus of one model view ask of
// the opened project, answered from its data model, its curve points and
// the view's own visualization: the hint box's values of the hovered node,
// stress point, soil element or structure; the ruler's displayed range,
// scale, values and unit; the structures that share a node and the
// recording of "Select for curves"; the toggling of curve points by the
// curve-point selector.
//
// The view data is asked for at every call (the getter answers null once
// the view's data is gone; then nothing is answered). The project and the
// selection manager must outlive this object. Main thread only.

#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "model/definitions/contour_type.h"
#include "plot/color_table.h"
#include "reports/report_manager.h"
#include "views/hint_info.h"
#include "views/mousemodes/node_selector_mode.h"
#include "views/mousemodes/ruler_mode.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_data_model.h"

namespace vrk::app {

class TOutputProjectManager;
class TProjectVisibilityStates;

class TModelViewHooks : public views::IRulerTarget, public views::INodeSelectorTarget {
 public:
  // The view whose state the hooks read: a model view, or a structures
  // view for its ruler.
  using TViewDataGetter = std::function<visualization::TVisualizationData*()>;

  // "selection" may be null: then nothing is recorded for curves.
  TModelViewHooks(TOutputProjectManager& project, visualization::TSelectionManager* selection,
                  const plot::TColorManager& colors, TViewDataGetter viewData);

  // ---- hint box ----
  // What the box asks of the project: dimension, kind of call, units,
  // reached strength reduction, the values at the current hit, the
  // state-parameter names and the material of the hit.
  views::THintBoxSource HintSource();
  // The hit the box shows now (its values are read for it).
  void SetCurrentHit(const visualization::THitData& hit) { FHit = hit; }
  // The value of a quantity at the current hit; NaN when it has none (also
  // when the result query fails: nothing raises from a mouse move).
  double HitContourValue(model::TContourType contourType);
  std::optional<views::THintMaterial> HitMaterial(const visualization::THitData& hit);
  // Loads the quantities' result groups for the current step.
  void PrepareResultData(std::span<const model::TContourType> contourTypes);
  // The quantities of the shown report: for the calculated parameter those
  // of the view's state-parameter index.
  std::vector<model::TContourType> DisplayQuantities();
  const model::TStructure* NodeStructure(const model::TNode& node);
  const reports::TReportInformation* DisplayType();
  int StateParameterIndex();

  // ---- picking (views::IHitPickingTarget) ----
  void ProcessHitData(visualization::THitData& hit) override;
  const model::TSoilElem* SoilElemOfSide(const model::T3DElemSide& side) override;
  const model::TStructure* StructureOfSide(const model::T3DElemSide& side) override;

  // ---- interactive ruler (views::IRulerTarget) ----
  // Raises EAppError once the view's data is gone.
  const visualization::TDisplayManager& DisplayManager() override;
  double MainValueAtHit(visualization::THitData& hit) override;
  std::string UnitText() override;
  views::TRulerLabelStyle LabelStyle() override;
  // The screen's hint font, set by the window side.
  void SetLabelFont(std::string name, int size) {
    FLabelFontName = std::move(name);
    FLabelFontSize = size;
  }

  // ---- menus ----
  // The view's situation for its result menu: the project's kind, kind of
  // call, soil models, calculation class, axisymmetry, state and
  // calculated parameters, what the current step holds and the phase.
  reports::TMenuVisibiltyData MenuVisibilityData();
  // At least one soil element is active and not filtered out.
  bool HasSoil();

  // ---- curve points ----
  std::vector<const model::TStructure*> StructuresUsingNode(int nodeNumber);
  void UseNodeInCurves(const model::TNode& node, int structureId, model::TStructureType structureType);
  void UseStressPointInCurves(const model::TStressPoint& point);

  // ---- curve-point selector (views::INodeSelectorTarget) ----
  // A node toggled joins the curve points as a node of each structure
  // using it whose component is one of these (a structure view's kinds),
  // else as a soil node; model views leave it empty.
  std::set<model::TModelComponentType> CurvePointComponents;
  void TogglePoint(const model::TPointVariant& point) override;
  void SelectionChanged() override;
  // Through the view's visibility states; groups of a view without the
  // project's states count as shown and are left alone.
  bool NodeGroupsVisible() override;
  bool StressPointGroupsVisible() override;
  void ShowPointGroups() override;
  void HidePointGroups(bool nodes, bool stressPoints) override;
  // The view redraws its selection layer.
  std::function<void()> OnSelectionChanged;

 private:
  visualization::TVisualizationBase* Visualization();
  // The view's visibility states when they are the project's; else null.
  TProjectVisibilityStates* ViewStates();
  // NaN when the item has no value of the quantity (the query raised).
  double ContourValueAt(const visualization::THitData& hit, model::TContourType contourType);

  TOutputProjectManager& FProject;
  visualization::TSelectionManager* FSelection;
  const plot::TColorManager& FColors;
  TViewDataGetter FViewData;
  visualization::THitData FHit;
  std::string FLabelFontName = "Tahoma";
  int FLabelFontSize = 8;
};

// The situation of a model view of "project" for the report entries of
// its menus: the soil and the project's soil models, every output type,
// the step's quantities. Structure views change the structure and soil
// model types.
reports::TMenuVisibiltyData ProjectMenuVisibilityData(TOutputProjectManager& project);

}  // namespace vrk::app
