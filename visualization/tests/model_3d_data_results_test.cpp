// The 3D builder over a loaded project: the footing3d reference project
// (a 10 m x 10 m x 5 m box of 750 ten-node tetrahedra, 1331 nodes on a
// 1 m x 1 m x 0.5 m grid, fixities on the sides and the bottom; see its
// README.txt) read by the loaders and answered by TModel3DResults.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "plot/plot_rec_collections.h"
#include "plot/plot_rec_symbols.h"
#include "visualization/model_3d_data_results.h"
#include "visualization/tests/model_3d_fixture.h"

// The opened-project helper of the results tests reads its projects from
// the results test data.
#pragma push_macro("VRK_TEST_DATA_DIR")
#undef VRK_TEST_DATA_DIR
#define VRK_TEST_DATA_DIR VRK_RESULTS_TEST_DATA_DIR
#include "results/tests/data_loader_support.h"
#pragma pop_macro("VRK_TEST_DATA_DIR")

namespace vrk::visualization::model3d_test {
namespace {

using results::data_loader_testing::kFooting3D;
using results::data_loader_testing::TOpenedProjectCopy;

class Model3DLoadedProject : public ::testing::Test {
 protected:
  Model3DLoadedProject() : Project(kFooting3D, model::TCallType::CalculationResults), Scene(1, 1, model::ctUtot) {}

  void SetUp() override {
    Loader = Project.NewLoader();
    ASSERT_TRUE(Loader->Load(2, 1)) << Loader->LoadProblems();
    ASSERT_EQ(Project.Model->SoilElementList().Count(), 750);
    Results = std::make_unique<TModel3DResults>(*Project.Model);
    Scene.Builder = std::make_unique<TVisualizationModel3D>(Scene.Display, Scene.Project, &Scene.Visibility, *Results);
    Scene.Builder->SetPlotWorld(&Scene.Camera);
  }

  TOpenedProjectCopy Project;
  TModel3DScene Scene;
  std::unique_ptr<results::TDataLoader> Loader;
  std::unique_ptr<TModel3DResults> Results;
};

TEST_F(Model3DLoadedProject, TheSurfaceIsTheBoxWithItsFixitiesPointingOutward) {
  const TModel3DNodeLists& lists = Results->NodeLists();
  ASSERT_EQ(lists.FixationsX.size(), 341u);
  ASSERT_EQ(lists.FixationsY.size(), 341u);
  ASSERT_EQ(lists.FixationsZ.size(), 121u);
  Scene.Display.FlagManager()->SetGeometryFlags({3, 10});
  Scene.Build(plot::ptNone);

  // The material faces cover the box: 2 x 10 x 10 + 4 x 10 x 5 m2.
  double area = 0;
  for (const auto& triangle : Triangles(*Scene.Builder->SoilPlotRecTris())) area += TriangleArea(triangle);
  EXPECT_NEAR(area, 400, 1e-4);

  // X: 121 nodes on x = 10 (outward +x), 121 on x = 0, the other 99 on the
  // bottom (no x part in the normal); Y alike; Z: the 121 bottom nodes.
  std::map<plot::TFixityType, int> counts;
  for (const auto& rec : Scene.Data->GetPlotElementList(plot::layerGeo))
    if (const auto* fixity = dynamic_cast<const plot::TPlotRecSymbolFixation*>(rec.get()))
      ++counts[fixity->FixityType()];
  using enum plot::TFixityType;
  EXPECT_EQ(counts,
            (std::map<plot::TFixityType, int>{
                {ftX, 99}, {ftXPos, 121}, {ftXNeg, 121}, {ftY, 99}, {ftYPos, 121}, {ftYNeg, 121}, {ftZNeg, 121}}));

  // One node symbol per surface node of the 11 x 11 x 11 node grid.
  ASSERT_NE(Scene.Data->PlotRecNodeCollection(), nullptr);
  EXPECT_EQ(Scene.Data->PlotRecNodeCollection()->Count(), 11 * 11 * 11 - 9 * 9 * 9);

  // The stress points next to the surface: every stress point but those at
  // the 4 x 4 x 4 inner box corners, each of which 24 tetrahedra share.
  const auto* collection = Scene.Data->PlotRecStressPointCollection();
  ASSERT_NE(collection, nullptr);
  EXPECT_EQ(collection->Count(), 3000 - 64 * 24);
}

}  // namespace
}  // namespace vrk::visualization::model3d_test
