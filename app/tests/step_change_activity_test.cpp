// A step change keeps the entity states of the mesh where they are and reads
// only the activity again: on a generated 3D project whose clay cluster is
// switched off in the second phase (its elements' material numbers made
// negative in that phase's step and load files), a model view shows the
// clay in the first and last phase and not in the second, whichever way the
// steps go, while a cluster the user hid stays hidden across every change.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/output_project_manager.h"
#include "app/project_entity_states.h"
#include "app/tests/generated_project_support.h"
#include "app/visualization_project.h"
#include "model/elem_side.h"
#include "model/mesh/soil_element.h"
#include "plot/color_table.h"
#include "plot/plot_rec_batches.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/datamodel/data_model.h"
#include "views/view_factory.h"
#include "visualization/global_settings.h"
#include "visualization/visualization_data_model.h"
#include "visualization/visualization_model_3d.h"

namespace vrk::app {
namespace {

using generated_project_testing::TGeneratedProject;

// The generator's clusters: sand (material 1) above clay (material 2).
constexpr std::int32_t kGeneratedSand = 1;
constexpr std::int32_t kGeneratedClay = 2;

// Makes the clay elements inactive in the given block files of the
// project, through the generator's own block reader.
bool SwitchOffClayIn(const TGeneratedProject& project, const std::string& files) {
  const std::string script =
      "import sys\n"
      "sys.path.insert(0, '" VRK_SOURCE_DIR
      "/bench')\n"
      "import numpy as np\n"
      "import generate_3d_project as g\n"
      "for name in (" +
      files +
      "):\n"
      "    path = '" +
      project.DataFolder().string() +
      "/' + name\n"
      "    header, blocks = g.read_blocks(path)\n"
      "    changed = []\n"
      "    for block, kind, raw in blocks:\n"
      "        if block == 'FSSOILS':\n"
      "            values = np.frombuffer(raw, '<i4').copy()\n"
      "            assert (values == 2).any()\n"
      "            values[values == 2] = -2\n"
      "            raw = values.tobytes()\n"
      "        changed.append((block, kind, raw))\n"
      "    g.write_blocks(path, header, changed)\n";
  const std::string command = "/usr/bin/python3 -c \"" + script + "\"";
  return std::system(command.c_str()) == 0;
}

// The files of phase 1: steps 1 and 2 and the phase's load file.
bool SwitchOffClayInPhase1(const TGeneratedProject& project) {
  return SwitchOffClayIn(project, "'data.001', 'data.002', 'data.l01'");
}

const reports::TReportInformation* ActivityTestReport(int id) {
  const reports::TReportInformationList& list = reports::OutputReportInfoManager()->ReportInformationList();
  const int index = list.IndexOfID(id);
  return index >= 0 ? list.Items(index) : nullptr;
}

class StepChangeActivity : public ::testing::Test {
 protected:
  StepChangeActivity() {
    plot::InitColorTable();
    reports::InitializeOutputReports();
  }
  ~StepChangeActivity() override {
    View.reset();
    Adapter.reset();
    Project.reset();
    visualization::TGlobalSettings::ResetInstance();
    reports::FinalizeOutputReports();
  }

