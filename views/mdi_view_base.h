#pragma once
// The window-independent side of a result view: what the project's view
// list and the main window call on any view (plot views, tables, charts),
// whatever draws it. The Qt forms derive from it (views/gui); the view list
// (output_view_list.h) reaches every view only through these operations.
//
// A view owns its view data until the view list takes the view; the list
// then frees the view data before the view. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/units.h"
#include "visualization/print_record.h"
#include "visualization/visualization_data_base.h"

namespace vrk::visualization {
class TDisplayManager;
}

namespace vrk::views {

class TOutputViewList;

// A notification with its sender: the view list or a view.
using TViewNotifyEvent = std::function<void(const void* sender)>;

class TMDIViewBase {
 public:
  // "data" may be null (views without view data); "project" is borrowed.
  TMDIViewBase(std::unique_ptr<visualization::TVisualizationDataBase> data,
               visualization::IVisualizationProject* project);
  virtual ~TMDIViewBase();
  TMDIViewBase(const TMDIViewBase&) = delete;
  TMDIViewBase& operator=(const TMDIViewBase&) = delete;

  visualization::TVisualizationDataBase* VisualizationData() const { return FVisualizationData.get(); }
  visualization::IVisualizationProject* ProjectManager() const { return FProjectManager; }
  // The list holding the view; null before it was added and after removal.
  TOutputViewList* ViewList() const { return FViewList; }

  TViewNotifyEvent OnUpdateStepsComboBox;
  TViewNotifyEvent OnUpdatePlotTypeComboBox;
  TViewNotifyEvent OnActiveFormChanged;

  // ---- what the kind of view answers ----
  virtual std::string GetDescription() const = 0;
  // Plot views (model, cross-section, structure and forces views).
  virtual bool IsPlotView() const { return false; }
  // Model views (soil views).
  virtual bool IsModelView() const { return false; }
  // The cross-section number of a cross-section view, -1 for other views.
  virtual int CrossSectionNumber() const { return -1; }
  // The display state of a plot view; null for other views.
  virtual visualization::TDisplayManager* DisplayManager() const { return nullptr; }
  // True while the view is being printed: it cannot close then.
  virtual bool IsPrinting() const { return false; }

  // ---- what the list and the main window call ----
  virtual void ReInitializeDisplay() = 0;
  virtual void UnitsChanged(const runtime::units::TUnitConverter& oldUnits,
                            const runtime::units::TUnitConverter& newUnits) = 0;
  // Another view became active (plot views only).
  virtual void DeactivateForm() {}
  // A cross-section view was removed: model views drop its cutting plane.
  virtual void RemoveCrossSectionPlane() {}
  // Answers a text command of the main window; "NYI" when the view has none.
  virtual std::string HandleCommand(const std::string& command) { return "NYI"; }
  virtual void SetupViewControls() {}
  // Sends a picture of the view to the printer, the clipboard or a PNG
  // file; views without picture do nothing.
  virtual void PrintDisplay(visualization::TCopyDestination destination, const visualization::TPrintRecord& record) {}
  // Whether PrintDisplay makes a picture of the view: the main window's
  // copy, print and export controls are offered only then.
  virtual bool CanPrintDisplay() const { return false; }
  // A PNG picture of the view at the fixed picture size; nothing for views
  // without picture.
  virtual std::optional<std::string> PlotToGraphic(const visualization::TPrintRecord& record) { return std::nullopt; }
  virtual void SaveView(bool temporary) {}
  virtual void SaveChart() {}
  // Whether the view may close now: a view that holds unsaved work asks the
  // user what becomes of it (a changed chart: save it, drop the changes or
  // stay open) and answers false when the user chose to keep it open. The
  // view list asks it before every way of closing the view, once; views
  // without such work answer true.
  virtual bool MayClose() { return true; }
  // The view is about to close and the user cannot keep it open (the
  // program closes its project after a step that cannot be loaded): a view
  // that holds unsaved work asks only whether to keep it (a changed chart:
  // save it or not). The view list asks it instead of MayClose there;
  // views without such work do nothing.
  virtual void OfferToSave() {}
  // Closes the window without asking (the view list asked MayClose); the
  // window's close handler calls FormClose. Without a window FormClose
  // runs at once.
  virtual void Close() { FormClose(); }

  // The close handler: the view stays open while it is printing or while it
  // has no project; otherwise it removes itself from its view list, which
  // frees its view data and then the view. The view must not be used after
  // this returned true.
  bool FormClose();

 private:
  friend class TOutputViewList;
  std::unique_ptr<visualization::TVisualizationDataBase> FVisualizationData;
  visualization::IVisualizationProject* FProjectManager;
  TOutputViewList* FViewList = nullptr;
};

}  // namespace vrk::views
