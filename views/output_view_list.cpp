/*
 * Keeps the open result views together with a second list of their view data, and raises the
 * events that follow from a change. AddView and RemoveView are where both lists change: data is
 * announced on entry and withdrawn before its view is destroyed. The closing methods do not take a
 * view out themselves; they call its Close and look at the list again, because such calls can
 * shrink it. That is also why several loops run backwards and recheck the index.
 */
#include "views/output_view_list.h"

#include <algorithm>
#include <stdexcept>

namespace vrk::views {

TOutputViewList::TOutputViewList(visualization::IVisualizationProject* project) : FProjectManager(project) {}

TOutputViewList::~TOutputViewList() {
  while (!FViews.empty()) RemoveView(FViews.back().get());
}

TMDIViewBase* TOutputViewList::Views(int index) const {
  return index >= 0 && index < Count() ? FViews[index].get() : nullptr;
}

visualization::TVisualizationDataBase* TOutputViewList::VisualisationData(int index) const {
  // The index counts views, not entries of FVisualisationDataList, which has none for a view
  // without data.
  TMDIViewBase* view = Views(index);
  return view != nullptr ? view->VisualizationData() : nullptr;
}

int TOutputViewList::IndexOfView(const TMDIViewBase* view) const {
  if (view == nullptr) return -1;
  for (int i = 0; i < Count(); ++i)
    if (FViews[i].get() == view) return i;
  return -1;
}

bool TOutputViewList::AddView(std::unique_ptr<TMDIViewBase> view) {
  if (!view) return false;
  // Taken before the move, which leaves "view" null.
  TMDIViewBase& added = *view;
  FViews.push_back(std::move(view));
  added.FViewList = this;
  if (visualization::TVisualizationDataBase* data = added.VisualizationData()) {
    FVisualisationDataList.push_back(data);
    FOnAddedVisualizationData.Notify()(data);
    if (added.IsPlotView() && OnPlotViewAdded) OnPlotViewAdded(added);
  }
  // The view gets the handlers only when both combo box handlers are set; OnActiveFormChanged is
  // passed on even when empty.
  if (OnUpdateStepsComboBox && OnUpdatePlotTypeComboBox) {
    added.OnUpdateStepsComboBox = OnUpdateStepsComboBox;
    added.OnUpdatePlotTypeComboBox = OnUpdatePlotTypeComboBox;
    added.OnActiveFormChanged = OnActiveFormChanged;
    OnUpdateStepsComboBox(this);
    OnUpdatePlotTypeComboBox(this);
    if (OnActiveFormChanged) OnActiveFormChanged(&added);
  }
  if (OnUpdate) OnUpdate(this);
  return true;
}

bool TOutputViewList::RemoveView(TMDIViewBase* view) {
  const int index = IndexOfView(view);
  if (index < 0) return false;
  // Read now because the view is gone when the number is needed again below.
  const int crossSection = view->CrossSectionNumber();
  if (crossSection >= 0) FreeCrossectionNumber(crossSection);
  if (visualization::TVisualizationDataBase* data = view->VisualizationData()) {
    FOnRemovedVisualizationData.Notify()(data);
    // Erased before the loop, so that the data is not told of its own removal.
    std::erase(FVisualisationDataList, data);
    for (visualization::TVisualizationDataBase* other : FVisualisationDataList) other->ViewDataRemoved(*data);
    view->FVisualizationData.reset();
  }
  // Taken out of the list before it is freed, so that nothing its
  // destructor triggers finds it there.
  std::unique_ptr<TMDIViewBase> removed = std::move(FViews[index]);
  FViews.erase(FViews.begin() + index);
  removed->FViewList = nullptr;
  if (FActiveView == view) FActiveView = nullptr;
  removed.reset();
  if (crossSection >= 0)
    for (const auto& other : FViews)
      if (other->IsModelView()) other->RemoveCrossSectionPlane();
  if (OnUpdate) OnUpdate(this);
  return true;
}

namespace {

// Closing is the user's wish to be rid of the view: a view that fails on
// its way out must not keep the others (or the project) open.
void CloseUnasked(TMDIViewBase& view) {
  try {
    view.Close();
  } catch (...) {
  }
}

}  // namespace

bool TOutputViewList::Close(TMDIViewBase* view) {
  if (IndexOfView(view) < 0) return false;
  if (!view->MayClose()) return false;
  // The close handler may free the view, so nothing after this call may use it.
  CloseUnasked(*view);
  return true;
}

bool TOutputViewList::MayCloseAllViews() {
  // The list may shrink during MayClose, hence the second test of i: if five views become three
  // while i is 4, index 3 is skipped and 2 is asked next.
  for (int i = Count() - 1; i >= 0; --i)
    if (i < Count() && !FViews[i]->MayClose()) return false;
  return true;
}

void TOutputViewList::OfferToSaveAllViews() {
  for (int i = Count() - 1; i >= 0; --i)
    if (i < Count()) FViews[i]->OfferToSave();
}

void TOutputViewList::CloseAllViews() {
  while (!FViews.empty()) {
    const int before = Count();
    CloseUnasked(*FViews.back());
    // A view that stays open (printing) would be closed again and again.
    if (Count() >= before) break;
  }
}

void TOutputViewList::ReInitializeViews() {
  // Kept in a local because reinitializing the other views may change FActiveView; the address is
  // looked up again before use, as the view may have been removed meanwhile.
  TMDIViewBase* active = FActiveView;
  for (int i = Count() - 1; i >= 0; --i)
    if (i < Count() && FViews[i].get() != active) FViews[i]->ReInitializeDisplay();
  if (active != nullptr && IndexOfView(active) >= 0) active->ReInitializeDisplay();
  FActiveView = IndexOfView(active) >= 0 ? active : nullptr;
}

void TOutputViewList::UnitsChanged(const runtime::units::TUnitConverter& oldUnits,
                                   const runtime::units::TUnitConverter& newUnits) {
  for (int i = Count() - 1; i >= 0; --i) FViews[i]->UnitsChanged(oldUnits, newUnits);
}

void TOutputViewList::ActiveFormChanged(TMDIViewBase* view) {
  if (view != nullptr && IndexOfView(view) < 0)
    throw std::invalid_argument("The active form is not a view of this project");
  FActiveView = view;
  for (const auto& other : FViews)
    if (other.get() != view && other->IsPlotView()) other->DeactivateForm();
}

visualization::TDisplayManager* TOutputViewList::GetActiveDisplayManager() const {
  if (FActiveView != nullptr && FActiveView->IsPlotView()) return FActiveView->DisplayManager();
  // From the end, so the most recently added plot view wins; FindActiveOrFirstSoilView searches
  // from the front and prefers the oldest model view.
  for (int i = Count() - 1; i >= 0; --i)
    if (FViews[i]->IsPlotView()) return FViews[i]->DisplayManager();
  return nullptr;
}

TMDIViewBase* TOutputViewList::FindActiveOrFirstSoilView() const {
  if (FActiveView != nullptr && FActiveView->IsModelView()) return FActiveView;
  for (const auto& view : FViews)
    if (view->IsModelView()) return view.get();
  return nullptr;
}

int TOutputViewList::ReserveCrossSectionNumber() {
  const int nr = PeekCrossSectionNumber();
  if (nr >= 0) FCrossSectionID[nr] = true;
  return nr;
}

// With 0, 1 and 3 in use this gives 2; nothing is marked, so two calls in a row give the same
// number.
int TOutputViewList::PeekCrossSectionNumber() const {
  for (int nr = 0; nr < kCrossSectionNumbers; ++nr)
    if (!FCrossSectionID[nr]) return nr;
  return -1;
}

void TOutputViewList::FreeCrossectionNumber(int nr) {
  // The second modulo is for negative numbers, whose remainder is not positive in C++: -1 stays
  // -1, then becomes 255; 300 gives 44.
  FCrossSectionID[((nr % kCrossSectionNumbers) + kCrossSectionNumbers) % kCrossSectionNumbers] = false;
}

}  // namespace vrk::views
