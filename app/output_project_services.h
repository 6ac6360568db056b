#pragma once
// What an opened project needs of the parts that hang on it but are built
// elsewhere: its list of result views and its center lines. The project
// reaches them only through these interfaces, so that it can be opened,
// stepped and closed with the plain stand-ins below until the real view
// list is attached.

#include <functional>
#include <memory>
#include <string>

#include "curves/charts/curves_manager.h"
#include "model/mesh/curve_points.h"
#include "runtime/write_back.h"

namespace vrk::results {
class TDataModel;
}
namespace vrk::views {
class TOutputViewList;
}

namespace vrk::app {

class TOutputProjectManager;

// The project's open result views.
class IOutputViewList {
 public:
  virtual ~IOutputViewList() = default;
  // Every view but the active one from the last to the first, then the
  // active one, builds its plot again for the current step.
  virtual void ReInitializeViews() = 0;
  virtual void CloseAllViews() = 0;
  // The main window's list of views behind this one, for the scripting
  // objects that act on the view in front; null when there is none.
  virtual views::TOutputViewList* ViewList() const { return nullptr; }
};

// No views: the project has none until the view list of the main window
// is attached.
class TOutputViewListStandIn : public IOutputViewList {
 public:
  void ReInitializeViews() override {}
  void CloseAllViews() override {}
};

// Adds the result views that text commands ask for; the view library
// installs it. Without one the commands are accepted and add nothing.
class IProjectViewFactory {
 public:
  virtual ~IProjectViewFactory() = default;
  virtual void AddModelView(TOutputProjectManager& project) = 0;
  virtual void AddForcesView(TOutputProjectManager& project) = 0;
  virtual void AddStructuresView(TOutputProjectManager& project) = 0;
  // "points" is the cross-section text (a type name, then coordinates);
  // answers an error text, empty when the view was added.
  virtual std::string AddCrossSectionView(TOutputProjectManager& project, const std::string& points) = 0;
};
// Process-wide; not owned, null removes it.
void SetProjectViewFactory(IProjectViewFactory* factory);
IProjectViewFactory* ProjectViewFactory();

// The center lines of the project, written at closing when they changed.
class ICenterLinesManager {
 public:
  virtual ~ICenterLinesManager() = default;
  // Raises on a write failure.
  virtual void SaveToFile(const std::string& fileName) = 0;
  // The bytes SaveToFile writes.
  virtual std::string StoredForm() = 0;
  // What they store, without what changes at every write (the time): equal
  // forms mean equal lines.
  virtual std::string ComparableForm() = 0;
};

// The curve points of an opened project (the points chosen before the
// calculation and those chosen in this program) are those of its curves
// manager, curves::TCurvesManager: PreCalc() and PostCalc().

// How a file of the project that is written back at closing was read at
// opening (runtime/write_back.h): at closing an unchanged text means
// nothing to write.
using TFileAsRead = runtime::TFileAsRead;

}  // namespace vrk::app
