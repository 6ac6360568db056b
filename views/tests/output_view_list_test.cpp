// The project's list of result views: ownership and removal order, the
// active view, re-initialisation order and the cross-section numbers.
#include "views/output_view_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "plot/plot_data.h"
#include "plot/plot_rec_symbols.h"
#include "views/tests/logged_view.h"

namespace vrk::views {
namespace {

using test_fakes::TLoggedView;
using test_fakes::TLoggedViewData;
using visualization::TVisualizationDataBase;

// Subscribes to the list's view-data events.
class TViewDataWatcher {
 public:
  // The watcher registers itself before the test binds its methods as handlers and unregisters in
  // its destructor, so registration lasts exactly as long as the object.
  explicit TViewDataWatcher(std::vector<std::string>& log) : FLog(log) {
    runtime::TMulticastEventManager::Register(this);
  }
  ~TViewDataWatcher() { runtime::TMulticastEventManager::Unregister(this); }
  // The cast is unchecked. It holds because the views in the test using this watcher carry
  // TLoggedViewData; another data type in that list would make reading FName undefined.
  void Added(TVisualizationDataBase* data) { FLog.push_back("added " + static_cast<TLoggedViewData*>(data)->FName); }
  // Reading the name here needs data that are still alive, so the list has to raise this event
  // before it frees them.
  void Removed(TVisualizationDataBase* data) {
    FLog.push_back("removed " + static_cast<TLoggedViewData*>(data)->FName);
  }
  std::vector<std::string>& FLog;
};

class OutputViewList : public ::testing::Test {
 protected:
  // The list takes ownership and the returned pointer only observes. It is valid until the view is
  // removed or the list goes.
  TLoggedView* Add(TOutputViewList& list, const std::string& name, TLoggedView::TKind kind) {
    auto view = std::make_unique<TLoggedView>(name, kind, FLog);
    TLoggedView* raw = view.get();
    EXPECT_TRUE(list.AddView(std::move(view)));
    return raw;
  }
  std::vector<std::string> FLog;
};

// The watcher is declared before the list and so is destroyed after it. When the list goes with B
// still inside, the handlers still point to a living object.
TEST_F(OutputViewList, RemovingFreesTheViewDataThenTheView) {
  TViewDataWatcher watcher(FLog);
  TOutputViewList list(nullptr);
  list.OnAddedVisualizationData().AddHandler(
      TOutputViewList::TVisualizationDataCallback::Bind<&TViewDataWatcher::Added>(&watcher));
  list.OnRemovedVisualizationData().AddHandler(
      TOutputViewList::TVisualizationDataCallback::Bind<&TViewDataWatcher::Removed>(&watcher));
  int updates = 0;
  list.OnUpdate = [&](const void* sender) {
    EXPECT_EQ(sender, &list);
    ++updates;
  };
  TLoggedView* a = Add(list, "A", TLoggedView::kModel);
  TLoggedView* b = Add(list, "B", TLoggedView::kTable);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Views(1), b);
  // An index outside the list, below zero or equal to the count, answers null instead of throwing.
  EXPECT_EQ(list.Views(-1), nullptr);
  EXPECT_EQ(list.Views(2), nullptr);
  EXPECT_EQ(list.VisualisationData(0), a->VisualizationData());
  EXPECT_EQ(list.VisualisationData(2), nullptr);
  // Refused calls return false and raise no update: null cannot be added or removed, and neither
  // can a view be removed that was never added. The count of updates therefore stays at 2.
  EXPECT_FALSE(list.AddView(nullptr));
  EXPECT_FALSE(list.RemoveView(nullptr));
  TLoggedView stranger("S", TLoggedView::kTable, FLog);
  EXPECT_FALSE(list.RemoveView(&stranger));
  EXPECT_EQ(updates, 2);

