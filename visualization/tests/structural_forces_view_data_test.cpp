// The view data of structural-forces views over the view-data fake project:
// the force component in the view node ("ForceType" below
// "DisplayManager", read by Python's xml.etree; a node without it gives
// 200), the copy of a view with its component, and the texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include <pugixml.hpp>

#include "cmake/test_support/numpy_check.h"
#include "cmake/test_support/requirements.h"
#include "model/definitions/data_model_texts.h"
#include "runtime/main_thread_calls.h"
#include "runtime/task_controller.h"
#include "visualization/tests/model_view_fake_project.h"
#include "visualization/visualization_data_structural_forces.h"
#include "visualization/visualization_structural_forces.h"

namespace vrk::visualization {
namespace {

// A results project: the display managers start with its call type.
class TForceTypeViewProject : public viewdata_test::TModelViewFakeProject {
 public:
  using TModelViewFakeProject::TModelViewFakeProject;
  TDisplayManProjectData DisplayProjectData() const override {
    TDisplayManProjectData data;
    data.CallType = model::TCallType::CalculationResults;
    data.ProjectType = Is3D() ? model::pt3DKindA : model::ptUndefined;
    return data;
  }
};

TEST(StructuralForcesViewData, ForceTypeInTheViewNode) {
  TForceTypeViewProject project(true);
  project.Base.Call = model::TCallType::CalculationResults;
  TVisualizationDataStructuralForces3D view(project);
  EXPECT_EQ(view.GetContourType(), model::ctLinearStructureN);
  EXPECT_NE(dynamic_cast<TVisualizationStructuralForces*>(view.Visualization()), nullptr);
  view.SetContourType(model::ctLinearStructureM3);
  EXPECT_EQ(view.DisplayManager().GetScaleGroup(), model::sgStructuralForcesBendingMoment);
  pugi::xml_document doc;
  view.SaveToXML(doc.append_child("View"));
  const std::string path = ::testing::TempDir() + "structural_forces_view_" + std::to_string(::getpid()) + ".xml";
  const std::string without = path + ".without.xml";
  ASSERT_TRUE(doc.save_file(path.c_str()));
  const auto parsed = test_support::RunNumpy(
      "import xml.etree.ElementTree as ET\n"
      "tree = ET.parse('" +
      path +
      "')\n"
      "d = tree.getroot().find('DisplayManager')\n"
      "print(int(d.findtext('ForceType')), len(d.findall('ForceType')))\n"
      "d.remove(d.find('ForceType'))\n"
      "tree.write('" +
      without + "')\n");
  std::remove(path.c_str());
  if (VRK_AVAILABLE(parsed.has_value(), "python3 with numpy")) {
    EXPECT_EQ(*parsed, (std::vector<double>{108, 1}));
    // Read back without the element: ctNone.
    pugi::xml_document other;
    ASSERT_TRUE(other.load_file(without.c_str()));
    TVisualizationDataStructuralForces3D read(project);
    read.LoadFromXML(other.child("View"));
    EXPECT_EQ(read.GetContourType(), model::ctNone);
  }
  std::remove(without.c_str());
  // With it: the component comes back.
  TVisualizationDataStructuralForces3D read(project);
  read.LoadFromXML(doc.child("View"));
  EXPECT_EQ(read.GetContourType(), model::ctLinearStructureM3);
  // A copy shows the same component.
  const std::unique_ptr<TVisualizationDataBase> copy = view.Clone();
  auto* forces = dynamic_cast<TVisualizationDataStructuralForces3D*>(copy.get());
  ASSERT_NE(forces, nullptr);
  EXPECT_EQ(forces->GetContourType(), model::ctLinearStructureM3);
  EXPECT_EQ(view.GetStructureKindText(), "Structural forces in volume piles");
  EXPECT_EQ(view.GetDescription().rfind("Calculation results, Structural forces in volume piles, ", 0), 0u)
      << view.GetDescription();
}

// A line invalidated on workers of a loop the main thread waits for: the
// builder's items are rebuilt (on the main thread, which takes each rebuild
// while it waits) and the loop ends.
TEST(StructuralForcesViewData, ALineInvalidatedOnAWorkerIsRebuiltWithoutDeadlock) {
  runtime::MarkMainThread();
  TForceTypeViewProject project(true);
  project.WithCenterLines = true;
  TVisualizationDataStructuralForces3D view(project);
  auto* builder = dynamic_cast<TVisualizationStructuralForces*>(view.Visualization());
  ASSERT_NE(builder, nullptr);
  objectmodel::TVrkOwned<results::TStructuralForcesCenterLine> owned =
      objectmodel::VrkNew<results::TStructuralForcesCenterLine>(&project.CenterLinesManager);
  results::TStructuralForcesCenterLine* line = owned.get();
  view.CenterLineVisualizationData().AddCenterLine(owned.release());
  ASSERT_EQ(builder->CenterLineItems().size(), 2u) << "a diagram and a soil line";
  std::atomic<int> offMain{0};
  // One line is one object: the jobs take turns with it (a line is not
  // changed by two threads at once), each turn waiting for the main thread
  // to rebuild its items while that thread waits for the jobs.
  std::mutex turns;
  runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress(
      "invalidating lines",
      [&](int first, int last) {
        for (int i = first; i <= last; ++i) {
          if (!runtime::IsMainThread()) ++offMain;
          // The main thread, when it runs a job itself, keeps taking the
          // calls handed to it while it waits for its turn.
          std::unique_lock<std::mutex> turn(turns, std::defer_lock);
          while (!turn.try_lock())
            if (runtime::IsMainThread())
              runtime::WaitForQueuedMainThreadCalls(1);
            else
              std::this_thread::yield();
          line->SetIsVisible(i % 2 == 1);
        }
      },
      16);
  // The last job to run decides: hidden or shown, the items follow it.
  EXPECT_EQ(builder->CenterLineItems().size(), line->IsVisible() ? 2u : 0u);
  line->SetIsVisible(false);
  EXPECT_TRUE(builder->CenterLineItems().empty());
  std::thread worker([line] { line->SetIsVisible(true); });
  while (builder->CenterLineItems().empty()) runtime::WaitForQueuedMainThreadCalls(10);
  worker.join();
  EXPECT_EQ(builder->CenterLineItems().size(), 2u);
}

TEST(StructuralForcesViewData, PlatesOfA2DProject) {
  model::InitializeDataModelTexts();
  TForceTypeViewProject project(false);
  project.Base.Call = model::TCallType::CalculationResults;
  TVisualizationDataStructuralForces2D view(project);
  EXPECT_EQ(view.GetContourType(), model::ct2DM);
  EXPECT_NE(dynamic_cast<TVisualizationSoilStructureForces*>(view.Visualization()), nullptr);
  EXPECT_EQ(view.DisplayManager().GetScaleGroup(), model::sgStructuralForcesBendingMoment);
  view.SetContourType(model::ct2DQ);
  EXPECT_EQ(view.DisplayManager().GetScaleGroup(), model::sgStructuralForcesShearForce);
  EXPECT_EQ(view.GetStructureKindText(), "Structural forces in volume plates");
  // The catalogue has no image report of Q: the connectivity plot's
  // description names it.
  EXPECT_EQ(view.GetContourTitle(), "Connectivity plot Q");
}

}  // namespace
}  // namespace vrk::visualization
