#pragma once
// Developer markers in plot views: the scripting object "Debugger" puts a
// small sphere at given coordinates into the plot view in front. The opened
// project makes the debugger only while the hidden toggle
// "OUTPUT_USE_DEBUGGING_TOOLS" is on. Each marker is a visualization item
// that the view's builder owns; markers stay until the builder drops its
// items. Main thread only.

#include "geometry/point.h"
#include "objectmodel/vrk_object.h"
#include "plot/visualization_item.h"
#include "views/output_view_list.h"

namespace vrk::views {

inline constexpr const char* kDebuggingToolsToggle = "OUTPUT_USE_DEBUGGING_TOOLS";

// One marker: a sphere of radius 1 at the sample point whose drawn size
// follows the view's symbol size.
class TVisualizationItemSample : public plot::TVisualizationItem {
 public:
  const geometry::TVrkPointRec& Sample() const { return FSample; }
  // Moves the marker and marks it for rebuilding.
  void SetSample(const geometry::TVrkPointRec& value);

 protected:
  void BuildPlotRecs() override;

 private:
  geometry::TVrkPointRec FSample;
};

class TVrkDebugger : public objectmodel::TVrkObject {
  VRK_CLASS(TVrkDebugger)
 public:
  // "viewList" is the opened project's view list (borrowed; null: no views).
  TVrkDebugger(objectmodel::TVrkObjectManager* manager, TOutputViewList* viewList)
      : TVrkObject(manager), FViewList(viewList) {}

  TOutputViewList* ViewList() const { return FViewList; }
  // The project's views once the main window's list is attached.
  void SetViewList(TOutputViewList* viewList) { FViewList = viewList; }
  // Adds a marker at "point" to the plot view in front; nothing while a
  // chart or a table is in front or no view is open. Answers whether a
  // marker was added.
  bool AddPoint(const geometry::TVrkPointRec& point);

 private:
  TOutputViewList* FViewList;
};

}  // namespace vrk::views
