// The commands of a plot through the interpreter: a scripted plot type is
// announced once, the camera commands turn and move the view, an exported
// picture lands where asked, and a failure says why and changes nothing.
#include "views/plot_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commands/interpreter.h"
#include "objectmodel/object_manager.h"
#include "plot/plot_world.h"
#include "views/observable_plot.h"
#include "visualization/tests/model_view_fake_project.h"

namespace vrk::views {
namespace {

using visualization::viewdata_test::TModelViewFakeProject;

class TCommandPlotListener {
 public:
  // Registration comes before the fixture binds the handlers and ends with the object, in the same
  // way as for the plot's other listeners.
  TCommandPlotListener() { runtime::TMulticastEventManager::Register(this); }
  ~TCommandPlotListener() { runtime::TMulticastEventManager::Unregister(this); }
  void PlotTypeChanged(plot::TPlotType plotType) { PlotTypes.push_back(plotType); }
  void CameraChanged(TObservablePlot*) { ++CameraChanges; }
  std::vector<plot::TPlotType> PlotTypes;
  int CameraChanges = 0;
};

// The parameter is true for a three-dimensional project and false for a two-dimensional one, so
// every test below runs in both.
class PlotCommands : public ::testing::TestWithParam<bool> {
 protected:
  PlotCommands()
      : FProject(GetParam()),
        FView(FProject, nullptr, FProject.Catalogue.Items(1)),
        FInterpreter(&FManager),
        FPlot(objectmodel::VrkNew<TObservablePlot>(
            &FManager, &FView,
            TAvailablePlotTypes{{plot::ptShadings, plot::ptContourLines, plot::ptIsoAreas}, plot::ptShadings})) {
    // The commands address the plot by this name, so it has to be set before any of them runs.
    FPlot->SetName("Plot_1");
    FPlot->OnPlotTypeChanged().AddHandler(
        TObservablePlot::TPlotTypeChanged::Bind<&TCommandPlotListener::PlotTypeChanged>(&FListener));
    FPlot->OnCameraChanged().AddHandler(
        TObservablePlot::TCameraChanged::Bind<&TCommandPlotListener::CameraChanged>(&FListener));
    plot::TPlotWorld& camera = FView.PlotWorld();
    // The camera needs a drawing size and a bounding box before the zoom commands have anything to
    // work with. The drawing of 400 by 200 has the same 2 to 1 proportion as the 20 by 10 face of
    // the box.
    camera.SetDrawingWidth(400);
    camera.SetDrawingHeight(200);
    geometry::TBox model;
    model.ExpandToContain(geometry::TVrkPointRec{0, 0, 0});
    model.ExpandToContain(geometry::TVrkPointRec{20, 10, 5});
    camera.SetBoundingBox(model);
  }

  // The text may hold several commands, one on each line. The helper also checks that the returned
  // result and the interpreter's stored one agree, so each test can rely on either.
  bool Run(const std::string& text) {
    const bool success = FInterpreter.Interpret(text);
    EXPECT_EQ(success, FInterpreter.LastSuccess());
    return success;
  }

