#pragma once
// The plot view form (TFrmVisualization) and the model view form built on
// it (TFrmVisualizationModel). The plot view form shows the plot panel,
// owns the view's mouse-mode list, wires the modes to its handlers, hands
// the keyboard to the active mode while the panel has the focus, returns to
// the default mode on Escape with nothing selected and when the active mode
// gets disabled, and (de)activates the active mode with the window. The
// model view form adds its keyboard shortcuts.
//
// Menus. A plot view form keeps its menus as a headless tree
// (reports::TMainMenu) in which its own items and the report entries of the
// result catalogue stand side by side, and shows the tree through Qt menus
// (the main window merges them into its menu bar while the view is
// active). A form adds its own menus and items with AddFormMenu and
// AddFormItem, then calls BuildReportEntries once: the catalogue's
// main-menu categories join the form's top-level menus of the same caption
// (or get new ones), and every report entry goes before the items a form
// marked trailing (help context 1000). AdjustMenuToCurrentView shows the
// entries the project offers in the view's situation (MenuVisibilityData,
// set by the program) and lets the form adjust its own items
// (AdjustFormMenus). A click on an image report shows that report
// (ShowReport); a table report goes to HandleTableReportInformationClicked.
//
// What a view draws comes from its view data and visualization; the form
// reaches them through the hooks below, set by whoever builds the view.
// The renderer, plot data and camera must outlive the form.

#include <QList>
#include <QPointer>
#include <QPrinter>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/box.h"
#include "objectmodel/observer.h"
#include "plot/plot_types.h"
#include "reports/menu_tree.h"
#include "reports/report_manager.h"
#include "results/crosssections/cross_section_points.h"
#include "views/gui/cross_section_dialogs.h"
#include "views/gui/frm_mdi_view_base.h"
#include "views/gui/plot_panel.h"
#include "views/model_view_keys.h"
#include "views/model_view_menus.h"
#include "views/mousemodes/manipulator_list.h"
#include "views/mousemodes/view_modes.h"
#include "visualization/display_manager.h"

class QAction;
class QMenu;

namespace vrk::model {
class TNode;
class TStressPoint;
class TStructure;
}  // namespace vrk::model

namespace vrk::views {
class INodeSelectorTarget;
class IRulerTarget;
}  // namespace vrk::views

namespace vrk::reports::gui {
class TMenuMirror;
}

namespace vrk::views::gui {

class THintBoxTarget;

class TFrmVisualization : public TFrmMDIViewBase {
  Q_OBJECT

 public:
  TFrmVisualization(std::unique_ptr<visualization::TVisualizationDataBase> data,
                    visualization::IVisualizationProject* project, const TViewModeContext& modes,
                    QWidget* parent = nullptr);
  ~TFrmVisualization() override;

  bool IsPlotView() const override { return true; }
  // A step change: the view is drawn anew and its menus offer what the new
  // step holds.
  void ReInitializeDisplay() override;
  void UnitsChanged(const runtime::units::TUnitConverter&, const runtime::units::TUnitConverter&) override {
    Invalidate(true);
  }
  void DeactivateForm() override;
  void FormActivate() override;
  void FormDeactivate() override;

  // Pictures of the view data (a plot view's TVisualizationData): printed
  // on the printer the main window chose (Printer; none: nothing is
  // printed), copied, or exported to the file a save dialog asks for. The
  // view cannot be closed while it prints.
  void PrintDisplay(visualization::TCopyDestination destination, const visualization::TPrintRecord& record) override;
  bool CanPrintDisplay() const override;
  std::optional<std::string> PlotToGraphic(const visualization::TPrintRecord& record) override;
  bool IsPrinting() const override { return FPrinting; }

  // A result type a script gave the view's plot: the view shows that
  // quantity and is drawn anew.
  void UpdateContourType(const plot::TPlotContourChangeInfo& info);

  void SetRenderData(plot::TRenderer* renderer, plot::TPlotData* plotData, plot::TPlotWorld* plotWorld);
  TPlot& Plot() const { return *FPlot; }
  TManipulatorList& ManipulatorList() { return FManipulatorList; }