  void Open(int step) {
    Project = Generated.Open(step);
    Adapter = std::make_unique<TOutputVisualizationProject>(*Project);
    View = std::make_unique<visualization::TVisualizationDataModel>(
        *Adapter, nullptr, ActivityTestReport(views::kReportTotalDisplacements));
    View->Initialize();
  }
  TProjectVisibilityStates& States() {
    return dynamic_cast<TProjectVisibilityStates&>(View->VisibilityManager().States());
  }
  // The state entity of the cluster with that description.
  model::IStateEntity* Cluster(const std::string& description) {
    model::IStateModel& model = *States().StateManager().Model();
    for (int i = model.DenseLeafCount(); i < model.EntityCount(); ++i)
      if (model::IStateEntity* entity = model.Entity(i); entity && entity->Description() == description) return entity;
    return nullptr;
  }
  // The clusters of the faces the view's build draws.
  std::set<std::int32_t> DrawnClusters() {
    View->Visualization()->DrawPlot();
    const auto* builder = dynamic_cast<const visualization::TVisualizationModel3D*>(View->Visualization());
    std::set<std::int32_t> clusters;
    if (builder == nullptr) return clusters;
    for (const plot::TPlotRecTris* batch : {builder->SoilPlotRecTris(), builder->ContourShadingPlotRecTris()}) {
      if (batch == nullptr) continue;
      for (int i = 0; i < batch->Count(); ++i)
        if (const model::T3DElemSide* side = batch->GetElementSide(i); side != nullptr && side->SoilElem() != nullptr)
          clusters.insert(side->SoilElem()->ClusterID());
    }
    return clusters;
  }

  // Each element is shown (active and visible in the view) as its cluster
  // should be; the faces drawn are of the clusters shown.
  void ExpectShown(bool sandShown, bool clayShown) {
    int wrong = 0;
    int elements = 0;
    for (const model::TSoilElem* element : Project->Data().SoilElementList()) {
      const bool clay = element->ClusterID() == kGeneratedClay;
      const bool expected = clay ? clayShown : sandShown;
      wrong += (element->IsActive() && States().IsVisible(*element)) != expected;
      ++elements;
    }
    EXPECT_EQ(wrong, 0) << "of " << elements << " elements";
    const std::set<std::int32_t> drawn = DrawnClusters();
    EXPECT_EQ(drawn.contains(kGeneratedSand), sandShown);
    EXPECT_EQ(drawn.contains(kGeneratedClay), clayShown);
  }
  // The tri-state of a cluster's visibility, counted from its elements: all
  // visible, none, or some.
  model::TTriState CountedVisibility(std::int32_t cluster) {
    int visible = 0;
    int all = 0;
    for (const model::TSoilElem* element : Project->Data().SoilElementList()) {
      if (element->ClusterID() != cluster) continue;
      ++all;
      visible += States().IsVisible(*element) ? 1 : 0;
    }
    return visible == 0 ? model::sFalse : visible == all ? model::sTrue : model::sMixed;
  }
  void ChangeStep(int step) {
    ASSERT_EQ(Project->SetStep(step), model::ceNone);
    View->ReInitialize();
    ASSERT_EQ(Project->GetStep(), step);
  }

