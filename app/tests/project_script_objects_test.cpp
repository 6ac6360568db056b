// The real scripting objects of an opened project: the plot factory works on
// the project's "Plots" through the views the main window lends it, the
// debugger acts on the view list attached later, and the result-type tree
// is made from the loaded project's dimension and call type.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/project_views.h"
#include "app/tests/opened_project_support.h"
#include "objectmodel/errors.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_data.h"
#include "runtime/hidden_toggle_query.h"
#include "views/debug_point_markers.h"
#include "views/observable_plot.h"
#include "views/output_view_list.h"
#include "views/plot_factory.h"
#include "visualization/result_type_tree.h"

namespace vrk::app {
namespace {

using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

template <class T>
T* ScriptObject(TOutputProjectManager& project, const objectmodel::TClassDescriptor& objectClass) {
  for (objectmodel::TVrkObject* object : project.InterpreterObjects())
    if (&object->ClassType() == &objectClass) return static_cast<T*>(object);
  return nullptr;
}

// Makes a structures view by adding a plot to the project's list, as the
// view list does for a new view; finds no open view.
class TRecordingPlotViews : public IPlotFactoryViews {
 public:
  explicit TRecordingPlotViews(TOutputProjectManager& project) : FProject(project) {}
  void SelectOnly(std::span<model::TStructure* const> structures) override { Selected = structures.size(); }
  bool SelectionHasElementTypes() const override { return false; }
  bool AddStructuresView() override {
    FProject.PlotsList()->Add(objectmodel::VrkNew<views::TObservablePlot>(&FProject.ObjectManager()).release());
    return true;
  }
  bool AddSoilStructureForcesView(visualization::TVisualizationData&) override { return false; }
  bool IsStructuresViewData(const visualization::TVisualizationData&) const override { return false; }
  int AddCSStructureView(visualization::TVisualizationData&, const views::TPlotCrossSectionPoints&, bool,
                         std::string&) override {
    return -1;
  }
  int AddCrossSectionView(visualization::TVisualizationData&, const views::TPlotCrossSectionPoints&,
                          std::string&) override {
    return -1;
  }
  views::TMDIViewBase* FindOpenView(const visualization::TVisualizationDataBase*) const override { return nullptr; }
  void DelayedCloseView(views::TMDIViewBase&) override {}

  std::size_t Selected = 99;

 private:
  TOutputProjectManager& FProject;
};

TEST(ProjectScriptObjects, PlotFactoryAddsToTheProjectsPlots) {
  TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.NewProject(CallType(5));
  auto* factory = ScriptObject<views::TPlotFactory>(*project, views::TPlotFactory::StaticClass());
  ASSERT_NE(factory, nullptr);
  ASSERT_EQ(factory->Project(), &project->PlotFactoryProject());

  // Without the main window's views no view is made and none is found.
  EXPECT_THROW(factory->CreateStructurePlot({}), objectmodel::EVrkException);
  EXPECT_EQ(project->PlotsList()->Count(), 0);

  TRecordingPlotViews views(*project);
  project->PlotFactoryProject().SetViews(&views);
  views::TObservablePlot* plot = factory->CreateStructurePlot({});
  EXPECT_EQ(views.Selected, 0u);
  ASSERT_EQ(project->PlotsList()->Count(), 1);
  EXPECT_EQ(plot, project->PlotsList()->GetItem(0));
  EXPECT_EQ(project->PlotFactoryProject().PlotAt(1), nullptr);
  EXPECT_THROW(factory->DestroyStructurePlot(*plot), objectmodel::EVrkException);
  project->PlotFactoryProject().SetViews(nullptr);
}

class TListedViews : public IOutputViewList {
 public:
  explicit TListedViews(views::TOutputViewList* list) : FList(list) {}
  void ReInitializeViews() override {}
  void CloseAllViews() override {}
  views::TOutputViewList* ViewList() const override { return FList; }

 private:
  views::TOutputViewList* FList;
};

TEST(ProjectScriptObjects, DebuggerOnlyWithItsToggleAndOnTheAttachedViews) {
  TFootingCopy copy;
  EXPECT_EQ(ScriptObject<views::TVrkDebugger>(*copy.NewProject(CallType(5)), views::TVrkDebugger::StaticClass()),
            nullptr);

  runtime::SetHiddenToggleQuery([](std::string_view name) { return name == views::kDebuggingToolsToggle; });
  std::unique_ptr<TOutputProjectManager> project = copy.NewProject(CallType(5));
  runtime::SetHiddenToggleQuery(nullptr);
  auto* debugger = ScriptObject<views::TVrkDebugger>(*project, views::TVrkDebugger::StaticClass());
  ASSERT_NE(debugger, nullptr);
  EXPECT_EQ(debugger->ViewList(), nullptr);
  EXPECT_FALSE(debugger->AddPoint({1, 2, 0}));

  views::TOutputViewList list(nullptr);
  project->AttachViewList(std::make_unique<TListedViews>(&list));
  EXPECT_EQ(debugger->ViewList(), &list);
  EXPECT_FALSE(debugger->AddPoint({1, 2, 0}));  // no view open
  project->AttachViewList(std::make_unique<TOutputViewListStandIn>());
  EXPECT_EQ(debugger->ViewList(), nullptr);
  // The program's own views of the project, as the main window attaches
  // them.
  TProjectViews& views = AttachProjectViews(*project);
  EXPECT_EQ(debugger->ViewList(), &views.Views());
}

TEST(ProjectScriptObjects, ResultTypesFollowTheLoadedProject) {
  TFootingCopy copy;
  std::unique_ptr<TOutputProjectManager> project = copy.NewProject(CallType(10));
  std::vector<std::pair<bool, model::TCallType>> probed;
  project->SetResultTypeProbeModelFactory(
      [&probed](bool is3D, model::TCallType callType, bool) -> std::unique_ptr<visualization::IResultTypeProbeModel> {
        probed.emplace_back(is3D, callType);
        return nullptr;
      });
  ASSERT_TRUE(project->InitializeProject(-1));
  ASSERT_NE(project->ResultTypeMapper(), nullptr);
  // Not a store of the in-house library, so the probe model is asked, for
  // call type 10 opened as results of the 2D project.
  ASSERT_FALSE(project->Data().ResultData().IsRodkin());
  ASSERT_EQ(probed.size(), 1u);
  EXPECT_FALSE(probed[0].first);
  EXPECT_EQ(probed[0].second, model::TCallType::CalculationResults);
  auto* tree = ScriptObject<visualization::TResultTypes>(*project, visualization::TResultTypes::StaticClass());
  ASSERT_NE(tree, nullptr);
  EXPECT_FALSE(tree->Is3D());
  EXPECT_NE(tree->GetSubObjectByIdentifier("Soil"), nullptr);
  EXPECT_NE(tree->GetSubObjectByIdentifier("Plate"), nullptr);
}

}  // namespace
}  // namespace vrk::app