  // Makes member 0 (the default mode) active anew.
  void SetDefaultManipulator();
  // Why a disabled mouse mode cannot be used now (the scan line outside
  // contour-line plots); empty when it is enabled or nothing is said.
  std::string ManipulatorDisabledReason(const plot::TManipulatorBase& manipulator) const;
  // Makes "reason" the tool-tip of a disabled entry (empty: none).
  static void ShowDisabledReason(QAction& action, const std::string& reason);
  // What the button "Import centerlines" of the 3D structural-forces view
  // does (the program sets it for every such view).
  std::function<void()> OnImportCenterLines;
  // The handlers the modes are wired to.
  void HandleManipulatorRedraw() { Invalidate(false); }
  void ResetManipulator() { SetDefaultManipulator(); }
  void HandlePlotPanelCameraChange();
  // A mouse mode asks the view to act on the structure selection (a double
  // click, the rectangle's "View"): the program opens a structures view.
  std::function<void()> OnSelection;
  // Whether the project has structural elements selected (Escape clears
  // them first).
  std::function<bool()> HasSelection;
  std::function<void()> ClearSelection;
  // "Structures" of the pop-up menu (and Enter): the structures view of
  // the selected structural elements; offered only while it is set.
  std::function<void()> OnStructures;
  // Invalidates the view's visualization: everything, or the interaction
  // layer only; then the panel repaints.
  std::function<void(bool everything)> OnInvalidate;
  // Paints the interaction layer: the active mode's Paint.
  void PaintInteraction();
  // Hands the modes that act on the view's state what they need: the scan
  // line its display manager (a drawn line rebuilds the whole view), the
  // hint mode its box (closing the box ends the mode), the ruler its
  // measures. Each may be null; none is owned.
  void ConnectModeTargets(visualization::TDisplayManager* displayManager, THintBoxTarget* hintTarget,
                          IRulerTarget* rulerTarget);
  // Shows or hides the legend panel (right of the plot) and the title
  // panel (below it) by the view's flags, sizes the title to its text and
  // repaints both. Views without a plot view's data have neither.
  void RefreshPanels();
  QWidget* LegendPanel() const { return FLegendPanel; }
  QWidget* TitlePanel() const { return FTitlePanel; }
  // The panel right of the plot that holds the choice of curve points,
  // hidden until shown: "content" goes into it (the panel owns it), the
  // panel is "width" wide while shown.
  void DockInPointPanel(QWidget* content, int width);
  // The same for content that "make" gives (and sets its width) the first
  // time the panel shows or MakePointPanelContent asks for it: a choice
  // the user may never open is not built with the view.
  void DockInPointPanelWhenShown(std::function<QWidget*(int& width)> make);
  void MakePointPanelContent();
  // Whether the panel has content, made or still to be made.
  bool OffersPointPanel() const { return FPointPanelContent != nullptr || static_cast<bool>(FMakePointPanelContent); }
  QWidget* PointPanel() const { return FPointPanel; }
  // The content; null while it is still to be made.
  QWidget* PointPanelContent() const { return FPointPanelContent; }
  void ShowPointPanel(bool show);

  // ---- menus ----
  // The form's top-level menus in their order and its pop-up menu; items
  // are found by their names.
  QList<QMenu*> Menus() const;
  QList<QMenu*> ChildMenus() const override { return Menus(); }
  QMenu* PopupMenu() const { return FPopupMenu; }
  QAction* MenuItem(const QString& name) const;
  reports::TMainMenu& MainMenu() { return FMainMenu; }
  // The view's situation for the report entries (project, kind of call,
  // soil models, results of the step ...); set by the program. Without it
  // no report entry is offered.
  std::function<std::optional<reports::TMenuVisibiltyData>()> MenuVisibilityData;
  // Shows the report entries the situation offers, adjusts the form's own
  // items and hides top-level menus with nothing to offer. Run at
  // creation, on a step change and after the view showed another report.
  void AdjustMenuToCurrentView();
  // Runs "wiring" (the program attaching its hooks and tables to a new
  // view, each of which adjusts the menus when done) with the menus
  // adjusted once at its end instead of at each AdjustMenuToCurrentView
  // within it; they are adjusted also when "wiring" raises, then the
  // exception goes on.
  void AdjustMenuOnceAfter(const std::function<void()>& wiring);
  // A report entry was chosen: an image report is shown, a table report
  // handed on; then the menus follow and OnDisplayTypeChanged is raised.
  void ReportMenuClick(const reports::TReportInformation* report, int stateParameterIndex);
  // The geometry flag an entry switches; 0 for none.
  int GeometryFlagOf(const QAction* action) const;
  // After the view showed another report (the main window refills its
  // plot-type buttons).
  std::function<void()> OnDisplayTypeChanged;

