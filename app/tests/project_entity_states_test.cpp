// The entity visibility of a model view over the opened reference project:
// hiding a soil cluster through the view's states leaves its elements out
// of the next build, the program-wide node switch decides whether node
// symbols are drawn, a step change keeps what the user hid, the state
// entities follow a tree another holder had rebuilt, and a result
// the view switched to reaches the view's scripting plot silently.
#include "app/project_entity_states.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/output_project_manager.h"
#include "app/tests/opened_project_support.h"
#include "app/visualization_project.h"
#include "model/entities/entity.h"
#include "model/entities/entity_model.h"
#include "model/mesh/cluster.h"
#include "model/mesh/soil_element.h"
#include "plot/color_table.h"
#include "plot/plot_data.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/datamodel/data_model.h"
#include "runtime/multicast_event.h"
#include "views/observable_plot.h"
#include "views/view_factory.h"
#include "visualization/global_settings.h"
#include "visualization/visualization_data_model.h"

namespace vrk::app {
namespace {

using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

const reports::TReportInformation* EntityStatesReport(int id) {
  const reports::TReportInformationList& list = reports::OutputReportInfoManager()->ReportInformationList();
  const int index = list.IndexOfID(id);
  return index >= 0 ? list.Items(index) : nullptr;
}

class ProjectEntityStates : public ::testing::Test {
 protected:
  ProjectEntityStates() {
    plot::InitColorTable();
    reports::InitializeOutputReports();
    Project = Copy.Open(CallType(10), -1);
  }
  ~ProjectEntityStates() override {
    View.reset();
    Adapter.reset();
    Project.reset();
    visualization::TGlobalSettings::ResetInstance();
    reports::FinalizeOutputReports();
  }

  void OpenView(bool showNodes) {
    visualization::TGlobalSettings::Instance().SetDisplayNodes(showNodes);
    Adapter = std::make_unique<TOutputVisualizationProject>(*Project);
    View = std::make_unique<visualization::TVisualizationDataModel>(
        *Adapter, nullptr, EntityStatesReport(views::kReportTotalDisplacements));
    View->Initialize();
  }
  TProjectVisibilityStates& States() {
    return dynamic_cast<TProjectVisibilityStates&>(View->VisibilityManager().States());
  }
  int DrawnNodes() {
    View->Visualization()->DrawPlot();
    const plot::TPlotRecNodeCollection* nodes = View->PlotData().PlotRecNodeCollection();
    return nodes != nullptr ? nodes->Count() : 0;
  }
  // The entity of the soil cluster with that description.
  model::IStateEntity* Cluster(const std::string& description) {
    model::IStateModel& model = *States().StateManager().Model();
    for (int i = 0; i < model.EntityCount(); ++i)
      if (model::IStateEntity* entity = model.Entity(i); entity && entity->Description() == description) return entity;
    return nullptr;
  }
  // The nodes drawn when the soil elements of the cluster are hidden: those
  // of an element of another cluster, and those of no element at all.
  int NodesOutsideCluster(std::int32_t clusterId) {
    results::TDataModel& data = Project->Data();
    std::set<const model::TNode*> inCluster, elsewhere;
    for (int i = 0; i < data.SoilElementList().Count(); ++i) {
      const model::TSoilElem* element = data.SoilElementList().Items(i);
      const bool hidden = element->Cluster() != nullptr && element->Cluster()->ID() == clusterId;
      for (const model::TNode* node : element->Nodes()) (hidden ? inCluster : elsewhere).insert(node);
    }
    int count = 0;
    for (int i = 0; i < data.Nodes().Count(); ++i)
      if (!inCluster.contains(&data.Nodes()[i]) || elsewhere.contains(&data.Nodes()[i])) ++count;
    return count;
  }