  // The order of these members matters. They are built from top to bottom, and the view, the
  // interpreter and the plot each take something declared above them. The plot comes last and is
  // destroyed first, while its listener, manager and view still exist.
  TModelViewFakeProject FProject;
  visualization::TVisualizationDataModel FView;
  objectmodel::TVrkObjectManager FManager;
  commands::TVrkInterpreter FInterpreter;
  TCommandPlotListener FListener;
  objectmodel::TVrkOwned<TObservablePlot> FPlot;
};

TEST_P(PlotCommands, AScriptedPlotTypeIsAnnouncedOnce) {
  // The plot starts with Shadings, so ContourLines is a real change and has to be announced
  // exactly once.
  ASSERT_TRUE(Run("set Plot_1.PlotType \"ContourLines\"")) << FInterpreter.LastExtraInfo();
  EXPECT_EQ(FListener.PlotTypes, (std::vector<plot::TPlotType>{plot::ptContourLines}));
  EXPECT_EQ(FPlot->PlotType(), plot::ptContourLines);
  // A plot type the result does not offer is refused and announces nothing.
  EXPECT_FALSE(Run("set Plot_1.PlotType \"NodeArrows\""));
  EXPECT_NE(FInterpreter.LastExtraInfo().find("Allowed values are"), std::string::npos);
  EXPECT_EQ(FListener.PlotTypes.size(), 1u);
  EXPECT_EQ(FPlot->PlotType(), plot::ptContourLines);
  ASSERT_TRUE(Run("set Plot_1.DrawLegend False\nset Plot_1.DrawTitle True"));
  // The two properties are read back from the view's flag manager, not from the plot, which shows
  // that the script reached the display.
  EXPECT_FALSE(FView.DisplayManager().FlagManager()->IsViewFlagSet(reports::vfLegend));
  EXPECT_TRUE(FView.DisplayManager().FlagManager()->IsViewFlagSet(reports::vfTitle));
}

TEST_P(PlotCommands, CameraCommandsMoveTheView) {
  plot::TPlotWorld& camera = FView.PlotWorld();
  ASSERT_TRUE(
      Run("zoom Plot_1 (4, 2) (8, 4)\npan Plot_1 (10, 5, 0)\nresetzoom Plot_1\nzoomtopixels Plot_1 (0, 0) "
          "(200, 100)"))
      << FInterpreter.LastExtraInfo();
  // The fake view draws nothing: resetzoom has no box to zoom to and leaves
  // the camera as it is.
  EXPECT_EQ(FListener.CameraChanges, 3);
  const bool is3D = GetParam();
  if (is3D) {
    // The camera is first turned to other angles so that resetview has something to undo. This
    // direct call announces nothing: the count goes from 3 to 5 through resetview and view alone.
    camera.SetViewPoint(0.3, 0.4);
    ASSERT_TRUE(Run("resetview Plot_1")) << FInterpreter.LastExtraInfo();
    // A separate plot world turned to the reset angles supplies the expected values, so the test
    // does not repeat how view angles become axis angles.
    plot::TPlotWorldGimbleLockZTop reference;
    reference.SetViewPoint(kResetViewAngle1, kResetViewAngle2);
    EXPECT_NEAR(camera.ZAngle(), reference.ZAngle(), 1e-12);
    EXPECT_NEAR(camera.XAngle(), reference.XAngle(), 1e-12);
    EXPECT_TRUE(Run("view Plot_1 (1, 0, 0)")) << FInterpreter.LastExtraInfo();
    EXPECT_EQ(FListener.CameraChanges, 5);
  } else {
    // The two-dimensional camera cannot turn to a direction. The command fails with a reason, and
    // the change count stays at 3.
    EXPECT_FALSE(Run("view Plot_1 (1, 0, 0)"));
    EXPECT_EQ(FInterpreter.LastExtraInfo(), "View requires gimbal lock plot world.");
    EXPECT_EQ(FListener.CameraChanges, 3);
  }
  // A point of one number, or a text where a number goes, does not fit.
  EXPECT_FALSE(Run("pan Plot_1 (1)"));
  EXPECT_EQ(FInterpreter.LastExtraInfo(), "A point is a list of two or three numbers, not 1");
  EXPECT_FALSE(Run("zoom Plot_1 (1, \"a\") (2, 3)"));
  // Position 13 falls at the start of the first point, not at the text "a" inside it, so the error
  // marks the whole argument.
  EXPECT_EQ(FInterpreter.LastErrorPos(), 13);
}

TEST_P(PlotCommands, ExportImageWritesThePictureOrSaysWhyNot) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "plot_command_export.png";
  // A picture left by an earlier run would be refused as existing already and would hide the
  // message expected below.
  std::filesystem::remove(file);
  // No picture renderer is set yet, so there is nothing to write and the command says so.
  EXPECT_FALSE(Run("exportimage Plot_1 \"" + file.string() + "\" 300 200"));
  EXPECT_EQ(FInterpreter.LastExtraInfo(),
            "The picture of Plot_1 was not written to \"" + file.string() + "\": the picture could not be drawn");
  FPlot->PictureRenderer = [](const visualization::TPrintRecord&, int width, int height) {
    return std::optional<std::string>(std::to_string(width) + "x" + std::to_string(height));
  };
  ASSERT_TRUE(Run("exportimage Plot_1 \"" + file.string() + "\" 300 200")) << FInterpreter.LastExtraInfo();
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "300x200");
  EXPECT_FALSE(Run("exportimage Plot_1 \"" + file.string() + "\" 0 200"));
  EXPECT_FALSE(Run("exportimage Plot_1 \"" + file.string() + "\" 300.5 200"));
  // An existing file is replaced only when the command says so.
  EXPECT_FALSE(Run("exportimage Plot_1 \"" + file.string() + "\" 400 200"));
  EXPECT_EQ(FInterpreter.LastExtraInfo(), "The picture of Plot_1 was not written to \"" + file.string() +
                                              "\": it exists already; give True after the size to replace it");
  // Giving False is the same as leaving the argument out: the file stays.
  EXPECT_FALSE(Run("exportimage Plot_1 \"" + file.string() + "\" 400 200 False"));
  ASSERT_TRUE(Run("exportimage Plot_1 \"" + file.string() + "\" 400 200 True")) << FInterpreter.LastExtraInfo();
  std::ifstream again(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>()), "400x200");
  // The opened project's files are never written.
  FPlot->ProtectedPaths = [&] { return TProtectedPaths{{file}, {}, {}, {}}; };
  EXPECT_FALSE(Run("exportimage Plot_1 \"" + file.string() + "\" 500 200 True"));
  EXPECT_EQ(FInterpreter.LastExtraInfo(),
            "The picture of Plot_1 was not written to \"" + file.string() + "\": it is the opened project's file");
  // Both runs of this test use the same file name, so the file is removed for the next one.
  std::filesystem::remove(file);
}

// The name function turns the parameter into 2D or 3D, which makes a failing run recognisable by
// its test name.
INSTANTIATE_TEST_SUITE_P(InTwoAndThreeDimensions, PlotCommands, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "3D" : "2D"; });

}  // namespace
}  // namespace vrk::views
