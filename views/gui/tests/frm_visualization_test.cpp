// The model view form: its modes, keys to the active mode and to its own
// shortcuts, Escape and disabled modes back to the default mode.
#include "views/gui/frm_visualization.h"

#include <gtest/gtest.h>

#include <QTest>
#include <stdexcept>
#include <string>

#include "views/mousemodes/camera_modes.h"
#include "views/mousemodes/distance_mode.h"
#include "views/mousemodes/hint_mode.h"
#include "views/mousemodes/interactive_modes.h"
#include "views/mousemodes/scanline_modes.h"
#include "views/mousemodes/zoom_modes.h"
#include "views/output_view_list.h"
#include "views/tests/fake_manipulator_view.h"

namespace vrk::views::gui {
namespace {

// Drives the model view form with Qt key and mouse events and checks which mode is active, how the
// camera changed and which callbacks fired. A rig builds the form on stub data with a fixed 3D
// answer, gives it a renderer and a camera, and counts what arrives through OnKeyAction and
// OnInvalidate. The tests read the form's manipulator list, where entry 0 is the default mode and
// entry 4 is zoom out. The cross section test does without the rig and uses a stub project that
// carries a view list.
class TModelFormData : public visualization::TVisualizationDataBase {
 public:
  explicit TModelFormData(bool is3D) : TVisualizationDataBase(nullptr), FIs3D(is3D) {}
  bool GetIs3D() const override { return FIs3D; }
  void SaveToXML(pugi::xml_node) const override {}
  void LoadFromXML(const pugi::xml_node&) override {}
  std::unique_ptr<TVisualizationDataBase> Clone() const override { return std::make_unique<TModelFormData>(FIs3D); }

