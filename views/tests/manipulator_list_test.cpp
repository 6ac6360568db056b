// A view's list of mouse modes: activation, notification, enabling by
// class, the sets that views get, and emptying for a rebuild.
#include "views/mousemodes/manipulator_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "views/mousemodes/camera_modes.h"
#include "views/mousemodes/edit_radii_mode.h"
#include "views/mousemodes/hint_mode.h"
#include "views/mousemodes/interactive_modes.h"
#include "views/mousemodes/view_modes.h"
#include "views/mousemodes/zoom_modes.h"
#include "views/tests/fake_manipulator_view.h"

namespace vrk::views {
namespace {

// Records its activations into a shared log.
class TLoggingMode : public plot::TManipulatorUserIO {
 public:
  // The log is a reference shared by several modes, so one vector shows the order of calls across
  // them. It has to be alive whenever a mode is activated or left.
  TLoggingMode(std::string name, std::vector<std::string>& log)
      : TManipulatorUserIO(nullptr), FName(std::move(name)), FLog(log) {}
  int GetImageIndex() const override { return 99; }
  std::string GetHintDescription() const override { return FName; }
  void Activate() override {
    // Written before the base class runs, so that anything logged from within the activation comes
    // after this entry.
    FLog.push_back("activate " + FName);
    TManipulatorUserIO::Activate();
  }
  void DeActivate() override {
    FLog.push_back("deactivate " + FName);
    TManipulatorUserIO::DeActivate();
  }