  // The pop-up menu of the plot at a client point of the plot panel (a
  // right click): its entries adjusted for the view and the point, then
  // shown there.
  void ShowPopupMenu(const QPoint& clientPoint);
  virtual void OnPopupMenuPopup(const QPoint& clientPoint);
  // The menu a right click shows: the form's pop-up menu unless a kind of
  // view has its own.
  virtual QMenu* ShownPopupMenu() const { return FPopupMenu; }

  // ---- floating dialogs ----
  // Before a modal developer dialog: the view's floating dialogs are hidden
  // (remembering which were shown) and its active mouse mode deactivated;
  // Restore shows them again and reactivates the mode. A plot view has no
  // floating dialogs of its own; kinds of view with some add them.
  void HideFloatingDialogs();
  void RestoreFloatingDialogs();

  // ---- the developer menu ----
  // "&Develop" (mnuTest), the last of the form's menus: hidden, unless the
  // program shows it (ShowDevelopMenu). The program fills it (a beta build
  // with the developer entries) through AddDevelopItem; the items belong
  // to the form. Captions are taken as they stand (caption null: a
  // separator). The menus follow at the next AdjustMenuToCurrentView.
  QAction* AddDevelopItem(const char* name, const char* caption);
  // After the items are added: a form without report entries shows its
  // menus anew now (the others at their next AdjustMenuToCurrentView).
  void DevelopMenuFilled();
  void ShowDevelopMenu(bool shown) { FDevelopMenuShown = shown; }
  bool DevelopMenuShown() const { return FDevelopMenuShown; }
  // Null for a kind of view without the menu.
  QMenu* DevelopMenu() const;

  // ---- view commands ----
  // "&Reset view" (Ctrl+R) and the reset-view button: the camera's first
  // zoom again.
  void OnResetViewClick();
  // "Zoom &out": back one step in the zoom history.
  void OnZoomOutClick();
  // "Scale factor": the scale-factor dialog of the displayed quantity.
  void OnScaleClick();
  // Whether the scale-factor dialog has something to scale for the view.
  bool CanScale() const;
  // The camera shows its first zoom (nothing to reset).
  bool IsInitialZoom() const;
  // A plot view offers "Reset view" (enabled once the camera moved away
  // from its first zoom) and "Scale factor" (enabled when the displayed
  // quantity has a scale); the other buttons belong to view kinds of their
  // own.
  TMainViewButtonState MainViewButtonState(TMainViewButton button) const override;
  void MainViewButtonClicked(TMainViewButton button) override;

 protected:
  // Adds a top-level menu of the form's own at the end of the tree.
  reports::TVrkMenuItem& AddFormMenu(const char* name, const char* caption);
  // Adds an item (caption null: a separator) at the end of "menu"; the
  // action belongs to the form. "helpContext" 1000 marks a trailing item.
  QAction* AddFormItem(reports::TVrkMenuItem& menu, const char* name, const char* caption, int helpContext = 0);
  // Adds an item of the form's own to a sub-menu the form made (not one of
  // the tree's); MenuItem finds it by its name like the others.
  QAction* AddFormSubItem(QMenu& submenu, const char* name, const char* caption);
  // Makes the item switch geometry flag "flag" of the view's flag manager
  // (the view is drawn anew); its tick follows the flag. A flag the shown
  // report fixes leaves its item disabled; in material-point projects an
  // item of a flag not offered there is hidden.
  void BindGeometryFlag(const char* itemName, int flag);
  // The ticks (and fixed flags) of the bound items as the flags stand.
  void UpdateFlagMenuItems();
  // Builds the report entries into the tree (once, after the form's own
  // menus) and shows the menus; without "fromCatalogue" the menus hold the
  // form's own items only (a view that shows no result quantity).
  void BuildReportEntries(bool fromCatalogue = true);
  // The form's own items for the view's situation, its top-level menus
  // reset first (ResetFormMenus); the report entries are set by then.
  virtual void AdjustFormMenus() { ResetFormMenus(); }
  // Shows the image report "report" in the view: display type, state
  // parameter, plot types and the report's flags; then the view is drawn
  // anew.
  virtual void ShowReport(const reports::TReportInformation& report, int stateParameterIndex);
  virtual void HandleTableReportInformationClicked(const reports::TReportInformation& report) {}
  // Whether a table report chosen here opens a table view; the table
  // entries are offered only then.
  virtual bool ShowsTableReports() const { return false; }
  void Invalidate(bool everything);
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // Tried after the active mode; true when the form used the key.
  virtual bool FormKeyDown(int key, plot::TShiftState shift) { return false; }
  // The mouse-mode list changed ("sender": the mode that became active;
  // null when the form asks itself): a disabled mode gives way to the
  // default mode.
  virtual void CheckActiveManipulator(plot::TManipulatorBase* sender = nullptr);

