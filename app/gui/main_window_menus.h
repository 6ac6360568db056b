#pragma once
// The main window's menus and its first tool bar: the entries with their
// captions, shortcuts and hints, which of them are shown and enabled after
// a change of the project list, of the active project and of the active
// child window, and the group numbers by which the menus of the active
// view join the main menu. The main window connects the actions to what
// they do; the step and phase entries come from the steps tool bar.

#include <QObject>
#include <functional>

#include "model/definitions/project_type.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace vrk::app {
class TOutputProjectManager;
}

namespace vrk::app::gui {

class TStepsToolBar;
class TPlotTypeToolBar;

// The group of the View, Expert, Window and Help menus, and of the File
// entries from the first separator on (dynamic property "groupIndex").
inline constexpr int kMainMenuGroup = 8;
inline constexpr int kFileTailGroup = 201;

// What the buttons need to know of the active child window and its project.
struct TActiveChildInfo {
  bool Exists = false;
  bool IsChartView = false;
  bool IsCrossSectionCurvesView = false;
  bool IsCrossSectionView = false;
  bool IsModelView = false;
  // A cross-section view cut along a 3D line.
  bool IsCrossSection3DLine = false;
  // The view opens a structural-forces view of its own (a free section).
  bool OffersSoilStructureForces = false;
  bool HasProject = false;
  bool Project3D = false;
  model::TProjectType ProjectType = model::ptUndefined;
};

class TMainWindowMenus : public QObject {
  Q_OBJECT
 public:
  TMainWindowMenus(QMainWindow& window, TStepsToolBar& steps, TPlotTypeToolBar& plotTypes);

  // The picture of an image index of the main menu's image list, set on
  // every entry and button that has one.
  void SetImages(std::function<QIcon(int imageIndex)> images);

  // "&Window" shown and the close entries enabled with child windows; the
  // project entries enabled with projects.
  void UpdateWindowMenu(bool hasChildWindows, bool hasProjects);
  // Hides the view buttons without child windows; the save-view and curves
  // buttons stay hidden in any case (copy, print and export follow the
  // active view: the main window's UpdatePrintControls).
  void UpdateToolButtons(bool hasChildWindows);
  void HideViewToolButtons();
  // After the active project changed (null: none).
  void UpdateActiveProjectControls(TOutputProjectManager* project);
  // After another child window became active: the export shortcut, the
  // chart buttons and the soil-structure forces and interaction-diagram
  // buttons.
  void UpdateActiveChildButtons(const TActiveChildInfo& child);
  // The interaction-diagram button follows "INTERACTION_DIAGRAM".
  void UpdateInteractionDiagramButton();

  QMenu* FileMenu;
  QAction* OpenProject;
  QAction* CloseActiveProject;
  QAction* CloseAllProjects;
  QAction* WorkDirectory;
  QAction* ExportToFile;
  QAction* ReportGenerator;
  QAction* CreateAnimation;
  QAction* Print;
  QMenu* ReopenMenu;
  QAction* Exit;

  QMenu* ViewMenu;
  QAction* Settings;

  QMenu* ExpertMenu;
  QAction* MacroLibrary;
  QAction* RunCommands;
  // The Python tools (app/gui/python_menu.h fills them) and the window of
  // the remote-scripting server.
  QMenu* PythonMenu;
  QMenu* PythonToolsMenu;
  QMenu* PythonScriptsMenu;
  QAction* ConfigureServer;

  QMenu* WindowMenu;
  QAction* ProjectManager;
  QAction* DuplicateModelView;
  QAction* CloseWindow;
  QAction* Cascade;
  QAction* TileHorizontally;
  QAction* TileVertically;

  QMenu* HelpMenu;
  QAction* Manuals;
  QAction* CommandReference;
  QAction* InstructionMovies;
  QAction* WebSite;
  QAction* Disclaimer;
  QAction* About;
  QAction* GraphicsCardInformation;
  QAction* RunTests;

  // Tool bar 1, in its order.
  QToolBar* ToolBar;
  QAction* btnInput;
  QAction* btnOpenFile;
  QAction* btnCopy;
  QAction* btnPrint;
  QAction* btnExport;
  QAction* btnCurves;
  QAction* btnSoilStructureForces;
  QAction* btnInteractionDiagram;
  QAction* btnCSCurves;
  QAction* btnSaveView;
  QAction* btnSaveChart;
  QAction* btnZoomReset;
  QAction* SeparatorManipulators;
  QAction* btnZoomIn;
  QAction* btnZoomOut;
  QAction* btnZoomRes;
  QAction* SeparatorZoom;
  QAction* btnPan;
  QAction* btnRotate;
  QAction* SeparatorPanRotate;
  QAction* btnScale;
  QAction* btnDisplayUnits;
  QAction* btnChartSettings;
  QAction* btnTable;
  QAction* tbExtremeValuesTable;
  QAction* tbAriasDuration;
  // The separators between the button groups of tool bar 1.
  QAction* SeparatorFile;
  QAction* SeparatorView;

 private:
  QAction* AddButton(const char* hint, int picture, const char* name);
  void SetPicture(QAction* action, int picture);
  static void ShowAndEnable(QAction* action, bool visible, bool enabled);

  std::function<QIcon(int imageIndex)> FImages;
  QMainWindow& FWindow;
  TStepsToolBar& FSteps;
  TPlotTypeToolBar& FPlotTypes;
};

}  // namespace vrk::app::gui