  TGeneratedProject Generated{3, 3, 5};
  std::unique_ptr<TOutputProjectManager> Project;
  std::unique_ptr<TOutputVisualizationProject> Adapter;
  std::unique_ptr<visualization::TVisualizationDataModel> View;
};

TEST_F(StepChangeActivity, TheKeptStatesFollowTheActivityOfEachPhase) {
  ASSERT_TRUE(Generated.Written) << "the project generator failed";
  ASSERT_TRUE(SwitchOffClayInPhase1(Generated)) << "the clay could not be switched off";
  // Opened in phase 1, where the clay is off.
  Open(2);
  ASSERT_EQ(Project->GetStep(), 2);
  struct TCase {
    int Step;
    bool UserHidesSand;  // before the step change
    bool SandShown;
    bool ClayShown;
  };
  const TCase cases[] = {
      {2, false, true, false},  // as opened
      {3, false, true, true},   // into phase 2: the clay comes back
      {4, false, true, true},   // within phase 2
      {1, false, true, false},  // back into phase 1
      {2, false, true, false},  // within phase 1
      {0, false, true, true},   // phase 0
      {4, true, false, true},   // the user's hidden sand stays hidden
      {2, false, false, false}, {3, false, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.Step));
    if (c.UserHidesSand) {
      model::IStateEntity* sand = Cluster("Sand layer");
      ASSERT_NE(sand, nullptr);
      States().StateManager().Visibilities().SetState(*sand, false, true);
    }
    if (Project->GetStep() != c.Step) {
      ASSERT_EQ(Project->SetStep(c.Step), model::ceNone);
      View->ReInitialize();
    }
    ASSERT_EQ(Project->GetStep(), c.Step);
    // Each element is shown (active and visible in the view) as its cluster
    // is in this phase.
    int wrong = 0;
    int elements = 0;
    for (const model::TSoilElem* element : Project->Data().SoilElementList()) {
      const bool clay = element->ClusterID() == kGeneratedClay;
      const bool expected = clay ? c.ClayShown : c.SandShown;
      wrong += (element->IsActive() && States().IsVisible(*element)) != expected;
      ++elements;
    }
    EXPECT_EQ(wrong, 0) << "of " << elements << " elements";
    const std::set<std::int32_t> drawn = DrawnClusters();
    EXPECT_EQ(drawn.contains(kGeneratedSand), c.SandShown);
    EXPECT_EQ(drawn.contains(kGeneratedClay), c.ClayShown);
  }
}

// Within a phase the step change keeps the entity tree and the states;
// another phase builds them again. Here the clay is switched off in step 4
// alone, so that the kept states must follow an activity that changes
// within phase 2, and the user's hiding of a cluster, made between the
// changes, must outlast both kinds.
TEST_F(StepChangeActivity, AKeptTreeFollowsTheActivityAndTheUsersVisibility) {
  ASSERT_TRUE(Generated.Written) << "the project generator failed";
  ASSERT_TRUE(SwitchOffClayIn(Generated, "'data.004',")) << "the clay could not be switched off";
  // The entity files as a user's are, written long before: a file written
  // just now may be written again unseen within its stamp's tick, and keeps
  // no tree.
  for (const char* name : {"data.e00", "data.e01", "data.e02"})
    std::filesystem::last_write_time(Generated.DataFolder() / name,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  Open(3);
  ASSERT_EQ(Project->GetStep(), 3);
  model::TModel& entities = *Project->Model();
  struct TCase {
    int Step;
    bool Kept;      // the tree of the step before stands
    bool HideSand;  // the user hides the sand after the change
    bool ShowSand;  // the user shows it again after the change
    bool SandShown;
    bool ClayShown;
  };
  const TCase cases[] = {
      {3, true, false, false, true, true},    // as opened
      {4, true, false, false, true, false},   // within phase 2: the clay goes
      {3, true, true, false, false, true},    // and comes back; the sand hidden
      {4, true, false, false, false, false},  // hidden stays hidden
      {1, false, false, false, false, true},  // another phase: built again
      {2, true, false, false, false, true},   // within phase 1
      {3, false, false, true, true, true},    // back in phase 2; sand shown again
      {4, true, false, false, true, false},
  };
  std::uint64_t builds = entities.BuildCount();
  for (const TCase& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.Step));
    const model::TEntity* rootBefore = entities.Root();
    if (Project->GetStep() != c.Step) ChangeStep(c.Step);
    if (c.Kept) {
      EXPECT_EQ(entities.BuildCount(), builds);
      EXPECT_EQ(entities.Root(), rootBefore);
    } else {
      EXPECT_GT(entities.BuildCount(), builds);
    }
    builds = entities.BuildCount();
    if (c.HideSand || c.ShowSand) {
      model::IStateEntity* sand = Cluster("Sand layer");
      ASSERT_NE(sand, nullptr);
      States().StateManager().Visibilities().SetState(*sand, c.ShowSand, true);
    }
    ExpectShown(c.SandShown, c.ClayShown);
    // The clusters' states are the sums of their elements'.
    for (const auto& [description, id] :
         {std::pair<const char*, std::int32_t>{"Sand layer", kGeneratedSand}, {"Clay layer", kGeneratedClay}}) {
      model::IStateEntity* cluster = Cluster(description);
      ASSERT_NE(cluster, nullptr) << description;
      EXPECT_EQ(States().StateManager().Visibilities().GetTriState(*cluster), CountedVisibility(id)) << description;
    }
  }
}

}  // namespace
}  // namespace vrk::app