  // A is made active first so that its removal also has to clear the active view. The log is
  // emptied afterwards to leave only the entries of the removal.
  list.ActiveFormChanged(a);
  FLog.clear();
  EXPECT_TRUE(list.RemoveView(a));
  EXPECT_EQ(FLog, (std::vector<std::string>{"removed A", "free data A", "free view A"}));
  EXPECT_EQ(list.ActiveView(), nullptr);
  // The views behind a removed one move up: B goes from index 1 to 0, so an index kept across a
  // removal is stale.
  EXPECT_EQ(list.IndexOfView(b), 0);
  EXPECT_EQ(updates, 3);
}

// The handlers are set before the view is added, because adding is the step that passes them on
// and raises them for the first time.
TEST_F(OutputViewList, HandsTheMainWindowHandlersToAddedViews) {
  TOutputViewList list(nullptr);
  std::vector<const void*> senders;
  list.OnUpdateStepsComboBox = [&](const void* sender) { senders.push_back(sender); };
  list.OnUpdatePlotTypeComboBox = [&](const void* sender) { senders.push_back(sender); };
  list.OnActiveFormChanged = [&](const void* sender) { senders.push_back(sender); };
  TLoggedView* a = Add(list, "A", TLoggedView::kPlot);
  // Adding raises the two combo box events with the list as sender and the form change with the
  // new view as sender. Both combo box handlers push the same pointer, so the order between those
  // two is not pinned down.
  EXPECT_EQ(senders, (std::vector<const void*>{&list, &list, a}));
  ASSERT_TRUE(a->OnUpdateStepsComboBox);
  // Calling the view's own copy of the handler reaches the same function, now with the view as
  // sender.
  a->OnUpdateStepsComboBox(a);
  EXPECT_EQ(senders.back(), a);
}

TEST_F(OutputViewList, ReInitialisesInactiveViewsFirstAndKeepsTheActiveOne) {
  TOutputViewList list(nullptr);
  TLoggedView* a = Add(list, "A", TLoggedView::kModel);
  Add(list, "B", TLoggedView::kPlot);
  Add(list, "C", TLoggedView::kTable);
  list.ActiveFormChanged(a);
  EXPECT_EQ(FLog, (std::vector<std::string>{"deactivate B"}));  // tables are not told
  FLog.clear();
  // C and B are handled from the back of the list and the active view A comes last. The unit
  // change below follows the same order.
  list.ReInitializeViews();
  EXPECT_EQ(FLog, (std::vector<std::string>{"reinitialise C", "reinitialise B", "reinitialise A"}));
  EXPECT_EQ(list.ActiveView(), a);
  FLog.clear();
  list.UnitsChanged(runtime::units::TUnitConverter(), runtime::units::TUnitConverter());
  EXPECT_EQ(FLog, (std::vector<std::string>{"units C", "units B", "units A"}));

  TLoggedView stranger("S", TLoggedView::kPlot, FLog);
  // A view that is not in the list is rejected with an exception, and the active view stays what
  // it was.
  EXPECT_THROW(list.ActiveFormChanged(&stranger), std::invalid_argument);
  EXPECT_EQ(list.ActiveView(), a);
  EXPECT_EQ(list.FindActiveOrFirstSoilView(), a);
  // Null is accepted where the stranger was not. The lookup still answers A, the model view at the
  // front of the list.
  list.ActiveFormChanged(nullptr);
  EXPECT_EQ(list.FindActiveOrFirstSoilView(), a);
}

TEST_F(OutputViewList, HandsOutCrossSectionNumbers) {
  TOutputViewList list(nullptr);
  // The pool holds the numbers 0 to 255, handed out in rising order. Once all are taken, both
  // reserving and peeking answer -1.
  for (int nr = 0; nr < 256; ++nr) ASSERT_EQ(list.ReserveCrossSectionNumber(), nr);
  EXPECT_EQ(list.ReserveCrossSectionNumber(), -1);
  EXPECT_EQ(list.PeekCrossSectionNumber(), -1);
  list.FreeCrossectionNumber(3);
  // 263 modulo 256 is 7, so this frees number 7.
  list.FreeCrossectionNumber(256 + 7);  // taken modulo 256
  EXPECT_EQ(list.PeekCrossSectionNumber(), 3);
  // Peeking twice gives 3 twice because it takes nothing. Reserving does take the number, and the
  // lowest free one goes first: 3, then 7.
  EXPECT_EQ(list.PeekCrossSectionNumber(), 3);
  EXPECT_EQ(list.ReserveCrossSectionNumber(), 3);
  EXPECT_EQ(list.ReserveCrossSectionNumber(), 7);
}

TEST_F(OutputViewList, RemovingACrossSectionViewFreesItsNumberAndThePlanes) {
  TOutputViewList list(nullptr);
  TLoggedView* model = Add(list, "M", TLoggedView::kModel);
  Add(list, "P", TLoggedView::kPlot);
  const int nr = list.ReserveCrossSectionNumber();
  TLoggedView* section = Add(list, "X", TLoggedView::kCrossSection);
  // The view has to carry its reserved number, since removing the view is what gives that number
  // back. Here nr is 0, the next free number is 1 while the section is open, and 0 is free again
  // afterwards.
  section->FCrossSectionNumber = nr;
  EXPECT_EQ(list.PeekCrossSectionNumber(), nr + 1);
  FLog.clear();
  EXPECT_TRUE(list.RemoveView(section));
  // The section's data and view are freed before the other views are told to drop its plane. Only
  // the model view logs this; the plot view P does not.
  EXPECT_EQ(FLog, (std::vector<std::string>{"free data X", "free view X", "drop plane M"}));
  EXPECT_EQ(list.PeekCrossSectionNumber(), nr);
  EXPECT_EQ(list.FindActiveOrFirstSoilView(), model);
}

TEST_F(OutputViewList, ClosingStopsAtAViewThatStaysOpen) {
  // The list is held by pointer so that the test can destroy it and then read the log, which
  // belongs to the fixture and outlives it.
  auto list = std::make_unique<TOutputViewList>(nullptr);
  Add(*list, "A", TLoggedView::kModel);
  TLoggedView* printing = Add(*list, "B", TLoggedView::kPlot);
  TLoggedView* failing = Add(*list, "C", TLoggedView::kTable);
  failing->FThrowOnClose = true;
  list->Close(failing);  // swallowed; the view stays
  EXPECT_EQ(list->Count(), 3);
  failing->FThrowOnClose = false;
  printing->FPrinting = true;
  list->CloseAllViews();  // closes C, then stops at the printing B
  EXPECT_EQ(list->Count(), 2);
  // Closing runs from the last view to the first. A could have closed, but it is never reached
  // because B in front of it in that order refuses.
  EXPECT_EQ(list->Views(1), printing);
  FLog.clear();
  // Destroying the list does not ask whether a view may close: B is still printing and is freed
  // all the same.
  list.reset();  // the list removes what is left, from the last on
  EXPECT_EQ(FLog, (std::vector<std::string>{"free data B", "free view B", "free data A", "free view A"}));
}

// A cross-section view whose data draws its cut into other views' plots.
class TCutViewData : public TLoggedViewData, public visualization::ICrossSectionLines {
 public:
  TCutViewData(int number, std::vector<std::string>& log) : TLoggedViewData("cut", log), FNumber(number) {}
  // The cut's number travels as the index of a line on the cross-section layer, which is where the
  // test reads it back. The coordinates play no part in the check.
  void CrossSectionToPlotData(plot::TPlotData& plotData) const override {
    plotData.AddCrossSectionLine({0, 0, 0}, {1, 0, 0}, FNumber, 0, plot::TPenStyle::psSolid, plot::layerCrossSection);
  }
  int FNumber;
};

class TCutView : public TMDIViewBase {
 public:
  // The base class takes over the data, so they live as long as the view and vanish from the list
  // together with it.
  explicit TCutView(std::unique_ptr<TCutViewData> data) : TMDIViewBase(std::move(data), nullptr) {}
  std::string GetDescription() const override { return "cut"; }
  bool IsPlotView() const override { return true; }
  void ReInitializeDisplay() override {}
  void UnitsChanged(const runtime::units::TUnitConverter&, const runtime::units::TUnitConverter&) override {}
};

TEST_F(OutputViewList, ModelViewsFindTheCutsOfTheOpenCrossSectionViews) {
  TOutputViewList list(nullptr);
  Add(list, "M", TLoggedView::kModel);
  // Cross sections 4 and 1 open in the second and third view.
  for (int number : {4, 1})
    ASSERT_TRUE(list.AddView(std::make_unique<TCutView>(std::make_unique<TCutViewData>(number, FLog))));
  // Each call fills a new plot, so a cut of a removed view cannot linger from an earlier call. The
  // cast relies on this layer holding nothing but cross-section records.
  const auto cutNumbers = [&] {
    plot::TPlotData plot;
    visualization::AddOpenCrossSectionLines(&list, plot);
    std::vector<int> numbers;
    for (const auto& rec : plot.GetPlotElementList(plot::layerCrossSection))
      numbers.push_back(static_cast<const plot::TPlotRecCrossSec&>(*rec).CrossSecIndex());
    return numbers;
  };
  // The cuts come in the order of the views, not sorted by number: 4 was opened before 1.
  EXPECT_EQ(cutNumbers(), (std::vector<int>{4, 1}));
  // Index 1 is the view of cut 4, because the model view M holds index 0. Only cut 1 is left
  // afterwards.
  ASSERT_TRUE(list.RemoveView(list.Views(1)));
  EXPECT_EQ(cutNumbers(), (std::vector<int>{1}));
}

TEST_F(OutputViewList, AViewWithoutProjectCannotBeClosedByTheUser) {
  TOutputViewList list(nullptr);
  auto view = std::make_unique<TLoggedView>("N", TLoggedView::kPlot, FLog, false);
  TLoggedView* raw = view.get();
  list.AddView(std::move(view));
  EXPECT_FALSE(raw->FormClose());
  // The refusal also holds when all views are closed at once: the call returns and the view is
  // still in the list.
  list.CloseAllViews();
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(raw->HandleCommand("anything"), "NYI");
}

}  // namespace
}  // namespace vrk::views