  TPlot* FPlot;
  QWidget* FLegendPanel = nullptr;
  QWidget* FTitlePanel = nullptr;
  QWidget* FPointPanel = nullptr;
  QWidget* FPointPanelContent = nullptr;
  std::function<QWidget*(int& width)> FMakePointPanelContent;
  TManipulatorList FManipulatorList;
  bool FIs3D;
  bool FPrinting = false;
  QMenu* FPopupMenu = nullptr;

 protected:
  // The "&View" menu of the view commands (zoom out, reset view, scale
  // factor), added where the form wants it among its menus; the form may
  // add its own entries to it.
  reports::TVrkMenuItem& CreateViewMenu();
  // The form's own top-level menus shown and enabled again, before the
  // adjustments hide what the view does not offer (the developer menu
  // only when shown). With "into", the reset goes into the adjustments'
  // states instead, so that a menu they hide again is never shown between.
  void ResetFormMenus(TMenuState* into = nullptr);
  // Adds the hidden "&Develop" menu; a form calls it after its own menus.
  void CreateDevelopMenu();
  bool ReportEntriesBuilt() const { return FReportEntriesBuilt; }
  virtual void HideOwnFloatingDialogs() {}
  virtual void RestoreOwnFloatingDialogs() {}

 private:
  void UpdateViewCommands();
  void CreatePopupMenu();

  std::map<QAction*, int> FFlagItems;
  reports::TMainMenu FMainMenu;
  // The form's own actions by name, and by their tree items.
  std::map<QString, QAction*> FFormActions;
  std::map<const reports::TVrkMenuItem*, QAction*> FActionsOfItems;
  std::unique_ptr<reports::gui::TMenuMirror> FMirror;
  bool FReportEntriesBuilt = false;
  // Within AdjustMenuOnceAfter: the menus wait for its end, marked due
  // when something asked for them.
  int FMenuAdjustmentsHeld = 0;
  bool FMenuAdjustmentDue = false;
  reports::TVrkMenuItem* FDevelopMenu = nullptr;
  bool FDevelopMenuShown = false;
};

// What the model view form's curve-point commands ask of the project.
struct TModelViewCurveHooks {
  // The structures that use the node, in structure-list order.
  std::function<std::vector<const model::TStructure*>(int nodeNumber)> StructuresUsingNode;
  // The curves manager can chart the display type's main quantity for
  // nodes (true) or stress points (false).
  std::function<bool(bool forNodes)> CanCreateChart;
  // "Select for curves": the node with the structure's number and type (0
  // and 0 for the item itself, -1 and 0 for the soil item), or the stress
  // point.
  std::function<void(const model::TNode& node, int structureId, model::TStructureType structureType)> UseNodeInCurves;
  std::function<void(const model::TStressPoint& point)> UseStressPointInCurves;
  // "Create chart" of the node or stress point.
  std::function<void(const model::TNode* node, const model::TStressPoint* point)> CreateChart;
};

class TFrmVisualizationModel : public TFrmVisualization {
  Q_OBJECT