  TFootingCopy Copy;
  std::unique_ptr<TOutputProjectManager> Project;
  std::unique_ptr<TOutputVisualizationProject> Adapter;
  std::unique_ptr<visualization::TVisualizationDataModel> View;
};

TEST_F(ProjectEntityStates, HidingAClusterLeavesItsElementsOutOfTheNextBuild) {
  OpenView(true);
  const int allNodes = Project->Data().Nodes().Count();
  ASSERT_EQ(DrawnNodes(), allNodes);
  model::IStateEntity* clay = Cluster("Clay layer");
  ASSERT_NE(clay, nullptr);
  ASSERT_NE(Cluster("Sand layer"), nullptr);

  States().StateManager().Visibilities().SetState(*clay, false, true);
  // The entity file names the clay layer's cluster by its number.
  const int expected = NodesOutsideCluster(2);
  ASSERT_LT(expected, allNodes);
  EXPECT_EQ(DrawnNodes(), expected);
  results::TDataModel& data = Project->Data();
  int hiddenElements = 0;
  for (int i = 0; i < data.SoilElementList().Count(); ++i) {
    const model::TSoilElem& element = *data.SoilElementList().Items(i);
    const bool inClay = element.Cluster() != nullptr && element.Cluster()->ID() == 2;
    EXPECT_EQ(States().IsVisible(element), !inClay) << "element " << i;
    if (inClay) ++hiddenElements;
  }
  EXPECT_GT(hiddenElements, 0);
  EXPECT_EQ(plot::TTriState::sMixed, States().GetTriState(States().StateManager().Model()->Root()->Idx()));

  // A copy of the view keeps the hidden cluster.
  std::unique_ptr<plot::IVisibilityStates> copy = States().Clone();
  EXPECT_EQ(copy->GetTriState(clay->Idx()), plot::TTriState::sFalse);

  // Shown again, everything is drawn.
  States().StateManager().Visibilities().SetState(*clay, true, true);
  EXPECT_EQ(DrawnNodes(), allNodes);
}

TEST_F(ProjectEntityStates, TheNodeSwitchDecidesWhetherNodesAreDrawn) {
  for (const bool shown : {false, true}) {
    OpenView(shown);
    EXPECT_EQ(DrawnNodes(), shown ? Project->Data().Nodes().Count() : 0) << shown;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(States().IsVisible(Project->Data().Nodes()[i]), shown);
  }
}

TEST_F(ProjectEntityStates, APhaseChangeKeepsTheHiddenCluster) {
  OpenView(true);
  ASSERT_EQ(Project->GetStep(), 4);
  States().StateManager().Visibilities().SetState(*Cluster("Clay layer"), false, true);
  // The previous phase, read from its own entity file.
  ASSERT_EQ(Project->SetPhase(1), ceNone);
  ASSERT_EQ(Project->GetStep(), 2);
  View->ReInitialize();
  model::IStateEntity* clay = Cluster("Clay layer");
  ASSERT_NE(clay, nullptr);
  EXPECT_FALSE(States().StateManager().Visibilities().GetState(*clay));
  EXPECT_TRUE(States().StateManager().Visibilities().GetState(*Cluster("Sand layer")));
  EXPECT_EQ(DrawnNodes(), NodesOutsideCluster(2));
}

TEST_F(ProjectEntityStates, StateEntitiesFollowATreeRebuiltByAnotherHolder) {
  TProjectStateModel states(Project->Data(), *Project->Model());
  ASSERT_NE(states.Root(), nullptr);
  // Another phase; the entity model is asked first by someone else, so the
  // state model finds it up to date (its root perhaps at the old address).
  ASSERT_EQ(Project->SetPhase(1), ceNone);
  model::TModel& entities = *Project->Model();
  ASSERT_NE(entities.Root(), nullptr);
  ASSERT_FALSE(entities.IsOutOfDate());
  model::IStateEntity* root = states.Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root, states.StateEntityOf(entities.Root()));
  ASSERT_EQ(states.EntityCount(), entities.EntityCount());
  // Every state entity stands for an entity of the current tree.
  int checked = 0;
  for (model::TEntity* entity : entities.Entities()) {
    model::IStateEntity* state = states.StateEntityOf(entity);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->Name(), entity->Name());
    EXPECT_EQ(state, states.Entity(entity->Idx()));
    ++checked;
  }
  EXPECT_EQ(checked, entities.EntityCount());
}

struct TResultTypeCounter {
  TResultTypeCounter() { runtime::TMulticastEventManager::Register(this); }
  ~TResultTypeCounter() { runtime::TMulticastEventManager::Unregister(this); }
  void Changed(const plot::TPlotContourChangeInfo&) { ++Count; }
  int Count = 0;
};

TEST_F(ProjectEntityStates, TheViewsResultReachesItsPlotWithoutAnEvent) {
  OpenView(true);
  Project->AddPlotFromVisualizationData(View.get());
  views::TObservablePlot* plot = Project->GetPlotFromVisualizationData(View.get());
  ASSERT_NE(plot, nullptr);
  const model::TContourType before = plot->ResultType().ContourType();
  TResultTypeCounter counter;
  plot->OnResultTypeChanged().AddHandler(
      views::TObservablePlot::TResultTypeChanged::Bind<&TResultTypeCounter::Changed>(&counter));

  View->DisplayManager().SetDisplayType(EntityStatesReport(views::kReportGroundwaterHead));
  const model::TContourType picked = View->DisplayManager().MainContourType();
  ASSERT_NE(picked, before);
  Project->PlotFollowsView(View.get());
  EXPECT_EQ(plot->ResultType().ContourType(), picked);
  EXPECT_EQ(counter.Count, 0);
  plot->OnResultTypeChanged().RemoveHandler(
      views::TObservablePlot::TResultTypeChanged::Bind<&TResultTypeCounter::Changed>(&counter));
  Project->RemovePlotFromVisualizationData(View.get());
}

}  // namespace
}  // namespace vrk::app