 private:
  std::string FName;
  std::vector<std::string>& FLog;
};

// The first mode added becomes the active one without a call to its Activate and without a
// notification. Before that the null mode stands in, so there is an active mode even in an empty
// list.
TEST(ManipulatorList, NewListAndFirstAddAreSilent) {
  TManipulatorList list;
  EXPECT_EQ(&list.ActiveManipulator(), &list.NullManipulator());
  EXPECT_EQ(list.NullManipulator().ImageIndex(), 0);
  EXPECT_TRUE(list.NullManipulator().HintDescription().empty());
  EXPECT_FALSE(list.HasManipulatorType<plot::TManipulatorBase>());
  std::vector<std::string> log;
  int told = 0;
  // The address is the key of the handler; the same key removes it again.
  list.AddNotifyChangeHandler(&told, [&](plot::TManipulatorBase*) { ++told; });
  list.Add(std::make_unique<TLoggingMode>("a", log));
  EXPECT_EQ(&list.ActiveManipulator(), &list.GetManipulator(0));
  list.Add(std::make_unique<TLoggingMode>("b", log));
  EXPECT_EQ(&list.ActiveManipulator(), &list.GetManipulator(0));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(told, 0);
}

TEST(ManipulatorList, ActivationOrderAndNotification) {
  TManipulatorList list;
  std::vector<std::string> log;
  std::vector<plot::TManipulatorBase*> senders;
  list.AddNotifyChangeHandler(&senders, [&](plot::TManipulatorBase* s) { senders.push_back(s); });
  list.Add(std::make_unique<TLoggingMode>("a", log));
  list.Add(std::make_unique<TLoggingMode>("b", log));
  list.SetActiveManipulator(&list.GetManipulator(0));  // already active
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(senders.empty());
  list.SetActiveManipulator(&list.GetManipulator(1));
  // The old mode is left before the new one is entered, and handlers receive the mode that is now
  // active.
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate a", "activate b"}));
  EXPECT_EQ(senders, std::vector<plot::TManipulatorBase*>{&list.GetManipulator(1)});
  // Not a member: the null mode.
  TLoggingMode stranger("x", log);
  list.SetActiveManipulator(&stranger);
  EXPECT_EQ(&list.ActiveManipulator(), &list.NullManipulator());
}

TEST(ManipulatorList, EnableByTypeTellsOnlyOnChange) {
  TManipulatorList list;
  list.Add(std::make_unique<TManipulatorZoomWindow>(nullptr));
  list.Add(std::make_unique<TManipulatorZoomOut>(nullptr));
  std::vector<plot::TManipulatorBase*> senders;
  list.AddNotifyChangeHandler(&senders, [&](plot::TManipulatorBase* s) { senders.push_back(s); });
  // The mode is enabled already, so this changes nothing and nobody is told.
  list.EnableManipulatorbyType<TManipulatorZoomOut>(true);
  EXPECT_TRUE(senders.empty());
  list.EnableManipulatorbyType<TManipulatorZoomOut>(false);
  ASSERT_EQ(senders.size(), 1u);
  // A null sender means that the enabled state of some mode changed, not the active mode. Handlers
  // must therefore check the pointer before they use it.
  EXPECT_EQ(senders[0], nullptr);
  EXPECT_FALSE(list.GetManipulator(1).Enabled());
  EXPECT_TRUE(list.GetManipulator(0).Enabled());
  list.EnableManipulatorbyType<TManipulatorHint>(false);  // no member of that class
  EXPECT_EQ(senders.size(), 1u);
}

TEST(ManipulatorList, HandlersAddedTwiceAreRemovedOneAtATime) {
  TManipulatorList list;
  std::vector<std::string> log;
  list.Add(std::make_unique<TLoggingMode>("a", log));
  list.Add(std::make_unique<TLoggingMode>("b", log));
  int told = 0;
  const auto handler = [&](plot::TManipulatorBase*) { ++told; };
  list.AddNotifyChangeHandler(&told, handler);
  list.AddNotifyChangeHandler(&told, handler);
  // One call takes away one registration: of the two, one is left and the switch below counts 1,
  // not 2. The third removal finds nothing and returns false.
  EXPECT_TRUE(list.RemoveNotifyChangeHandler(&told));
  list.SetActiveManipulator(&list.GetManipulator(1));
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(list.RemoveNotifyChangeHandler(&told));
  EXPECT_FALSE(list.RemoveNotifyChangeHandler(&told));
}

TEST(ManipulatorList, ClearSwitchesToTheNullModeBeforeFreeing) {
  TManipulatorList list;
  std::vector<std::string> log;
  list.Add(std::make_unique<TLoggingMode>("a", log));
  list.Add(std::make_unique<TLoggingMode>("b", log));
  list.SetActiveManipulator(&list.GetManipulator(1));
  // Mode b is active here. It has to be left while it still exists, otherwise its deactivation
  // would run on a freed object and the active mode would point at nothing valid. The log entry of
  // b shows that its DeActivate ran.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(&list.ActiveManipulator(), &list.NullManipulator());
  EXPECT_EQ(log.back(), "deactivate b");
  // The rebuilt list starts in its default mode.
  test_views::TFakeView view(true);
  BuildManipulatorList(list, &view, {}, {});
  EXPECT_EQ(&list.ActiveManipulator(), &list.GetManipulator(0));
  EXPECT_TRUE(list.GetManipulator(0).IsActive());
}

// The image index serves as a fingerprint of a mode, so comparing the numbers checks both which
// modes a list holds and their order.
std::vector<int> ImageIndexes(const TManipulatorList& list) {
  std::vector<int> result;
  for (int i = 0; i < list.Count(); ++i) result.push_back(list.GetManipulator(i).ImageIndex());
  return result;
}

TEST(ViewModes, ModelViewsOfACalculatedProject) {
  test_views::TFakeView view3D(true);
  TManipulatorList list3D;
  int told = 0;
  list3D.AddNotifyChangeHandler(&told, [&](plot::TManipulatorBase*) { ++told; });
  BuildManipulatorList(list3D, &view3D, {TViewModeSet::vmsModel, true, 5}, {});
  // Default, rotate, pan, zoom window, zoom out, reset, structure selection,
  // structure rectangle, partial geometry, soil rectangle, distance, hint.
  EXPECT_EQ(ImageIndexes(list3D), (std::vector<int>{22, 0, 1, 2, 11, 12, 8, 20, 7, 19, 9, 16}));
  EXPECT_NE(dynamic_cast<TManipulatorButton*>(&list3D.GetManipulator(0)), nullptr);
  EXPECT_TRUE(list3D.GetManipulator(0).IsActive());
  // Unlike a plain Add, which is silent for the first mode, building the list tells the handlers
  // once.
  EXPECT_EQ(told, 1) << "the built view announces its default mode";

  test_views::TFakeView view2D(false);
  TManipulatorList list2D;
  BuildManipulatorList(list2D, &view2D, {TViewModeSet::vmsModel, false, 5}, {});
  // Compared with the 3D list, 0 (rotate) is gone, structure selection shows 17 instead of 8, and
  // 6 comes in before the distance tool 9.
  EXPECT_EQ(ImageIndexes(list2D), (std::vector<int>{22, 1, 2, 11, 12, 17, 20, 7, 19, 6, 9, 16}));
  EXPECT_NE(dynamic_cast<TManipulatorPan2D*>(&list2D.GetManipulator(1)), nullptr);
  // The pan class takes in its 2D descendant.
  list2D.ActivateManipulatorType<TManipulatorPan>();
  EXPECT_EQ(&list2D.ActiveManipulator(), &list2D.GetManipulator(1));
}

// Works on the list of kinds alone, without a view or built modes. A kind named here may still get
// no button: BuildManipulatorList leaves some out, as the structural forces test below shows.
TEST(ViewModes, SetsByViewAndProject) {
  using K = TManipulatorKind;
  struct TSetCase {
    TViewModeContext Context;
    std::vector<K> Tail;  // after the zoom tools
  };
  TViewModeContext crossVertical{TViewModeSet::vmsCrossSection, true, 5};
  // A copy with one flag changed, so the difference between the two tails is the effect of that
  // flag. The ruler comes after the hint here; in the next copy the automatic centre line takes
  // that place.
  TViewModeContext crossLine = crossVertical;
  crossLine.CrossSectionHasRuler = true;
  TViewModeContext freeSectionForces = crossVertical;
  freeSectionForces.AutomaticCenterLine = true;
  TViewModeContext mpm{TViewModeSet::vmsModel, true, 5};
  // With this flag both structure selection modes drop out of the model set, and the soil ones
  // stay.
  mpm.IsMPM = true;
  // The last value is 1 where the other contexts have 5. The tail has no scanline, while
  // sections2D below, with 5, has one.
  TViewModeContext preview2D{TViewModeSet::vmsModel, false, 1};
  // A model view the program makes cross sections from, 2D and 3D.
  TViewModeContext sections2D{TViewModeSet::vmsModel, false, 5};
  // The cross-section line is appended at the end, in 2D as well as in 3D; the scanline appears
  // only in the 2D tail.
  sections2D.CrossSectionTool = true;
  TViewModeContext sections3D{TViewModeSet::vmsModel, true, 5};
  sections3D.CrossSectionTool = true;
  TViewModeContext plates{TViewModeSet::vmsStructures, true, 5};
  plates.ShowsPlanarStructures = true;
  TViewModeContext forces3D{TViewModeSet::vmsStructuralForces, true, 5};
  forces3D.StructuralForces3D = true;
  TViewModeContext soilForcesBusy{TViewModeSet::vmsStructuralForces, true, 5};
  soilForcesBusy.SoilStructureForces = true;
  // With both flags set only the automatic centre line is left; the import kind that forces3D gets
  // is missing.
  soilForcesBusy.InterpreterBusy = true;
  const TSetCase cases[] = {
      {crossVertical, {K::mkStructureSelection, K::mkStructureSelectRect, K::mkScanline, K::mkHint}},
      {crossLine, {K::mkStructureSelection, K::mkStructureSelectRect, K::mkScanline, K::mkHint, K::mkIRuler}},
      {freeSectionForces,
       {K::mkStructureSelection, K::mkStructureSelectRect, K::mkScanline, K::mkHint, K::mkAutomaticCenterLine}},
      {mpm, {K::mkPartialGeometry, K::mkSoilSelectRect, K::mkDistanceMes, K::mkHint}},
      {preview2D,
       {K::mkStructureSelection, K::mkStructureSelectRect, K::mkPartialGeometry, K::mkSoilSelectRect, K::mkDistanceMes,
        K::mkHint}},
      {sections2D,
       {K::mkStructureSelection, K::mkStructureSelectRect, K::mkPartialGeometry, K::mkSoilSelectRect, K::mkScanline,
        K::mkDistanceMes, K::mkHint, K::mkCrossSectionLine}},
      {sections3D,
       {K::mkStructureSelection, K::mkStructureSelectRect, K::mkPartialGeometry, K::mkSoilSelectRect, K::mkDistanceMes,
        K::mkHint, K::mkCrossSectionLine}},
      {plates, {K::mkStructureSelection, K::mkStructureSelectRect, K::mkScanline, K::mkHint, K::mkIRuler}},
      {forces3D, {K::mkAutomaticCenterLine, K::mkImportCenterLines}},
      {soilForcesBusy, {K::mkAutomaticCenterLine}},
  };
  for (const TSetCase& c : cases) {
    const std::vector<K> kinds = ManipulatorKinds(c.Context);
    // The camera and zoom modes up to the reset are cut off, so the cases list only what follows.
    // The assertion below is needed because zoomReset + 1 would run past the end if there were no
    // reset.
    const auto zoomReset = std::find(kinds.begin(), kinds.end(), K::mkZoomReset);
    ASSERT_NE(zoomReset, kinds.end());
    EXPECT_EQ(std::vector<K>(zoomReset + 1, kinds.end()), c.Tail) << "set " << int(c.Context.Set);
  }
  // The cross-section structures view always takes the 3D camera pair.
  TViewModeContext csStructures{TViewModeSet::vmsCrossSectionStructures, false, 5};
  // Index 0 is the default mode and index 1 the first camera mode. The context says false, as for
  // a 2D view, and still gets rotate.
  EXPECT_EQ(ManipulatorKinds(csStructures)[1], K::mkRotate);
}

TEST(ViewModes, StructuralForcesViewsShowNoButtonThatDoesNothing) {
  // The automatic centre-line tool gets a button only where the program
  // shows its wizard; the import button only with a view that imports.
  TViewModeContext forces3D{TViewModeSet::vmsStructuralForces, true, 5};
  forces3D.StructuralForces3D = true;
  // Builds a new view and list for each combination and returns the image indexes, so that the
  // results can be compared by content and size.
  const auto imageIndices = [&](const TViewModeContext& context, const TViewModeHandlers& handlers) {
    test_views::TFakeView view(true);
    TManipulatorList list;
    BuildManipulatorList(list, &view, context, handlers);
    std::vector<int> images;
    int automatic = 0;
    for (int i = 0; i < list.Count(); ++i) {
      images.push_back(list.GetManipulator(i).ImageIndex());
      if (dynamic_cast<TManipulatorAutomaticCenterLine*>(&list.GetManipulator(i)) != nullptr) ++automatic;
    }
    // The kinds for forces3D include the automatic centre line even without this flag, but the
    // built list has the mode only when the flag is set.
    EXPECT_EQ(automatic, context.AutomaticCenterLine ? 1 : 0);
    // Image 33 must occur as often as the automatic tool does, so no other mode may show the same
    // picture.
    EXPECT_EQ(std::count(images.begin(), images.end(), 33), automatic);
    return images;
  };
  const std::vector<int> without = imageIndices(forces3D, {});
  EXPECT_EQ(std::count(without.begin(), without.end(), 32), 0);
  TViewModeHandlers importing;
  // An empty function is enough: the button depends on whether a handler is set, not on what it
  // does.
  importing.ImportCenterLines = [] {};
  const std::vector<int> with = imageIndices(forces3D, importing);
  EXPECT_EQ(std::count(with.begin(), with.end(), 32), 1);
  EXPECT_EQ(with.size(), without.size() + 1);
  TViewModeContext offered = forces3D;
  offered.AutomaticCenterLine = true;
  EXPECT_EQ(imageIndices(offered, {}).size(), without.size() + 1);
}

// The automatic tool shows the wizard while it is active and hides it when
// it is left; closing the wizard finishes the tool, which hands the view
// no points and brings the view's close handler.
TEST(ViewModes, TheAutomaticToolShowsItsWizardWhileActive) {
  TViewModeContext plates{TViewModeSet::vmsStructuralForces, false, 5};
  plates.SoilStructureForces = true;
  plates.AutomaticCenterLine = true;
  test_views::TFakeView view(false);
  TManipulatorList list;
  int closed = 0;
  TViewModeHandlers handlers;
  // Plays the part of the view. Finishing the tool calls this, the switch to the default mode
  // leaves the tool, and leaving it hides the wizard.
  handlers.Close = [&] {
    ++closed;
    list.ActivateDefault();
  };
  BuildManipulatorList(list, &view, plates, handlers);
  TManipulatorAutomaticCenterLine* tool = nullptr;
  // Found by class, because its position depends on the modes built before it.
  for (int i = 0; i < list.Count(); ++i)
    if (auto* found = dynamic_cast<TManipulatorAutomaticCenterLine*>(&list.GetManipulator(i))) tool = found;
  ASSERT_NE(tool, nullptr);
  EXPECT_NE(tool->GetHintDescription().find("Detect center lines automatically"), std::string::npos);
  std::vector<std::string> seen;
  // Both callbacks are set before the tool becomes active, since the activation itself shows the
  // wizard.
  tool->ShowWizard = [&] { seen.push_back("show"); };
  tool->HideWizard = [&] { seen.push_back("hide"); };
  list.SetActiveManipulator(tool);
  EXPECT_EQ(seen, std::vector<std::string>{"show"});
  tool->Finish();
  EXPECT_EQ(closed, 1);
  // Hidden exactly once, although the tool is both finished and deactivated on the way.
  EXPECT_EQ(seen, (std::vector<std::string>{"show", "hide"}));
  EXPECT_EQ(&list.ActiveManipulator(), &list.GetManipulator(0));
}

TEST(ViewModes, ZoomToolsHandTheViewBackToItsDefaultMode) {
  test_views::TFakeView view(true);
  TManipulatorList list;
  int redraws = 0;
  TViewModeHandlers handlers;
  // The zoom tools end through this handler. It captures the list by reference and looks up mode 0
  // when called, as the list is still empty at this point.
  handlers.Reset = [&] { list.SetActiveManipulator(&list.GetManipulator(0)); };
  handlers.CameraChange = [&] {
    ++redraws;
    // Keeps the zoom out button in step with the camera. A change of state is told with a null
    // sender, which is why the handler below drops null pointers.
    list.EnableManipulatorbyType<TManipulatorZoomOut>(view.Camera()->IsZoomOutAvailable());
  };
  BuildManipulatorList(list, &view, {TViewModeSet::vmsModel, true, 5}, handlers);
  std::vector<plot::TManipulatorBase*> senders;
  list.AddNotifyChangeHandler(&senders, [&](plot::TManipulatorBase* s) {
    if (s) senders.push_back(s);
  });
  list.ActivateManipulatorType<TManipulatorZoomWindow>();
  auto& zoom = dynamic_cast<TManipulatorZoomWindow&>(list.ActiveManipulator());
  // The factor before zooming in; zooming out at the end has to come back to it.
  const double factor = view.Camera()->ZoomInfo().Factor();
  // A whole drag: press at (100, 100), move to (300, 120) and release there, a rectangle of 200 by
  // 20. The release zooms in and hands back to the default mode, so the reference to the tool is
  // not used after it.
  zoom.MouseDown(plot::TManMouseButton::mmbLeft, 0, 100, 100);
  EXPECT_EQ(view.Cursor, kCursorZoomRect);
  zoom.MouseMove(300, 120);
  zoom.Paint();
  // The rubber rectangle lies over the model: nothing depth sensitive.
  const auto& layer = view.Data.GetPlotElementList(plot::layerInteraction);
  ASSERT_FALSE(layer.empty());
  for (const auto& rec : layer) EXPECT_FALSE(rec->IsDepthSensitive());
  zoom.MouseUp(300, 120);
  EXPECT_GT(view.Camera()->ZoomInfo().Factor(), factor);
  EXPECT_EQ(&list.ActiveManipulator(), &list.GetManipulator(0));
  // Index 4 follows default, rotate, pan and zoom window.
  EXPECT_TRUE(list.GetManipulator(4).Enabled()) << "zoom out is available now";
  // Zoom out ends inside its activation: the default mode is active after.
  senders.clear();
  // This mode does its work in Activate and calls Reset from there, so one activation runs inside
  // another. The inner one reports the default mode first; the outer one then reports whichever
  // mode is active by that time, not the zoom out it was asked for. Hence two notifications with
  // the same sender.
  list.ActivateManipulatorType<TManipulatorZoomOut>();
  EXPECT_DOUBLE_EQ(view.Camera()->ZoomInfo().Factor(), factor);
  EXPECT_EQ(&list.ActiveManipulator(), &list.GetManipulator(0));
  ASSERT_EQ(senders.size(), 2u);
  EXPECT_EQ(senders[0], &list.GetManipulator(0));
  EXPECT_EQ(senders[1], &list.GetManipulator(0)) << "the outer activation reports the default mode too";
  EXPECT_GT(redraws, 0);
}

TEST(ViewModes, MiddleDragInTheZoomWindowDoesNothing) {
  test_views::TFakeView view(true);
  // Used without a list, so the finish callback is set by hand and counts whether the mode ever
  // ends.
  TManipulatorZoomWindow zoom(&view);
  int finished = 0;
  zoom.SetOnFinished(std::make_shared<std::function<void(plot::TManipulatorBase&, void*)>>(
      [&](plot::TManipulatorBase&, void*) { ++finished; }));
  const double factor = view.Camera()->ZoomInfo().Factor();
  // The middle button starts no rectangle, so the move, paint and release that follow must leave
  // the layer empty, the zoom factor as it was and the mode unfinished.
  zoom.MouseDown(plot::TManMouseButton::mmbMiddle, 0, 100, 100);
  zoom.MouseMove(300, 300);
  zoom.Paint();
  zoom.MouseUp(300, 300);
  EXPECT_TRUE(view.Data.GetPlotElementList(plot::layerInteraction).empty());
  EXPECT_DOUBLE_EQ(view.Camera()->ZoomInfo().Factor(), factor);
  EXPECT_EQ(finished, 0);
}

TEST(ViewModes, TheRadiiToolsThirds) {
  // Start radius before a third of the segment, end radius after two
  // thirds, both in between and at exactly one and two thirds.
  const struct {
    // Position along the segment: 0 at its start, 1 at its end; values outside that range are
    // allowed.
    double T;
    // 0 is the start radius, 1 the end radius and 2 both.
    int Index;
  } cases[] = {{0, 0}, {0.3, 0}, {1.0 / 3, 2}, {0.5, 2}, {2.0 / 3, 2}, {0.7, 1}, {1, 1}, {-0.2, 0}, {1.4, 1}};
  // The limits themselves belong to the middle: 0.3 gives 0 but 1.0 / 3 gives 2, and 2.0 / 3 gives
  // 2 but 0.7 gives 1. Points beyond the ends fall to the nearer radius, -0.2 to 0 and 1.4 to 1.
  for (const auto& c : cases) EXPECT_EQ(RadiusIndexAt(c.T), c.Index) << c.T;
}

}  // namespace
}  // namespace vrk::views