 public:
  TFrmVisualizationModel(std::unique_ptr<visualization::TVisualizationDataBase> data,
                         visualization::IVisualizationProject* project, const TViewModeContext& modes,
                         QWidget* parent = nullptr)
      : TFrmVisualizationModel(std::move(data), project, modes, parent, true) {}

  bool IsModelView() const override { return true; }
  std::string GetDescription() const override { return "Model"; }
  // A cross-section view closed: its cut goes from this view.
  void RemoveCrossSectionPlane() override { CrossSectionsChanged(); }
  // The view-type picture of the view menus: 25 in 3D, 24 in 2D.
  int ViewTypeImage() const { return FIs3D ? 25 : 24; }

  // Told of every shortcut; the form explodes the model itself, the
  // others are left to this hook (nothing happens while it is unset).
  // "Forces view" is offered (entry and key) while ForcesViewVisible is
  // set.
  std::function<void(TModelViewKeyAction action)> OnKeyAction;
  bool ForcesViewVisible = false;
  // Exploding, imploding, shrinking and expanding a 3D model view; the view
  // is drawn anew.
  void ExplodeView(visualization::TDisplayManager::TExplodeType type, visualization::TDisplayManager::TExplodeDir dir);
  // "Filter...": the filter dialog of the view; the entry is offered only
  // while it is set. ("&Table" and the "Table" button are offered while
  // OnTableClick is set.)
  std::function<void()> OnFilter;
  // "Create animation..." (Tools menu): an animation of the view over the
  // project's steps; the program sets it for views of calculation results.
  // The entry is offered only while it is set.
  std::function<void()> OnCreateAnimation;
  // "&Curves manager..." (Tools menu): the program's curves manager window
  // for the view's project; offered only while it is set.
  std::function<void()> OnCurvesManager;

  // ---- menus ----
  // Shows, enables and captions the menu items for the view; enables or
  // disables the scan-line mode to match in views that show results.
  void AdjustMenus(const TModelMenuContext& context);
  // What the menu adjustments know of the view's project beyond the form:
  // whether the model has soil, whether the view's stress points are not
  // all hidden; unset: soil, and stress points only with plastic points.
  std::function<bool()> HasSoil;
  std::function<bool()> StressPointsShown;
  // Opens the table view of a table report chosen in the menus; while it is
  // unset (no table views yet) the table entries are not offered.
  std::function<void(const reports::TReportInformation& report)> OnTableReport;

  // The pop-up menu at a client point of the plot panel: the base's
  // entries, then the curve items for the node or stress point there
  // (results views only).
  void OnPopupMenuPopup(const QPoint& clientPoint) override;
  TModelViewCurveHooks CurveHooks;
  // What the curve-point selector toggles points in. "Select for curves"
  // and Tools - "&Select points for curves" (offered while the point panel
  // holds the choice of curve points) switch to that mode, which joins the
  // view's modes at its first use; without a target (null) the view has no
  // such mode. While the mode is active the point panel is shown, and a
  // double click hands the world point to OnCurvePointOfInterest.
  void SetNodeSelectorTarget(INodeSelectorTarget* target) { FNodeSelectorTarget = target; }
  std::function<void(const geometry::TVrkPointRec& worldPoint)> OnCurvePointOfInterest;
  model::TCallType CallType = model::TCallType::CalculationResults;
  // Whether the pop-up last opened over a node or stress point.
  bool HasCurvesPick() const { return FCurvesNode != nullptr || FCurvesStressPoint != nullptr; }

