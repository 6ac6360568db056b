#pragma once
// The scripting object through which commands open result views of
// structures, of structural forces and of cross sections, and close such
// views again. Each new view adds a plot object to the opened project's
// "Plots" list; the factory answers that plot. Views are made by the view
// factory and closed later by the main window, never inside the command
// that asks for it.
//
// What the factory needs of the opened project comes through
// IPlotFactoryProject (borrowed; it must outlive the factory). Main thread
// only.

#include <span>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "model/structures/structure.h"
#include "objectmodel/vrk_object.h"
#include "views/mdi_view_base.h"
#include "views/observable_plot.h"
#include "visualization/visualization_data.h"

namespace vrk::views {

// The cut of a cross-section view asked for by a script: a free plane
// through three corners (infinite), or a finite line in 3D or in 2D.
enum class TPlotCrossSectionKind : std::uint8_t { cskPlane3D, cskLine3D, cskLine2D };
struct TPlotCrossSectionPoints {
  TPlotCrossSectionKind Kind = TPlotCrossSectionKind::cskPlane3D;
  std::vector<geometry::TVrkPointRec> Points;
  bool Infinite = false;
};

class IPlotFactoryProject {
 public:
  virtual ~IPlotFactoryProject() = default;
  // The selection manager drops its whole selection and selects these.
  virtual void SelectOnly(std::span<model::TStructure* const> structures) = 0;
  virtual bool SelectionHasElementTypes() const = 0;
  // The project's plot list.
  virtual int PlotCount() const = 0;
  virtual TObservablePlot* PlotAt(int index) const = 0;
  // The view factory's operations, with the display state of the active
  // view; the cross sections answer their number, negative when no view
  // was added.
  virtual bool AddStructuresView() = 0;
  virtual bool AddSoilStructureForcesView(visualization::TVisualizationData& parent) = 0;
  virtual bool IsStructuresViewData(const visualization::TVisualizationData& data) const = 0;
  // A structure cross section with the parent's visibility and structure
  // types, and its structure indices when "withParentIndices". A refused
  // section leaves the reason the user is to read in "reason" (empty when
  // there is none to tell, all numbers in use say).
  virtual int AddCSStructureView(visualization::TVisualizationData& parent, const TPlotCrossSectionPoints& points,
                                 bool withParentIndices, std::string& reason) = 0;
  // A soil cross section with the parent's visibility, without message box;
  // the reason of a refusal as above.
  virtual int AddCrossSectionView(visualization::TVisualizationData& parent, const TPlotCrossSectionPoints& points,
                                  std::string& reason) = 0;
  // The open view showing "data"; null when there is none.
  virtual TMDIViewBase* FindOpenView(const visualization::TVisualizationDataBase* data) const = 0;
  // Asks the main window to close the view once the current command is
  // over.
  virtual void DelayedCloseView(TMDIViewBase& view) = 0;
};

class TPlotFactory : public objectmodel::TVrkObject {
  VRK_CLASS(TPlotFactory)
 public:
  TPlotFactory(objectmodel::TVrkObjectManager* manager, IPlotFactoryProject* project)
      : TVrkObject(manager), FProject(project) {}

  IPlotFactoryProject* Project() const { return FProject; }

  // A structures view of exactly these structures (they replace the
  // selection). Raises objectmodel::EVrkException "No plot created." when
  // no plot was added.
  TObservablePlot* CreateStructurePlot(std::span<model::TStructure* const> structures);
  // A forces view of the structural forces of the parent plot; the same
  // error when none was added. A parent without view data raises
  // objectmodel::EInvalidCast.
  TObservablePlot* CreateStructuralForcesPlot(TObservablePlot& parentPlot);
  // Cross sections of the parent plot: a free plane through three corners,
  // or a line (3D for a 3D parent, else 2D). Null, without error, when the
  // view factory refuses the section; "reason", when given, then receives
  // why ("Cross section does not intersect any soil elements.", empty when
  // the factory gave none).
  TObservablePlot* CreatePlaneCrossSectionPlot(TObservablePlot& parentPlot, const geometry::TVrkPointRec& corner0,
                                               const geometry::TVrkPointRec& corner1,
                                               const geometry::TVrkPointRec& corner2, std::string* reason = nullptr);
  TObservablePlot* CreateLineCrossSectionPlot(TObservablePlot& parentPlot, const geometry::TVrkPointRec& start,
                                              const geometry::TVrkPointRec& end, std::string* reason = nullptr);
  // Closes the plot's view after the command; raises
  // objectmodel::EVrkException "Tried to destroy non-existent plot object"
  // when no open view shows the plot.
  void DestroyStructurePlot(TObservablePlot& plot);

 private:
  TObservablePlot* CreateCrossSectionPlot(TObservablePlot& parentPlot, const TPlotCrossSectionPoints& points,
                                          std::string* reason);
  // The last plot when the list grew beyond "countBefore", else null.
  TObservablePlot* NewPlotSince(int countBefore) const;

  IPlotFactoryProject* FProject;
};

}  // namespace vrk::views