 private:
  bool FIs3D;
};

// The form's callbacks capture this, so a rig has to stay where it was built. Data is declared
// before Render because Render takes its address while the members are initialised.
struct TModelFormRig {
  explicit TModelFormRig(bool is3D)
      : Form(std::make_unique<TModelFormData>(is3D), nullptr, {TViewModeSet::vmsModel, is3D, 5}), Render(&Data) {
    // The camera kind has to match the flag given to the form, and it must exist before
    // SetRenderData receives its raw pointer.
    if (is3D)
      Camera = std::make_unique<test_views::TCountingCamera3D>();
    else
      Camera = std::make_unique<test_views::TCountingCamera2D>();
    Form.resize(800, 600);
    Form.SetRenderData(&Render, &Data, Camera.get());
    Form.OnKeyAction = [this](TModelViewKeyAction action) { Actions.push_back(action); };
    // True asks for a rebuild and false for a mere redraw; they are counted apart so that a test
    // can demand the former.
    Form.OnInvalidate = [this](bool everything) { everything ? ++Rebuilds : ++Redraws; };
    Form.show();
    Form.activateWindow();
    // Activation is asynchronous, so the rig waits for it before it gives the plot the focus that
    // the key tests depend on.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
    Form.Plot().setFocus();
  }
  TFrmVisualizationModel Form;
  plot::TPlotData Data;
  test_views::TClientRenderer Render;
  std::unique_ptr<plot::TPlotWorld> Camera;
  std::vector<TModelViewKeyAction> Actions;
  int Rebuilds = 0, Redraws = 0;
};

TEST(FrmVisualizationModel, ModesOfA3DAndA2DView) {
  TModelFormRig rig3D(true);
  EXPECT_EQ(rig3D.Form.ManipulatorList().Count(), 12);
  // The addresses are compared, so the active mode must be entry 0 itself and not just one of the
  // same type.
  EXPECT_EQ(&rig3D.Form.ManipulatorList().ActiveManipulator(), &rig3D.Form.ManipulatorList().GetManipulator(0));
  EXPECT_EQ(rig3D.Form.ViewTypeImage(), 25);
  EXPECT_FALSE(rig3D.Form.ManipulatorList().GetManipulator(4).Enabled()) << "nothing to zoom out to yet";
  // The count is twelve here too; the image index, 24 against 25, is what tells the two views
  // apart.
  TModelFormRig rig2D(false);
  EXPECT_EQ(rig2D.Form.ManipulatorList().Count(), 12);
  EXPECT_TRUE(rig2D.Form.ManipulatorList().HasManipulatorType<TManipulatorScanline>());
  EXPECT_EQ(rig2D.Form.ViewTypeImage(), 24);
}

TEST(FrmVisualizationModel, CtrlEExplodesOnlyIn3D) {
  TModelFormRig rig3D(true);
  QTest::keyClick(&rig3D.Form, Qt::Key_E, Qt::ControlModifier);
  QTest::keyClick(&rig3D.Form, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  // Comparing whole vectors checks the order as well: the plain shortcut gives mkaExplodeOut, the
  // one with Shift mkaExplodeIn.
  EXPECT_EQ(rig3D.Actions,
            (std::vector<TModelViewKeyAction>{TModelViewKeyAction::mkaExplodeOut, TModelViewKeyAction::mkaExplodeIn}));
  EXPECT_EQ(rig3D.Rebuilds, 2);
  TModelFormRig rig2D(false);
  QTest::keyClick(&rig2D.Form, Qt::Key_E, Qt::ControlModifier);
  QTest::keyClick(&rig2D.Form, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(rig2D.Actions.empty());
  EXPECT_EQ(rig2D.Rebuilds, 0);
}

TEST(FrmVisualizationModel, KeysReachTheActiveModeWhileThePanelHasFocus) {
  TModelFormRig rig(true);
  rig.Form.ManipulatorList().ActivateManipulatorType<TManipulatorRotate>();
  const double before = rig.Camera->ZAngle();
  QTest::keyClick(&rig.Form, Qt::Key_Left);
  EXPECT_NE(rig.Camera->ZAngle(), before) << "the arrow key turns the camera in the rotate mode";
  // The focus is the one thing that changes between the two key presses, and both go to the form,
  // not to the plot.
  rig.Form.Plot().clearFocus();
  // Read again, because the first key press has already turned the camera away from the earlier
  // angle.
  const double after = rig.Camera->ZAngle();
  QTest::keyClick(&rig.Form, Qt::Key_Left);
  EXPECT_EQ(rig.Camera->ZAngle(), after);
}

TEST(FrmVisualizationModel, EscapeAndDisabledModesReturnToTheDefault) {
  TModelFormRig rig(true);
  TManipulatorList& modes = rig.Form.ManipulatorList();
  bool selected = true;
  int cleared = 0;
  // Both callbacks share the selected flag: the first Escape finds a selection and clears it, the
  // second finds none and so ends the mode.
  rig.Form.HasSelection = [&] { return selected; };
  rig.Form.ClearSelection = [&] {
    selected = false;
    ++cleared;
  };
  modes.ActivateManipulatorType<TManipulatorHint>();
  QTest::keyClick(&rig.Form, Qt::Key_Escape);
  EXPECT_EQ(cleared, 1) << "Escape clears the selection first";
  EXPECT_NE(dynamic_cast<TManipulatorHint*>(&modes.ActiveManipulator()), nullptr);
  QTest::keyClick(&rig.Form, Qt::Key_Escape);
  EXPECT_EQ(&modes.ActiveManipulator(), &modes.GetManipulator(0));
  modes.ActivateManipulatorType<TManipulatorDistanceMes>();
  // The mode is switched off while it is active, which must not leave a disabled mode in charge.
  modes.EnableManipulatorbyType<TManipulatorDistanceMes>(false);
  EXPECT_EQ(&modes.ActiveManipulator(), &modes.GetManipulator(0));
}

TEST(FrmVisualizationModel, ZoomWindowThroughThePanel) {
  TModelFormRig rig(true);
  TManipulatorList& modes = rig.Form.ManipulatorList();
  modes.ActivateManipulatorType<TManipulatorZoomWindow>();
  TPlot& panel = rig.Form.Plot();
  const double factor = rig.Camera->ZoomInfo().Factor();
  // Press, move and release span a window of 200 by 100 pixels on the panel.
  QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  QTest::mouseMove(&panel, QPoint(300, 200));
  QTest::mouseRelease(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
  EXPECT_GT(rig.Camera->ZoomInfo().Factor(), factor);
  // One finished window ends the mode by itself; no Escape is sent.
  EXPECT_EQ(&modes.ActiveManipulator(), &modes.GetManipulator(0));
  EXPECT_TRUE(modes.GetManipulator(4).Enabled()) << "zoom out is offered after a zoom";
}

// A project whose only answer is its view list.
class TViewListProject : public visualization::IVisualizationProject {
 public:
  // Throwing makes an unexpected request for the model fail the test instead of passing unnoticed.
  visualization::IVisualizationModel& Model() override { throw std::logic_error("no model"); }
  const plot::TColorManager& ColorManager() const override { throw std::logic_error("no colours"); }
  visualization::TSelectionManager* SelectionManager() override { return nullptr; }
  bool Is3D() const override { return true; }
  bool IsMaterialPointProject() const override { return false; }
  model::TCallType CallType() const override { return model::TCallType::CalculationResults; }
  bool HasReactionForces() const override { return false; }
  void PrepareResultData(std::span<const model::TContourType>) override {}
  bool FindCurvePointLabel(const model::TNodeStressPoint&, model::TCurvePointCalcOrigin, std::string&) const override {
    return false;
  }
  const visualization::IOpenViewList* ViewList() const override { return Views; }
  const visualization::IOpenViewList* Views = nullptr;
};

TEST(FrmVisualizationModel, OpeningOrClosingACrossSectionRebuildsTheView) {
  TViewListProject project;
  TOutputViewList list(&project);
  project.Views = &list;
  int rebuilds = 0;
  {
    // Built in an inner block so that its destructor runs before the last notification. The
    // project already has its view list by then.
    TFrmVisualizationModel form(std::make_unique<TModelFormData>(true), &project, {TViewModeSet::vmsModel, true, 5});
    // The bool adds 1 for a rebuild and 0 for a redraw.
    form.OnInvalidate = [&](bool everything) { rebuilds += everything; };
    list.CrossSectionObserver().NotifyObservers();
    EXPECT_EQ(rebuilds, 1);
    form.RemoveCrossSectionPlane();
    // Removing the plane must bring the second rebuild by itself, since the test sends no
    // notification for it.
    EXPECT_EQ(rebuilds, 2);
  }
  // The form is gone, and so is its observer.
  list.CrossSectionObserver().NotifyObservers();
  EXPECT_EQ(rebuilds, 2);
}

}  // namespace
}  // namespace vrk::views::gui
