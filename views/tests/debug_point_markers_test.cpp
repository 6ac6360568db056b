// Developer markers put into the plot view in front.
#include "views/debug_point_markers.h"

#include <gtest/gtest.h>

#include <memory>

#include "plot/plot_rec_symbols.h"
#include "views/tests/logged_view.h"
#include "visualization/tests/model_view_fake_project.h"

namespace vrk::views {
namespace {

// A plot view showing a real model view data.
class TModelPlotView : public TMDIViewBase {
 public:
  // The base class takes ownership of the model data; the project is passed twice, once to the
  // data and once to the view.
  explicit TModelPlotView(visualization::viewdata_test::TModelViewFakeProject& project)
      : TMDIViewBase(std::make_unique<visualization::TVisualizationDataModel>(project, nullptr, nullptr), &project) {}
  std::string GetDescription() const override { return "model"; }
  bool IsPlotView() const override { return true; }
  void ReInitializeDisplay() override {}
  void UnitsChanged(const runtime::units::TUnitConverter&, const runtime::units::TUnitConverter&) override {}
  // The downcast is unchecked and relies on the constructor above having supplied data derived
  // from TVisualizationData.
  visualization::TVisualizationBase& Builder() const {
    return *static_cast<visualization::TVisualizationData*>(VisualizationData())->Visualization();
  }
};

// Fixture with two views in one list, a plot view and a table, so that a test can choose which of
// them is in front.
class DebugPointMarkers : public ::testing::Test {
 protected:
  DebugPointMarkers() : FProject(true), FList(&FProject) {
    // The repaint hook is static and shared by all visualizations. It captures this, so the
    // destructor has to replace it with an empty one.
    visualization::TVisualizationBase::SetRepaintAllViews([this] { ++FRepaints; });
    auto plotView = std::make_unique<TModelPlotView>(FProject);
    // The raw pointer is taken before the move, since the list owns the view afterwards.
    FPlotView = plotView.get();
    FList.AddView(std::move(plotView));
    auto table = std::make_unique<test_fakes::TLoggedView>("table", test_fakes::TLoggedView::kTable, FLog);
    FTable = table.get();
    FList.AddView(std::move(table));
  }
  ~DebugPointMarkers() override { visualization::TVisualizationBase::SetRepaintAllViews({}); }

  visualization::viewdata_test::TModelViewFakeProject FProject;
  std::vector<std::string> FLog;
  // Declared after the project and the log, so the list and its views are destroyed while both
  // still exist.
  TOutputViewList FList;
  TModelPlotView* FPlotView = nullptr;
  TMDIViewBase* FTable = nullptr;
  int FRepaints = 0;
};

TEST_F(DebugPointMarkers, EachPointAddsASphereOfSymbolSizeToThePlotInFront) {
  TVrkDebugger debugger(nullptr, &FList);
  FList.ActiveFormChanged(FPlotView);
  // A reference and not a copy, so items.size() follows the markers added below.
  const auto& items = FPlotView->Builder().VisualizationItems();
  const std::size_t before = items.size();
  // Repaints caused by the setup and the activation are discarded, so the next check counts just
  // those of AddPoint.
  FRepaints = 0;
  ASSERT_TRUE(debugger.AddPoint({1, 2, 3}));
  EXPECT_GT(FRepaints, 0);
  ASSERT_TRUE(debugger.AddPoint({-4, 5, 0.5}));
  ASSERT_EQ(items.size(), before + 2);
  // Earlier markers stay.
  const geometry::TVrkPointRec expected[] = {{1, 2, 3}, {-4, 5, 0.5}};
  // New markers are appended: the first sits at index before, the second at before + 1.
  for (int i = 0; i < 2; ++i) {
    plot::TVisualizationItem* item = items[before + i];
    EXPECT_TRUE(item->IsChanged());
    // The sphere record does not come from AddPoint; it is read after the item has been asked to
    // build its plot records.
    item->VisualizeData();
    ASSERT_EQ(item->PlotRecCount(), 1);
    const auto* sphere = dynamic_cast<const plot::TPlotRecSphere*>(item->PlotRecs()[0].get());
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->P().X, expected[i].X);
    EXPECT_EQ(sphere->P().Y, expected[i].Y);
    EXPECT_EQ(sphere->P().Z, expected[i].Z);
    EXPECT_EQ(sphere->Radius(), 1.0);
    EXPECT_TRUE(sphere->UseSymbolSize());
  }
  // Moving a marker asks the view for a repaint and rebuilds it.
  auto* sample = static_cast<TVisualizationItemSample*>(items[before]);
  // The loop has already visualized this marker, so the check below shows that SetSample marks it
  // as changed.
  FRepaints = 0;
  sample->SetSample({7, 7, 7});
  EXPECT_GT(FRepaints, 0);
  EXPECT_TRUE(sample->IsChanged());
}

// The plot view stays in the list throughout, yet it gets no marker while it is not in front.
TEST_F(DebugPointMarkers, NothingWithATableOrNoViewInFront) {
  TVrkDebugger debugger(nullptr, &FList);
  const std::size_t before = FPlotView->Builder().VisualizationItems().size();
  FList.ActiveFormChanged(FTable);
  EXPECT_FALSE(debugger.AddPoint({1, 2, 3}));
  FList.ActiveFormChanged(nullptr);
  EXPECT_FALSE(debugger.AddPoint({1, 2, 3}));
  EXPECT_EQ(FPlotView->Builder().VisualizationItems().size(), before);
  // A debugger without a view list also answers false instead of failing.
  EXPECT_FALSE(TVrkDebugger(nullptr, nullptr).AddPoint({1, 2, 3}));
}

}  // namespace
}  // namespace vrk::views
