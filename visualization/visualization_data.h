#pragma once
// The content of one plot view: its builder (TVisualizationBase), display
// state, camera, plot data, the visibility of the model's entities in this
// view and the view's own annotations. It reads and writes the view as the
// view node of the stored-views file and makes copies of itself for stored
// views and animations.
//
// The view node holds, in this order, "DisplayManager", "PlotWorld",
// "VisibilityManager", "PlotAnnotations" and "CenterLines" (the view's
// structural-force centre lines, TCenterLineVisualizationData). Reading
// looks for each element below the node and leaves the part
// whose element is missing as it was made; a "DisplayManager" that names a
// report the catalogue does not have raises EDisplayManagerError.
//
// Besides the scene and the camera the view data owns what draws the view:
// the renderer (a 3D or 2D OpenGL renderer over the view's plot data and
// camera), the output settings, and the title, legend and ruler drawers.
// A change of the legend range (the display manager's OnMinMaxChanged)
// refreshes the legend parameters, the title and the model extents; a
// change of the view's visibility states rebuilds the plot; a centre line
// added to the view re-initialises it. A new view starts with the
// program-wide display switches (TGlobalSettings) applied to its
// visibility states, which also tell the view's builder what is hidden
// when they can (IEntityVisibility), else the project does.
//
// The opened project (IViewDataProject) is borrowed and must outlive the
// view data. Main thread only.

#include <functional>
#include <memory>

#include "plot/legend_drawer.h"
#include "plot/opengl_support.h"
#include "plot/plot_annotation_persistence.h"
#include "plot/plot_annotations.h"
#include "plot/plot_data.h"
#include "plot/plot_frame.h"
#include "plot/plot_world.h"
#include "plot/renderer.h"
#include "plot/ruler_drawer.h"
#include "plot/title_drawer.h"
#include "plot/visibility_manager.h"
#include "reports/flag_manager.h"
#include "reports/report_information.h"
#include "visualization/center_line_visualization_data.h"
#include "visualization/display_manager.h"
#include "visualization/view_title.h"
#include "visualization/visualization_base.h"
#include "visualization/visualization_data_base.h"
#include "visualization/visualization_sources.h"

namespace vrk::plot::opengl {
class IMPMResults;
}

namespace vrk::visualization {

// A step change of the project: step and phase.
using TViewStepChanged = runtime::TMethod<int, int>;

// What a plot view's data needs of its opened project besides what the
// builders read.
class IViewDataProject : public IVisualizationProject {
 public:
  virtual const reports::TReportInformationList& ReportCatalogue() const = 0;
  // The display state a new view of the project starts from.
  virtual TDisplayManProjectData DisplayProjectData() const = 0;
  virtual std::unique_ptr<reports::TFlagManager> CreateFlagManager() = 0;
  // The visibility states of a new view over the project's entity model.
  virtual std::unique_ptr<plot::IVisibilityStates> CreateVisibilityStates() = 0;
  // The nodes annotations refer to.
  virtual const plot::IAnnotationNodeList& AnnotationNodes() const = 0;
  // What the view's builder asks of entity visibility (null: all visible).
  virtual const IEntityVisibility* EntityVisibility() const { return nullptr; }
  // The render settings all views of the project share; null gives each
  // view's renderer settings of its own.
  virtual plot::TOpenGLRenderSettings* RenderSettings() { return nullptr; }
  // What the frame of a printed or exported picture names.
  virtual plot::TPlotFrameData PlotFrameData() const { return {}; }
  // The project's description printed in the frame.
  virtual std::string ProjectDescription() const { return {}; }
  // The unit of a quantity (of the state or calculated parameter "index"
  // for those two kinds); empty when it has none.
  virtual std::string UnitText(model::TContourType contourType, std::int32_t index) const { return {}; }
  // The presentation symbol of a unit type ("kN", "kN/m2"); empty when the
  // project has none.
  virtual std::string UnitTypeText(model::TUnitType unitType) const { return {}; }
  // The step time of the current step; empty for none.
  virtual std::string FormattedStepTime() const { return {}; }
  virtual std::int32_t CurrentStepNumber() const { return 0; }
  // The size of the smallest element of the mesh.
  virtual double SmallestElement() const { return 0; }
  // The project's step changes (after and before); null when the project
  // announces none.
  virtual runtime::TMulticastEvent<TViewStepChanged>* OnStepChanged() { return nullptr; }
  virtual runtime::TMulticastEvent<TViewStepChanged>* OnBeforeStepChange() { return nullptr; }
  // Points the visibility states of a view that moves to this project at
  // the project's entity model, keeping their states.
  virtual void AdoptVisibilityStates(plot::IVisibilityStates& states) {}
  // What the structural-force centre lines of its views are made under
  // and compute over; null for a project that keeps no centre lines.
  virtual objectmodel::TVrkObjectManager* CenterLinesObjectManager() { return nullptr; }
  virtual results::IStructuralForcesProject* StructuralForcesProject() { return nullptr; }
  // The material points of the current step (material-point projects);
  // null when there are none.
  virtual plot::opengl::IMPMResults* MPMResults() { return nullptr; }
};

class TVisualizationData : public TVisualizationDataBase {
 public:
  // Raised after a centre line was added to the view: the view and the
  // line.
  using TCenterLineAddedEvent = runtime::TMethod<TVisualizationData*, results::TStructuralForcesCenterLine*>;