  // ---- new cross sections (frm_visualization_model_sections.cpp) ----
  // Makes the cross section "points" (the program opens its view, or tells
  // the user "Cross section does not intersect any soil elements.") and
  // answers its number, -1 when none was made. Tools > "Cross section"
  // (2D: "Line cross section..."; 3D: "Horizontal cross section...",
  // "Vertical cross section...", "Free cross section...", "Line cross
  // section..."), the pop-up's "Cross section" and the mouse mode "Draw
  // cross section" are offered only while it is set and the view's project
  // has a model to cut.
  std::function<int(const results::TCrossSectionPoints& points)> OnMakeCrossSection;
  // The symbol of the project's length unit, shown in the definition forms.
  std::string SectionLengthUnit;
  // The entries: the editable definition form of the kind, its values a
  // section through the middle of the model's bounding box; its OK makes
  // the section and, when one was made, closes the form.
  void OnCrossSectionClick();  // "Vertical cross section..."
  void mnuHorizontalCrossSectionClick();
  void mnuDiagonalCrossSectionClick();  // "Free cross section..."
  void mnuLineCrossSectionClick();
  // The form the last entry opened (null once it closed).
  TFrmCrossSectionDefinition* NewSectionForm() const { return FNewSectionForm; }
  // A line drawn in the view (the mouse mode): in 2D the line section from
  // its first point to its second, in 3D the vertical section through both
  // in plan. Made once the current mouse event is over.
  void MakeCrossSectionFromLine(const geometry::TVrkPointRec& first, const geometry::TVrkPointRec& second);

 protected:
  // "reportEntries" false: the menus get none of the catalogue's result
  // entries (a form whose view shows no result quantity).
  TFrmVisualizationModel(std::unique_ptr<visualization::TVisualizationDataBase> data,
                         visualization::IVisualizationProject* project, const TViewModeContext& modes, QWidget* parent,
                         bool reportEntries);
  bool FormKeyDown(int key, plot::TShiftState shift) override;
  // Entering the distance measurement shows every node group of the view
  // (the distance is measured between node symbols), then the base check.
  void CheckActiveManipulator(plot::TManipulatorBase* sender = nullptr) override;
  void AdjustFormMenus() override;
  // A form built on the model view shows or hides its own entries last,
  // on the states AdjustMenus made.
  virtual void AdjustOwnMenus(TMenuState& state) {}
  bool ShowsTableReports() const override { return static_cast<bool>(OnTableReport); }
  void HandleTableReportInformationClicked(const reports::TReportInformation& report) override {
    if (OnTableReport) OnTableReport(report);
  }
  void ShowReport(const reports::TReportInformation& report, int stateParameterIndex) override;
  // The situation of the menu adjustments now.
  TModelMenuContext MenuContext() const;

  // The pop-up's curve items: "Select for curves" and "Create chart" get
  // the sub-items of "popup" (made anew at every pick); a sub-item's click
  // hands its structure number (Tag) and type (HelpContext) on. An item
  // without sub-items hands on 0 and 0.
  void FillCurveItem(QAction* item, const TCurvePopup& popup, bool chart);
  virtual void UseInCurvesClick(int structureId, int structureType);
  virtual void CreateChartClick(int structureId, int structureType);
  QAction* mnuUseinCurves = nullptr;
  QAction* mnuCreateChart = nullptr;
  // The node or stress point under the pop-up when it last opened. The
  // model's own objects are kept, not the plot's symbol: the plot may be
  // built anew (a mouse mode, a redraw) before an entry is chosen.
  const model::TNode* FCurvesNode = nullptr;
  const model::TStressPoint* FCurvesStressPoint = nullptr;

 private:
  void CreateMenus();
  // The "Cross section" sub-menu of Tools and of the pop-up, and the
  // mouse mode's handler.
  void CreateCrossSectionMenus();
  // Shows, enables or hides the cross-section entries and the mode.
  void AdjustCrossSectionMenus(TMenuState& state);
  // The model's bounding box; null when the view's project has no model
  // to cut (then nothing of the above is offered).
  const geometry::TBox* SectionBounds() const;
  std::string NextSectionLetter() const;
  void ShowNewSectionForm(TFrmCrossSectionDefinition* form,
                          std::function<results::TCrossSectionPoints(TFrmCrossSectionDefinition& form)> points);
  QPointer<TFrmCrossSectionDefinition> FNewSectionForm;
  QMenu* FPopupCrossSections = nullptr;
  // Redraws the cuts of the project's open cross sections.
  void CrossSectionsChanged();
  void ActivateNodeSelector();

  // Told by the project's view list when a cross-section view opens or its
  // section changes; detaches itself when the form goes.
  objectmodel::TObserver FCrossSectionObserver;
  INodeSelectorTarget* FNodeSelectorTarget = nullptr;
};

// Registers the model view form as the view of model view data with the
// view factory; the program calls it once at start-up.
void RegisterModelViewForm();

}  // namespace vrk::views::gui
