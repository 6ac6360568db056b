#pragma once
// The result views of one opened project: the list owns the views (and
// through them their view data), knows the active view, hands out the
// numbers of cross sections (0 to 255), tells other parts of the program
// when view data comes and goes, and walks all views when the step, the
// units or the results change.
//
// Views enter only through AddView (the view factory) and leave through
// RemoveView (their close handler, Close, CloseAllViews or the list's
// destructor). Every way of closing a view the user takes asks the view
// first whether it may close (MayClose, MayCloseAllViews); a close the
// program forces lets it save its work first (OfferToSaveAllViews). Main
// thread only. The model views of the project walk it as the project's open
// views to draw the cuts of open cross sections.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "objectmodel/observer.h"
#include "runtime/method.h"
#include "runtime/multicast_event.h"
#include "views/mdi_view_base.h"
#include "visualization/open_cross_sections.h"

namespace vrk::views {

class TOutputViewList : public visualization::IOpenViewList {
 public:
  using TVisualizationDataCallback = runtime::TMethod<visualization::TVisualizationDataBase*>;
  using TVisualizationDataEvent = runtime::TMulticastEvent<TVisualizationDataCallback>;
  static constexpr int kCrossSectionNumbers = 256;

  // "project" is borrowed.
  explicit TOutputViewList(visualization::IVisualizationProject* project);
  // Removes every view, from the last to the first.
  ~TOutputViewList() override;
  TOutputViewList(const TOutputViewList&) = delete;
  TOutputViewList& operator=(const TOutputViewList&) = delete;

  visualization::IVisualizationProject* ProjectManager() const { return FProjectManager; }
  int Count() const override { return static_cast<int>(FViews.size()); }
  TMDIViewBase* ActiveView() const { return FActiveView; }
  // Null for an index outside 0 to Count() - 1.
  TMDIViewBase* Views(int index) const;
  visualization::TVisualizationDataBase* VisualisationData(int index) const override;
  // -1 for null or a view not in the list.
  int IndexOfView(const TMDIViewBase* view) const;

  // Raised with the view data of every added view, and of every removed
  // view before it is freed.
  TVisualizationDataEvent& OnAddedVisualizationData() { return FOnAddedVisualizationData; }
  TVisualizationDataEvent& OnRemovedVisualizationData() { return FOnRemovedVisualizationData; }
  // Notified when a cross-section view was added.
  objectmodel::TObservable& CrossSectionObserver() { return FCrossSectionObserver; }
  // Raised (sender: the list) after a view was added or removed.
  TViewNotifyEvent OnUpdate;
  // The main window's handlers, handed to every added view.
  TViewNotifyEvent OnUpdateStepsComboBox;
  TViewNotifyEvent OnUpdatePlotTypeComboBox;
  TViewNotifyEvent OnActiveFormChanged;
  // Couples an added plot view with the project's plot objects (the
  // project's scripting side installs it).
  std::function<void(TMDIViewBase& view)> OnPlotViewAdded;

  // Takes over the view; false (and the view is freed) for null.
  bool AddView(std::unique_ptr<TMDIViewBase> view);
  // Frees the view's data, then the view; false for null or a view not in
  // the list, which changes nothing.
  bool RemoveView(TMDIViewBase* view);
  // Closes the view once it may close (TMDIViewBase::MayClose: a changed
  // chart asks first); an exception of its close handler is swallowed.
  // False when the view stays open because the user chose so (or it is
  // not in the list).
  bool Close(TMDIViewBase* view);
  // Asks every view, from the last to the first, whether it may close, and
  // stops at the first that answers no: false then. What the views before
  // it were answered holds (a chart saved, or its changes dropped), so
  // that closing them afterwards asks nothing more.
  bool MayCloseAllViews();
  // Before a close of all views that the user cannot keep from happening
  // (the program closes the project): every view, from the last to the
  // first, may keep its unsaved work (TMDIViewBase::OfferToSave), so that
  // closing them afterwards asks nothing more.
  void OfferToSaveAllViews();
  // Closes the views from the last on, without asking: whoever closes them
  // all asks MayCloseAllViews first (the project closes its views only
  // after the main window asked). A view that stays open when closed (it is
  // printing) ends the loop: it is removed with the list.
  void CloseAllViews();
  // The inactive views from the last to the first, then the active one;
  // the active view stays the active view.
  void ReInitializeViews();
  void UnitsChanged(const runtime::units::TUnitConverter& oldUnits, const runtime::units::TUnitConverter& newUnits);
  // "view" must be null or in the list (std::invalid_argument otherwise,
  // before anything changes); every other plot view is deactivated.
  void ActiveFormChanged(TMDIViewBase* view);
  // The active view's display manager when it is a plot view, else that of
  // the last plot view in the list; null when there is none.
  visualization::TDisplayManager* GetActiveDisplayManager() const;
  // The active view when it is a model view, else the first model view.
  TMDIViewBase* FindActiveOrFirstSoilView() const;

  // The lowest free number, marked in use; -1 when all 256 are in use.
  int ReserveCrossSectionNumber();
  int PeekCrossSectionNumber() const;
  // Marks number (nr modulo 256) free.
  void FreeCrossectionNumber(int nr);

 private:
  std::vector<std::unique_ptr<TMDIViewBase>> FViews;
  std::vector<visualization::TVisualizationDataBase*> FVisualisationDataList;
  visualization::IVisualizationProject* FProjectManager;
  TMDIViewBase* FActiveView = nullptr;
  std::array<bool, kCrossSectionNumbers> FCrossSectionID{};
  TVisualizationDataEvent FOnAddedVisualizationData;
  TVisualizationDataEvent FOnRemovedVisualizationData;
  objectmodel::TObservable FCrossSectionObserver;
};

}  // namespace vrk::views
