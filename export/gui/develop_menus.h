#pragma once
// The developer entries of a plot view's "&Develop" menu (TDevelopMenus):
// debug forms, the exporters, text tables of the result quantities,
// histograms and the self-checks' coverage, in five groups:
//
//   "Display view", "Grid size", "Exception";
//   "Export POV", "Export JSON", "Export STL", "Dump raw", "Dump df3",
//   "Code export";
//   "Structure to text", "Inspect secondary cross sections", "Contour in
//   Menu", "Contour options", "Test prepare countourtype";
//   "Histogram", "Corner node influences histogram", "Mid node influences
//   histogram", "Result used in unittests", "Phase tree", "test mat";
//   "Export visible contours".
//
// "Code export" writes "<project>.pas" beside the project, "Export JSON"
// (2D) "<project>.json" after loading the displacements' results.
//
// Every entry is added; conditions are tested on a click ("Export JSON"
// does nothing in 3D, "Export STL" nothing in 2D, the dumps nothing
// without a scalar report or in 2D, "Inspect secondary cross sections"
// nothing in a view without structural-forces centre lines), and such an
// entry is disabled while the menu shows. "Inspect secondary cross
// sections" opens a cross-section view of every secondary cut of the
// view's centre lines, with the view's display state and soil shown. Files go beside the project ("Export STL", "Code
// export", "Structure to text", "Export JSON") or, named by the project
// ("Dam.pov", "Dam.raw", "Dam.df3x") or fixed ("nodes.txt" ...), into the
// program's current folder. "test mat" does nothing and stays disabled;
// "Result used in unittests" is hidden while the program gives no
// coverage recorder.
//
// A failure of an entry (a folder that cannot be written, a model an
// exporter refuses) is shown in an error box naming it; nothing written
// before is removed.
//
// The menu object belongs to the view (a child of its form) and lives as
// long as it; every dialog is modal and freed before the entry returns,
// except the display-state form, which stays open and belongs to the view.

#include <QObject>

class QAction;

#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "export/code_exporter.h"
#include "model/definitions/contour_type.h"
#include "visualization/display_manager.h"

namespace vrk::model {
class TPhaseDataList;
class TSoilElem;
}  // namespace vrk::model
namespace vrk::plot {
class TColorManager;
}
namespace vrk::results {
class TDataModel;
struct TCrossSectionPoints;
}  // namespace vrk::results
namespace vrk::views::gui {
class TFrmVisualization;
}

namespace vrk::exports::gui {

// What the developer entries ask of the view's project; the program
// implements it. Must outlive the menu.
class IDevelopProject {
 public:
  virtual ~IDevelopProject() = default;
  // The project file's name without folder and extension ("Dam").
  virtual std::string ProjectName() const = 0;
  // The project file with its folder.
  virtual std::filesystem::path ProjectFile() const = 0;
  virtual bool Is3D() const = 0;
  virtual results::TDataModel& DataModel() = 0;
  // Loads the result groups of the quantities.
  virtual void PrepareResultData(std::span<const model::TContourType> contourTypes) = 0;
  // Null when the project has no phases.
  virtual const model::TPhaseDataList* Phases() const = 0;
  // What the source text takes of the project: user, step, type, title.
  virtual TCodeExportProject CodeExportProject() const = 0;
  // Whether the view shows the soil element.
  virtual bool IsShownInView(const model::TSoilElem& element) const = 0;
  // The project's colour table and what its display managers know of it.
  virtual const plot::TColorManager& Colours() const = 0;
  virtual visualization::TDisplayManProjectData DisplayProjectData() const = 0;
  // Opens a cross-section view of "points" with the display state and the
  // soil shown of the menu's view; its section number, or -1 with the
  // reason in "reason" (told to the user already; empty when there is
  // none to tell, as when no section number is left).
  virtual int AddCrossSectionView(const results::TCrossSectionPoints& points, std::string& reason) = 0;
};

class TDevelopMenus : public QObject {
  Q_OBJECT

 public:
  // A child of the form; neither argument is owned.
  TDevelopMenus(views::gui::TFrmVisualization& form, IDevelopProject& project);

  // Appends the entries to the form's "&Develop" menu.
  void FillMenus();

  // The text of "Result used in unittests" (the program's coverage
  // recorder); while it is unset the entry is hidden.
  static std::function<std::string()>& TestCoverageText();

  // The entries' work, also for tests.
  void DisplayView();
  void GridSize();
  void ExportStl();
  void ExportJson();
  void ExportPov();
  void CodeExport();
  void ExportVisibleContours();
  void DumpRaw();
  void DumpDf3();
  void StructureToText();
  // The number of views opened.
  int InspectSecondaryCrossSections();
  void ContourInMenu();
  void ContourOptions();
  void TestPrepareContourTypes();
  void Histogram();
  void NodeInfluencesHistogram(bool corner);
  void ResultUsedInUnittests();
  void PhaseTree();

  // The entries that do nothing in the view's situation disabled, the
  // others enabled (when the menu shows).
  void UpdateEntries();

  // Where "Export STL" writes: beside the project, "<name>.stl".
  std::filesystem::path BesideProject(const std::string& extension) const;

 private:
  // A dump of the report's main quantity; only in 3D with a scalar report.
  void Dump(bool raw);
  bool HasScalarReport() const;
  bool HasCenterLineSegments() const;
  void ShowHistogram(const std::vector<double>& values);

  views::gui::TFrmVisualization& FForm;
  IDevelopProject& FProject;
  QAction* FExportStl = nullptr;
  QAction* FExportJson = nullptr;
  QAction* FDumpRaw = nullptr;
  QAction* FDumpDf3 = nullptr;
  QAction* FInspectSecondary = nullptr;
  QAction* FHistogram = nullptr;
  QAction* FPhaseTree = nullptr;
};

}  // namespace vrk::exports::gui