  // "displayManager" is the display state of another view that the new
  // view takes over (null for none); "displayType" the wished report (null
  // for the kind's default). Subclasses call CreateVisualization in their
  // own constructors, once this object is complete.
  TVisualizationData(IViewDataProject& project, const TDisplayManager* displayManager,
                     const reports::TReportInformation* displayType);
  // Makes the display state of a kind with a display manager of its own.
  using TDisplayManagerFactory = std::function<std::unique_ptr<TDisplayManager>()>;
  ~TVisualizationData() override;

  IViewDataProject& Project() const { return *FProject; }
  TVisualizationBase* Visualization() const { return FVisualization.get(); }
  TDisplayManager& DisplayManager() const { return *FDisplayManager; }
  plot::TVisibilityManager& VisibilityManager() const { return *FVisibilityManager; }
  plot::TPlotAnnotationList& LocalPlotAnnotations() const { return *FLocalPlotAnnotations; }
  plot::TPlotData& PlotData() const { return *FPlotData; }
  plot::TPlotWorld& PlotWorld() const { return *FPlotWorld; }
  plot::TPlotOutputSettings& PlotOutputSettings() const { return *FPlotOutputSettings; }
  plot::TRenderer& Renderer() const { return *FRenderer; }
  plot::TTitleDrawer& TitleDrawer() const { return *FTitleDrawer; }
  plot::TLegendDrawer& LegendDrawer() const { return *FLegendDrawer; }
  plot::TRulerDrawer& RulerDrawer() const { return *FRulerDrawer; }
  // The view's structural-forces centre lines, made with the view data.
  TCenterLineVisualizationData& CenterLineVisualizationData() const { return *FCenterLineVisualizationData; }
  runtime::TMulticastEvent<TCenterLineAddedEvent>& StructuralForcesCenterLineAdded() { return FSFCenterLineAdded; }
  // What the view's builder asks of entity visibility: the view's
  // visibility states when they answer it, else the project's (a view data
  // keeps this object for its lifetime, whatever states it holds).
  const IEntityVisibility& EntityVisibility() const;
  bool Animation() const { return FAnimation; }
  void SetAnimation(bool value) { FAnimation = value; }

  bool GetIs3D() const override { return FProject->Is3D(); }
  void Initialize() override;
  void ReInitialize() override;
  void SaveToXML(pugi::xml_node root) const override;
  void LoadFromXML(const pugi::xml_node& root) override;
  // A view data of the same kind with this one's display state, camera,
  // visibilities and annotations.
  std::unique_ptr<TVisualizationDataBase> Clone() const override;
  // Moves the view to another opened project (a view-data project;
  // std::invalid_argument otherwise): builder, visibility states and step
  // events follow it.
  void SwitchProjectManager(IVisualizationProject* projectManager) override;

