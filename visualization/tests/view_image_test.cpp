// The material points of a picture: drawn by a copy of the view's point
// renderer whose points keep their size relative to the plot.
#include "visualization/view_image.h"

#include <gtest/gtest.h>

#include "plot/opengl/opengl_renderer.h"
#include "visualization/tests/model_view_fake_project.h"

namespace vrk::visualization {
namespace {

class TNoMaterialPoints : public plot::opengl::IMPMResults {
 public:
  std::int32_t GetResultsHandle(plot::opengl::IMPMPointData*& handle) override {
    handle = nullptr;
    return 0;
  }
  std::int32_t GetMaterialPointCoordinates(std::uint64_t, double&, double&, double&) override { return 0; }
};

TEST(PictureMPMRenderer, PointsKeepTheirSizeRelativeToThePlot) {
  viewdata_test::TModelViewFakeProject project(false);
  TVisualizationDataModel view(project, nullptr, nullptr);
  // A view without material points gives its pictures none.
  EXPECT_EQ(PictureMPMRenderer(view.Renderer(), 900, 1800), nullptr);

  auto& screen = dynamic_cast<plot::opengl::TOpenGLRenderer&>(view.Renderer());
  TNoMaterialPoints points;
  screen.SetupMPMVisualization(&points);
  screen.MPMRenderer()->SetPointSize(1.0);
  ASSERT_EQ(screen.MPMRenderer()->PointSizeInPixels(), 20u);
  struct TCase {
    int PlotWidth, MonitorWidth;
    unsigned Pixels;
  };
  for (const TCase& c : {TCase{900, 1800, 10}, TCase{2700, 1800, 30}, TCase{1250, 1000, 25}, TCase{900, 0, 20}}) {
    const std::unique_ptr<plot::opengl::TMPMRendererWrapper> copy =
        PictureMPMRenderer(view.Renderer(), c.PlotWidth, c.MonitorWidth);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->PointSizeInPixels(), c.Pixels) << c.PlotWidth << " / " << c.MonitorWidth;
    EXPECT_EQ(copy->Results(), &points);
  }
  // The view's own points stay as they were.
  EXPECT_EQ(screen.MPMRenderer()->PointSizeInPixels(), 20u);
}

}  // namespace
}  // namespace vrk::visualization