  // The program-wide display switches on the visibility states: nodes and
  // stress points shown (following activity) or hidden, disabled
  // structures shown by hand or following their activity, and the
  // reaction forces when the project has them.
  void ApplyGlobalSettings();
  // The visibility states changed: the builder starts anew.
  virtual void VisibleSelectionChanged();
  // The view shows what "source" (a view of the same project) shows: its
  // visibility states are copied over this view's.
  void TakeVisibilityStatesOf(const TVisualizationData& source) {
    SetVisibilityManager(source.FVisibilityManager->Clone());
  }
  // What edits the visibility of this view's soil and structures: its
  // visibility states when they can; null otherwise.
  IEntityVisibilityEditor* VisibilityEditor() const;
  // What sets the filter states of this view's nodes and stress points:
  // its visibility states when they can; null otherwise.
  IEntityFilterEditor* FilterEditor() const;
  // A centre line joined the view: ReInitialize, then
  // StructuralForcesCenterLineAdded.
  void CenterLineAdded(results::TStructuralForcesCenterLine* centerLine);
  // Material-point projects: the renderer takes the material points of the
  // current step.
  void UpdateMPMVisualization();

  // Replaces the builder (freeing the old one) and hands it this view's
  // plot data, camera and annotations.
  void SetVisualization(std::unique_ptr<TVisualizationBase> value);
  // Replaces the plot data, the camera (a 3D camera with Z up for 3D
  // projects, a 2D one otherwise), the output settings and the renderer and
  // hands them to the builder.
  void RecreatePlotDataAndWorld();
  virtual std::string GetDescription() const { return {}; }

  // The four lines of the title block: the title with its scale and step
  // suffix, the maximum and minimum lines, and the extra line (plastic-point
  // rows).
  virtual TTitleTextArray DetermineTitleText();
  virtual std::string GetScaleAndStepText() const;
  // The unit of the displayed quantity.
  virtual std::string GetUnitText() const;
  // Hands the title lines to the title drawer.
  void UpdateTitle();
  // The smallest element to the output settings, the mesh diagonal to the
  // camera.
  virtual void UpdateModelExtents();
  // The display manager's OnMinMaxChanged: legend parameters, title and
  // model extents.
  void MinMaxChanged();

 protected:
  // A view whose display manager "createDisplayManager" makes (the display
  // state of "displayManager" is not taken over then).
  TVisualizationData(IViewDataProject& project, const TDisplayManager* displayManager,
                     const reports::TReportInformation* displayType,
                     const TDisplayManagerFactory& createDisplayManager);
  // Makes the builder of the kind and installs it with SetVisualization.
  virtual void CreateVisualization() = 0;
  // A new, empty view data of the same kind for Clone.
  virtual std::unique_ptr<TVisualizationData> CreateCopy() const = 0;
  virtual void DoInitialize() {}
  virtual void DoReInitialize() {}

 private:
  class TViewEntityVisibility;

  // A renderer of the project's dimension over this view's scene, camera
  // and output settings, with the builder's items (and the material points
  // of material-point projects).
  void CreateRenderer();
  // Detaches the builder from the renderer, then frees the renderer.
  void DropRenderer();
  void SetVisibilityManager(std::unique_ptr<plot::TVisibilityManager> value);
  void AttachProjectEvents();
  void DetachProjectEvents();
  // The project's look-ups of state-parameter and calculated-result names
  // into the display manager.
  void InstallParameterInfoGetters();
  void ProjectStepChanged(int step, int phase);
  void ProjectBeforeStepChange(int newStep, int newPhase);

  IViewDataProject* FProject;
  std::unique_ptr<TViewEntityVisibility> FEntityVisibility;
  // The visibility states as the builder asks them; null when they cannot
  // answer.
  const IEntityVisibility* FStatesVisibility = nullptr;
  std::unique_ptr<TCenterLineVisualizationData> FCenterLineVisualizationData;
  runtime::TMulticastEvent<TCenterLineAddedEvent> FSFCenterLineAdded;
  std::unique_ptr<TVisualizationBase> FVisualization;
  std::unique_ptr<TDisplayManager> FDisplayManager;
  std::unique_ptr<plot::TPlotAnnotationList> FLocalPlotAnnotations;
  std::unique_ptr<plot::TVisibilityManager> FVisibilityManager;
  bool FAnimation = false;
  std::unique_ptr<plot::TPlotData> FPlotData;
  std::unique_ptr<plot::TPlotWorld> FPlotWorld;
  std::unique_ptr<plot::TPlotOutputSettings> FPlotOutputSettings;
  std::unique_ptr<plot::TTitleDrawer> FTitleDrawer;
  std::unique_ptr<plot::TLegendDrawer> FLegendDrawer;
  std::unique_ptr<plot::TRulerDrawer> FRulerDrawer;
  std::unique_ptr<plot::TRenderer> FRenderer;
};

}  // namespace vrk::visualization
