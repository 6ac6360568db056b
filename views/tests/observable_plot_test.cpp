// The scripting face of a plot view: plot-type announcements, the image
// switches and the camera.
#include "views/observable_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "model/phases/phase_data.h"
#include "results/buffers/smoothing_type.h"
#include "views/plot_result_type.h"
#include "visualization/tests/model_view_fake_project.h"

namespace vrk::views {
namespace {

using visualization::viewdata_test::TModelViewFakeProject;

// Counts what the plot announces, as the view's form would hear it.
class TPlotListener {
 public:
  // The listener is registered for its whole life, and the destructor takes it out again before
  // its address becomes invalid.
  TPlotListener() { runtime::TMulticastEventManager::Register(this); }
  ~TPlotListener() { runtime::TMulticastEventManager::Unregister(this); }
  // Keeps the types in order of arrival, so one comparison checks both which types were announced
  // and how often.
  void PlotTypeChanged(plot::TPlotType plotType) { PlotTypes.push_back(plotType); }
  void CameraChanged(TObservablePlot*) { ++CameraChanges; }
  std::vector<plot::TPlotType> PlotTypes;
  int CameraChanges = 0;
};

// Members are built in the order declared, and FView takes FProject and an item of its catalogue,
// so FProject has to come first. Plots are local to the tests and are therefore destroyed before
// the manager, view and listener they use.
class ObservablePlot : public ::testing::Test {
 protected:
  explicit ObservablePlot(bool is3D = false) : FProject(is3D), FView(FProject, nullptr, FProject.Catalogue.Items(1)) {}
  // The handlers are added after construction, so the listener counts only what the plot announces
  // from then on. No phase and no result type are passed; tests that need them create the plot
  // themselves.
  objectmodel::TVrkOwned<TObservablePlot> MakePlot(TAvailablePlotTypes types) {
    auto plot = objectmodel::VrkNew<TObservablePlot>(&FManager, &FView, std::move(types));
    plot->OnPlotTypeChanged().AddHandler(
        TObservablePlot::TPlotTypeChanged::Bind<&TPlotListener::PlotTypeChanged>(&FListener));
    plot->OnCameraChanged().AddHandler(
        TObservablePlot::TCameraChanged::Bind<&TPlotListener::CameraChanged>(&FListener));
    return plot;
  }
  // The cast to a reference throws std::bad_cast if the property is of another kind, so a wrong
  // type ends the test at once.
  static objectmodel::TIPEnumeration& PlotTypeOf(TObservablePlot& plot) {
    return dynamic_cast<objectmodel::TIPEnumeration&>(*plot.GetIntrinsicPropertyByName("PlotType"));
  }
  TModelViewFakeProject FProject;
  visualization::TVisualizationDataModel FView;
  objectmodel::TVrkObjectManager FManager;
  TPlotListener FListener;
};

TEST_F(ObservablePlot, AScriptedPlotTypeIsAnnouncedOnce) {
  auto plot = MakePlot({{plot::ptShadings, plot::ptContourLines, plot::ptIsoAreas}, plot::ptShadings});
  objectmodel::TIPEnumeration& plotType = PlotTypeOf(*plot);
  EXPECT_EQ(plotType.StrValueOriginal(), "Shadings");
  EXPECT_EQ(plotType.Caption(), "Plot type");
  // Writing the property by its compact name is the way a script sets it. The single entry
  // expected next shows that one write gives one announcement.
  plotType.SetStrValueCompact("ContourLines");
  EXPECT_EQ(FListener.PlotTypes, (std::vector<plot::TPlotType>{plot::ptContourLines}));
  EXPECT_EQ(plot->PlotType(), plot::ptContourLines);
  // Only the available plot types are offered.
  EXPECT_FALSE(plotType.WouldAcceptStringValue("NodeArrows"));
  EXPECT_TRUE(plotType.WouldAcceptStringValue("IsoAreas"));
}

TEST_F(ObservablePlot, TheFormsChangesAreNotAnnouncedBack) {
  auto plot = MakePlot({{plot::ptShadings, plot::ptContourLines}, plot::ptShadings});
  // The silent setter changes the same value that PlotType() returns but leaves the listener's
  // list empty, so a form can pass on its own choice without hearing it back.
  plot->SetPlotTypeSilently(plot::ptContourLines);
  EXPECT_EQ(plot->PlotType(), plot::ptContourLines);
  // A result that does not offer contour lines switches to its default.
  plot->SetAvailablePlotTypesSilently({{plot::ptNodeArrows, plot::ptShadings}, plot::ptNodeArrows});
  EXPECT_EQ(plot->PlotType(), plot::ptNodeArrows);
  EXPECT_TRUE(FListener.PlotTypes.empty());
  // The property's list of accepted names is replaced together with the set, so the old type is
  // now refused as text too.
  EXPECT_FALSE(PlotTypeOf(*plot).WouldAcceptStringValue("ContourLines"));
}

TEST_F(ObservablePlot, WithoutPlotTypesOnlyNoneIsOffered) {
  auto plot = MakePlot({});
  // An empty set given at construction is replaced by one holding just ptNone, so the property
  // still has a value to offer.
  EXPECT_EQ(plot->AvailablePlotTypes().Types, (std::set<plot::TPlotType>{plot::ptNone}));
  EXPECT_TRUE(PlotTypeOf(*plot).WouldAcceptStringValue("None"));
  EXPECT_FALSE(PlotTypeOf(*plot).WouldAcceptStringValue("Shadings"));
}

TEST_F(ObservablePlot, SwitchesOfPicturesAndPanels) {
  auto plot = MakePlot({{plot::ptShadings}, plot::ptShadings});
  EXPECT_TRUE(plot->FDrawFrame);
  auto* title = dynamic_cast<objectmodel::TIPBoolean*>(plot->GetIntrinsicPropertyByName("DrawTitle"));
  // The pointer is used straight after this, so the test has to stop here when the property is
  // missing or of another kind.
  ASSERT_NE(title, nullptr);
  title->SetValue(true);
  // DrawTitle writes through to a flag of the view's display manager, so it is checked there in
  // both directions.
  EXPECT_TRUE(FView.DisplayManager().FlagManager()->IsViewFlagSet(reports::vfTitle));
  title->SetValue(false);
  EXPECT_FALSE(FView.DisplayManager().FlagManager()->IsViewFlagSet(reports::vfTitle));
  dynamic_cast<objectmodel::TIPText&>(*plot->GetIntrinsicPropertyByName("ProjectDescription")).SetValue("Quay wall");
  dynamic_cast<objectmodel::TIPBoolean&>(*plot->GetIntrinsicPropertyByName("DrawLogo")).SetValue(true);
  // ExportSwitches gathers the current values: the description and logo just written, the frame
  // still on from the start, and the title last switched off above.
  const TImageExportSwitches switches = plot->ExportSwitches();
  EXPECT_EQ(switches.ProjectDescription, "Quay wall");
  EXPECT_TRUE(switches.DrawLogo && switches.DrawFrame);
  EXPECT_FALSE(switches.DrawTitle);
  auto* legend = dynamic_cast<objectmodel::TIPVrkObject*>(plot->GetIntrinsicPropertyByName("LegendSettings"));
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(legend->Value(), plot->LegendSettings());
  // Comparing addresses proves that the legend settings work on the view's own legend data and not
  // on a copy.
  EXPECT_EQ(plot->LegendSettings()->LegendData(), &FView.DisplayManager().LegendData());
}

TEST_F(ObservablePlot, ExportsWithFontsFollowingTheHeight) {
  auto plot = MakePlot({{plot::ptShadings}, plot::ptShadings});
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "plot_export.png";
  std::string error;
  // No PictureRenderer has been set, so the export fails and explains itself through the error
  // text.
  EXPECT_FALSE(plot->ExportImage(file, 800, 800, true, error));  // nothing to draw with
  EXPECT_EQ(error, "the picture could not be drawn");
  std::vector<int> fontScalings;
  plot->FProjectDescription = "Quay wall";
  // The renderer records the font scaling it is given and returns plain text. The export still
  // succeeds, so ExportImage does not check that the content is a picture.
  plot->PictureRenderer = [&](const visualization::TPrintRecord& record, int width, int height) {
    fontScalings.push_back(record.FontScaling);
    EXPECT_EQ(record.ProjectDescription, "Quay wall");
    return std::optional<std::string>(std::to_string(width) + "x" + std::to_string(height));
  };
  EXPECT_TRUE(plot->ExportImage(file, 1200, 800, true, error));
  EXPECT_TRUE(plot->ExportImage(file, 1200, 801, true, error));
  // A width of zero is refused before the renderer is called: the list below holds two scalings
  // for three calls.
  EXPECT_FALSE(plot->ExportImage(file, 0, 801, true, error));
  // A height of 800 gives a font scaling of 100, and a single extra pixel, 801, already gives 101.
  EXPECT_EQ(fontScalings, (std::vector<int>{100, 101}));
  std::filesystem::remove(file);
}

TEST_F(ObservablePlot, ScaleFactorsAreThoseOfTheViewsScaleGroup) {
  auto plot = MakePlot({{plot::ptShadings}, plot::ptShadings});
  // Scale factors are kept per scale group, so the test has to look up the factors of the group
  // the view is using.
  const model::TScaleGroup group = FView.DisplayManager().GetScaleGroup();
  plot::TScaleFactorManager& factors = FView.DisplayManager().ScaleFactors();
  struct TCase {
    const char* Name;
    const char* Caption;
    plot::TScalingType Type;
  };
  for (const TCase& c : {TCase{"ScaleFactor", "Scale factor", plot::stManualScaling},
                         TCase{"LogScaleFactor", "Logarithmic scale factor", plot::stLogManualScaling}}) {
    auto* property = dynamic_cast<objectmodel::TIPDouble*>(plot->GetIntrinsicPropertyByName(c.Name));
    ASSERT_NE(property, nullptr) << c.Name;
    EXPECT_EQ(property->Caption(), c.Caption);
    // Back to automatic scaling in each round, so that the scaling type found after the write can
    // only come from the property.
    factors.SetScalingType(group, plot::stAutoScaling);
    property->SetValue(12.5);
    EXPECT_EQ(factors.GetScalingType(group), c.Type) << c.Name;
    EXPECT_DOUBLE_EQ(factors.GetScaleFactorOfType(group, c.Type), 12.5) << c.Name;
    // The factor is changed behind the property's back. Reading 3 instead of 12.5 shows that the
    // property fetches the value from the manager and keeps none of its own.
    factors.SetScaleFactorOfType(group, c.Type, 3);
    EXPECT_DOUBLE_EQ(property->Value(), 3) << c.Name;
  }
}

TEST_F(ObservablePlot, IgnoringDiscontinuitiesIsTheViewsSwitch) {
  auto plot = MakePlot({{plot::ptShadings}, plot::ptShadings});
  auto& property = dynamic_cast<objectmodel::TIPBoolean&>(*plot->GetIntrinsicPropertyByName("IgnoreDiscontinuities"));
  EXPECT_EQ(property.Caption(), "Ignore discontinuities");
  EXPECT_FALSE(property.Value());
  property.SetValue(true);
  // The switch is remembered by itself: it is on although the smoothing type, checked next,
  // remains stNoSmoothing.
  EXPECT_TRUE(FView.DisplayManager().IgnoreDiscontinuities());
  // Unsmoothed results stay unsmoothed; smoothed ones follow the switch.
  EXPECT_EQ(FView.DisplayManager().SmoothingType(), results::stNoSmoothing);
  // Switched off before normal smoothing is set, so that the next write is a real change from off
  // to on and has to alter the smoothing type.
  property.SetValue(false);
  FView.DisplayManager().SetSmoothingType(results::stNormalSmoothing);
  property.SetValue(true);
  EXPECT_EQ(FView.DisplayManager().SmoothingType(), results::stSmoothingIgnoreDiscontinuities);
  property.SetValue(false);
  EXPECT_EQ(FView.DisplayManager().SmoothingType(), results::stNormalSmoothing);
  EXPECT_FALSE(FView.DisplayManager().IgnoreDiscontinuities());
}

// What a script sets of the view's drawing reaches the view once per write,
// so that it draws itself anew; what it reads or other switches do not.
TEST_F(ObservablePlot, ViewSettingsWrittenByAScriptAreShownByTheView) {
  auto plot = MakePlot({{plot::ptShadings}, plot::ptShadings});
  int shown = 0;
  // Counts the requests to redraw. The plot calls this function directly; it is not one of the
  // multicast events the listener hears.
  plot->OnViewSettingsChanged = [&shown] { ++shown; };
  const auto number = [](objectmodel::TVrkObservableObject& owner, const char* name) -> objectmodel::TIPDouble& {
    return dynamic_cast<objectmodel::TIPDouble&>(*owner.GetIntrinsicPropertyByName(name));
  };
  // Writes to the legend settings must also reach the plot's callback, although they are made on a
  // separate object.
  TLegendSettings& legend = *plot->LegendSettings();
  struct TCase {
    const char* What;
    std::function<void()> Write;
    int Shown;
  };
  // The rows run in order on the same plot and their effects add up, so the checks after the loop
  // see the values written here. Intervals and Grayscale are reached through typed property keys,
  // the others by name.
  const TCase cases[] = {
      {"ScaleFactor", [&] { number(*plot, "ScaleFactor").SetValue(100); }, 1},
      {"LogScaleFactor", [&] { number(*plot, "LogScaleFactor").SetValue(3); }, 1},
      {"IgnoreDiscontinuities",
       [&] {
         dynamic_cast<objectmodel::TIPBoolean&>(*plot->GetIntrinsicPropertyByName("IgnoreDiscontinuities"))
             .SetValue(true);
       },
       1},
      {"LegendSettings.MaxValue", [&] { number(legend, "MaxValue").SetValue(0.05); }, 1},
      {"LegendSettings.MinValue", [&] { number(legend, "MinValue").SetValue(-0.01); }, 1},
      {"LegendSettings.Intervals", [&] { legend.Property(TLegendSettings::Intervals).SetValue(8); }, 1},
      {"LegendSettings.Grayscale", [&] { legend.Property(TLegendSettings::Grayscale).SetValue(true); }, 1},
      {"reading them", [&] { (void)number(*plot, "ScaleFactor").Value(), (void)number(legend, "MaxValue").Value(); },
       0},
      {"DrawFrame",
       [&] { dynamic_cast<objectmodel::TIPBoolean&>(*plot->GetIntrinsicPropertyByName("DrawFrame")).SetValue(false); },
       0},
  };
  for (const TCase& c : cases) {
    // Reset before each row, so that Shown is the count for this write alone.
    shown = 0;
    c.Write();
    EXPECT_EQ(shown, c.Shown) << c.What;
  }
  EXPECT_DOUBLE_EQ(FView.DisplayManager().LegendData().MaxValue(), 0.05);
  // The limits written in the table have taken effect in the view's legend data, which no longer
  // scales automatically.
  EXPECT_FALSE(FView.DisplayManager().LegendData().AutoScale());
}

TEST_F(ObservablePlot, ZoomAndPanMoveThe2DCamera) {
  auto plot = MakePlot({{plot::ptShadings}, plot::ptShadings});
  plot::TPlotWorld& camera = FView.PlotWorld();
  // With a drawing of 400 by 200 and a zoom box 4 wide and 2 high, both directions give 100 pixels
  // per unit, so the box should fill the view and its centre should land at (200, 100).
  camera.SetDrawingWidth(400);
  camera.SetDrawingHeight(200);
  geometry::TBox model;
  model.ExpandToContain(geometry::TVrkPointRec{0, 0, 0});
  model.ExpandToContain(geometry::TVrkPointRec{20, 10, 0});
  camera.SetBoundingBox(model);

  // The zoomed box fills the view in one direction and is centred.
  plot->Zoom({4, 2, 0}, {8, 4, 0});
  EXPECT_EQ(FListener.CameraChanges, 1);
  // Pixel rows count downwards while the model's Y points up, so the upper left corner (4, 4)
  // gives the smaller pixel coordinates and (8, 2) the larger.
  const geometry::TVrkPointRec low = camera.ProjectOnClientRect({4, 4, 0});
  const geometry::TVrkPointRec high = camera.ProjectOnClientRect({8, 2, 0});
  EXPECT_NEAR((low.X + high.X) / 2, 200, 2);
  EXPECT_NEAR((low.Y + high.Y) / 2, 100, 2);
  // Only one direction has to fit, within three pixels, because a box of other proportions than
  // the view cannot fill both.
  EXPECT_TRUE(std::fabs(high.X - low.X - 400) < 3 || std::fabs(high.Y - low.Y - 200) < 3)
      << low.X << " " << high.X << " " << low.Y << " " << high.Y;

  // Panning centres a position at the same zoom.
  const double width = high.X - low.X;
  plot->Pan({10, 5, 0});
  const geometry::TVrkPointRec centre = camera.ProjectOnClientRect({10, 5, 0});
  EXPECT_NEAR(centre.X, 200, 2);
  EXPECT_NEAR(centre.Y, 100, 2);
  // The same two model points must lie as far apart in pixels as before the pan; a difference
  // would mean that the zoom had changed.
  EXPECT_NEAR(camera.ProjectOnClientRect({8, 2, 0}).X - camera.ProjectOnClientRect({4, 4, 0}).X, width, 2);
  EXPECT_EQ(FListener.CameraChanges, 2);

  // A coordinate of 1e12 is far beyond the range of a 32-bit integer. The call throws, and the
  // unchanged count below shows that no camera change is announced.
  EXPECT_THROW(plot->ZoomToPixels({0, 0, 0}, {1e12, 10, 0}), objectmodel::EVrkException);
  EXPECT_EQ(FListener.CameraChanges, 2);
}

// Phases 0 (steps 1 and 2), 1 (steps 3 and 4) and 2 (no steps); the
// project is at step 1 of phase 0.
class TStagesProject : public model::IProjectManager {
 public:
  explicit TStagesProject(objectmodel::TVrkObjectManager& manager) {
    for (int id : {0, 1, 2}) {
      auto phase = std::make_unique<model::TPhaseData>();
      phase->SetID(id);
      FPhases.Add(std::move(phase));
      // Identifiers are added in the order 0, 1, 2, so the identifier also serves as the index in
      // FPhases and PhaseObjects.
      PhaseObjects.push_back(objectmodel::VrkNew<model::TCalculationPhase>(&manager, this, &FPhases[id]));
      if (id == 2) continue;
      // Phase 0 gets steps 1 and 2, phase 1 gets 2 * 1 + 1 = 3 and 4.
      for (int step = 2 * id + 1; step <= 2 * id + 2; ++step) {
        StepObjects.push_back(
            objectmodel::VrkNew<model::TCalculationStep>(&manager, this, PhaseObjects.back().get(), step));
        // The phase's list receives a plain pointer; StepObjects holds the owning reference.
        PhaseObjects.back()->Steps().Add(StepObjects.back().get());
      }
    }
  }
  std::int32_t GetStep() const override { return Step; }
  std::int32_t GetPhase() const override { return Phase; }
  const model::TPhaseDataList* PhaseList() const override { return &FPhases; }
  model::TChangeStepErrorType SetStep(std::int32_t step) override {
    // Only step 1, where the project starts, is refused. Moving away to another step still works,
    // so just the way back fails, and Step and Phase keep their values.
    if (RefuseReturn && step == 1) return model::ceProjectModified;
    Step = step;
    // The inverse of the numbering in the constructor, by integer division: steps 1 and 2 give 0,
    // steps 3 and 4 give 1.
    Phase = (step - 1) / 2;
    return model::ceNone;
  }
  // Moves the phase alone and leaves Step as it is, unlike SetStep, which keeps the two in
  // agreement.
  model::TChangeStepErrorType SetPhase(std::int32_t phaseID) override {
    Phase = phaseID;
    return model::ceNone;
  }
  void CreateCalculationInfoAndReached(std::int32_t, std::int32_t, objectmodel::TVrkOwned<model::TCalcInfo>&,
                                       objectmodel::TVrkOwned<model::TReached>&) override {}
  // Hands out plain pointers in creation order; PhaseObjects remains the owner, so they are valid
  // as long as this project lives.
  std::vector<model::TCalculationPhase*> Phases() const override {
    std::vector<model::TCalculationPhase*> result;
    for (const auto& phase : PhaseObjects) result.push_back(phase.get());
    return result;
  }
  std::vector<model::TCalculationStep*> Steps() const override {
    std::vector<model::TCalculationStep*> result;
    for (const auto& step : StepObjects) result.push_back(step.get());
    return result;
  }

  // Public, so that the tests can see directly whether a plot moved the project or left it alone.
  std::int32_t Step = 1, Phase = 0;
  bool RefuseReturn = false;
  std::vector<objectmodel::TVrkOwned<model::TCalculationPhase>> PhaseObjects;
  std::vector<objectmodel::TVrkOwned<model::TCalculationStep>> StepObjects;

 private:
  model::TPhaseDataList FPhases;
};

TEST_F(ObservablePlot, StepAndPhaseFollowThePhaseBehaviour) {
  TStagesProject stages(FManager);
  auto plot = objectmodel::VrkNew<TObservablePlot>(
      &FManager, &FView, TAvailablePlotTypes{{plot::ptShadings}, plot::ptShadings}, stages.PhaseObjects[1].get());
  plot->OnPlotTypeChanged().AddHandler(
      TObservablePlot::TPlotTypeChanged::Bind<&TPlotListener::PlotTypeChanged>(&FListener));
  // A plot of its own phase starts at the phase's last step.
  EXPECT_EQ(plot->Phase(), stages.PhaseObjects[1].get());
  // StepObjects counts from zero while steps count from one, so index 3 is step 4, the last one of
  // phase 1.
  EXPECT_EQ(plot->Step(), stages.StepObjects[3].get());
  auto& step = dynamic_cast<objectmodel::TIPVrkObject&>(*plot->GetIntrinsicPropertyByName("Step"));
  auto& phase = dynamic_cast<objectmodel::TIPVrkObject&>(*plot->GetIntrinsicPropertyByName("Phase"));
  // Writing a step also moves the plot to the phase that owns it, here from phase 1 to phase 0.
  step.SetValue(stages.StepObjects[0].get());
  EXPECT_EQ(plot->Phase(), stages.PhaseObjects[0].get());
  EXPECT_EQ(stages.Step, 1);  // the project stays where it is
  // A phase without steps leaves the plot with neither.
  phase.SetValue(stages.PhaseObjects[2].get());
  EXPECT_EQ(plot->Step(), nullptr);
  EXPECT_EQ(plot->Phase(), nullptr);

  // Following the project: reading asks for its current stages, writing
  // moves it. The behaviour change is announced like a plot-type change.
  phase.SetValue(stages.PhaseObjects[1].get());
  auto& behaviour = dynamic_cast<objectmodel::TIPEnumeration&>(*plot->GetIntrinsicPropertyByName("PhaseBehaviour"));
  EXPECT_EQ(behaviour.Caption(), "Phase behaviour");
  EXPECT_EQ(behaviour.StrValueOriginal(), "PlotPhase");
  // The plot has its own phase 1 again at this point while the project is at step 1 of phase 0, so
  // the values read below can only come from the project.
  behaviour.SetStrValueCompact("ProjectPhase");
  // The change of behaviour is sent with the unchanged plot type. It is the sole entry, so the
  // step and phase writes before it announced nothing.
  EXPECT_EQ(FListener.PlotTypes, (std::vector<plot::TPlotType>{plot::ptShadings}));
  EXPECT_EQ(plot->Step(), stages.StepObjects[0].get());
  EXPECT_EQ(plot->Phase(), stages.PhaseObjects[0].get());
  // Index 2 is step 3. The write goes to the project's SetStep, which also sets its phase to (3 -
  // 1) / 2 = 1.
  step.SetValue(stages.StepObjects[2].get());
  EXPECT_EQ(stages.Step, 3);
  EXPECT_EQ(plot->Step(), stages.StepObjects[2].get());
  // Clearing the step while following the project leaves the plot with no step and no phase; it
  // does not fall back on the project's current ones.
  step.SetValue(nullptr);
  EXPECT_EQ(plot->Step(), nullptr);
  EXPECT_EQ(plot->Phase(), nullptr);
}

TEST_F(ObservablePlot, APictureOfItsOwnStepIsDrawnInThatStep) {
  TStagesProject stages(FManager);
  auto plot = objectmodel::VrkNew<TObservablePlot>(
      &FManager, &FView, TAvailablePlotTypes{{plot::ptShadings}, plot::ptShadings}, stages.PhaseObjects[1].get());
  std::vector<int> drawnAt;
  // Notes the project's step at the moment of drawing, because CreateGraphic moves the project and
  // has put it back by the time it returns.
  plot->PictureRenderer = [&](const visualization::TPrintRecord&, int, int) {
    drawnAt.push_back(stages.Step);
    // The minimum and maximum are locked while the picture is drawn and released afterwards, as
    // the check after the call shows.
    EXPECT_TRUE(FView.DisplayManager().MinMaxLocked());
    return std::optional<std::string>("picture");
  };
  const visualization::TPrintRecord record;
  EXPECT_EQ(plot->CreateGraphic(record, 10, 10), std::optional<std::string>("picture"));
  // The plot's own step is 4, the last of phase 1, and the picture was drawn once, in that step.
  EXPECT_EQ(drawnAt, std::vector<int>{4});
  EXPECT_EQ(stages.Step, 1);
  EXPECT_FALSE(FView.DisplayManager().MinMaxLocked());
  // A project that cannot go back gives no picture.
  stages.RefuseReturn = true;
  // The project leaves step 1 for the picture, but SetStep(1) now answers ceProjectModified, so
  // the result is empty even though the renderer itself can deliver.
  EXPECT_EQ(plot->CreateGraphic(record, 10, 10), std::nullopt);
}

// Same fixture with a 3D project, for the camera calls that a 2D view refuses.
class ObservablePlot3D : public ObservablePlot {
 protected:
  ObservablePlot3D() : ObservablePlot(true) {}
};

TEST_F(ObservablePlot3D, ResetViewTurnsToTheStandardAngles) {
  auto plot = MakePlot({{plot::ptShadings}, plot::ptShadings});
  // The angles are in radians: -0.15 pi, which is -27 degrees, and -0.2 pi, which is -36 degrees.
  EXPECT_NEAR(kResetViewAngle1, -0.47123889803846897, 1e-15);
  EXPECT_NEAR(kResetViewAngle2, -0.6283185307179586, 1e-15);
  // Turns the camera away first, so that the standard angles found afterwards must be the work of
  // ResetView.
  FView.PlotWorld().SetViewPoint(0.3, 0.4);
  plot->ResetView();
  // SetViewPoint takes two angles, but the camera is read back as ZAngle and XAngle. A second
  // camera set to the same view point supplies the expected values without repeating that
  // conversion here.
  plot::TPlotWorldGimbleLockZTop reference;
  reference.SetViewPoint(kResetViewAngle1, kResetViewAngle2);
  EXPECT_NEAR(FView.PlotWorld().ZAngle(), reference.ZAngle(), 1e-12);
  EXPECT_NEAR(FView.PlotWorld().XAngle(), reference.XAngle(), 1e-12);
  EXPECT_EQ(FListener.CameraChanges, 1);
  plot->View({1, 0, 0});
  EXPECT_EQ(FListener.CameraChanges, 2);
}

TEST_F(ObservablePlot, ViewNeedsA3DCamera) {
  auto plot = MakePlot({{plot::ptShadings}, plot::ptShadings});
  // Caught by hand because the message is part of what is checked. ADD_FAILURE reports the case in
  // which nothing is thrown.
  try {
    plot->View({1, 0, 0});
    ADD_FAILURE() << "no exception";
  } catch (const objectmodel::EVrkException& error) {
    EXPECT_EQ(std::string(error.what()), "View requires gimbal lock plot world.");
  }
  // The refusal comes before any announcement, so listeners do not redraw for a camera that stayed
  // put.
  EXPECT_EQ(FListener.CameraChanges, 0);
}

// ---- result type ----

// Shows what the plot announces in its view, as the view's form does, and
// counts the announcements.
class TResultTypeForm {
 public:
  explicit TResultTypeForm(visualization::TVisualizationData& view) : FView(view) {
    runtime::TMulticastEventManager::Register(this);
  }
  ~TResultTypeForm() { runtime::TMulticastEventManager::Unregister(this); }
  // Records the announcement first and then applies it to the view, so tests can compare what was
  // heard with what the view shows.
  void ResultTypeChanged(const plot::TPlotContourChangeInfo& info) {
    Heard.emplace_back(info.FContourType, info.FStateParameterIndex);
    ShowPlotContourType(FView, info);
  }
  std::vector<std::pair<model::TContourType, int>> Heard;

 private:
  visualization::TVisualizationData& FView;
};

class ObservablePlotResultType : public ObservablePlot {
 protected:
  // The base fixture is complete before this runs, so FView and FManager can be used here. The
  // reports join the catalogue after the view was built, which works because the tests look for
  // them only on a later change of result type.
  ObservablePlotResultType() : FForm(FView), FTree(MakeTree(FManager)) {
    // An image report of the total displacements and one of the state
    // parameters, after the fixture's two.
    for (const auto& [id, contourType] : {std::pair{100, model::ctUtot}, std::pair{101, model::ctStateParameter}}) {
      auto report = std::make_unique<reports::TReportInformation>();
      report->SetID(id);
      report->SetOutputType(reports::otImage);
      report->SetScalarContour(0, contourType);
      FProject.Catalogue.Add(std::move(report));
    }
  }
  // The result-type tree of a 2D project whose soil offers two quantities.
  static objectmodel::TVrkOwned<visualization::TResultTypes> MakeTree(objectmodel::TVrkObjectManager& manager) {
    // Fills the text tables before the tree is created.
    model::InitializeDataModelTexts();
    const visualization::TContourOfStructure pairs[] = {{model::fsSoil, model::ctUtot},
                                                        {model::fsSoil, model::ctSigxxE}};
    const visualization::TResultTypeMapper mapper(pairs);
    return visualization::TResultTypes::CreateHierarchy("ResultTypes", &manager, nullptr, mapper, false);
  }
  // The name is a path of structure and quantity joined by a dot, such as Soil.Utot.
  visualization::TIPResultTypeValue& TreeValue(const char* name) {
    return dynamic_cast<visualization::TIPResultTypeValue&>(*FTree->GetSubObjectByIdentifier(name));
  }
  objectmodel::TVrkOwned<TObservablePlot> MakeCoupledPlot() {
    auto plot = MakePlot({{plot::ptShadings, plot::ptContourLines}, plot::ptShadings});
    // Added on top of the handlers from MakePlot, so a test can tell a result-type announcement,
    // heard by the form, from a plot-type one, heard by the listener.
    plot->OnResultTypeChanged().AddHandler(
        TObservablePlot::TResultTypeChanged::Bind<&TResultTypeForm::ResultTypeChanged>(&FForm));
    return plot;
  }
  TResultTypeForm FForm;
  objectmodel::TVrkOwned<visualization::TResultTypes> FTree;
};

TEST_F(ObservablePlotResultType, StartsWithTheViewsQuantity) {
  auto plot = MakeCoupledPlot();
  visualization::TIPResultTypeValue& resultType = plot->ResultType();
  EXPECT_EQ(resultType.Caption(), "Result type");
  EXPECT_FALSE(resultType.ReadOnly());
  // Without a result type of its own the plot takes the view's main quantity, on soil. The second
  // plot below is given ctUx on plates and keeps those instead.
  EXPECT_EQ(resultType.ContourType(), FView.DisplayManager().MainContourType());
  EXPECT_EQ(resultType.StructureType(), model::fsSoil);
  auto given = objectmodel::VrkNew<TObservablePlot>(&FManager, &FView, TAvailablePlotTypes{}, nullptr, model::ctUx,
                                                    model::fsPlate);
  EXPECT_EQ(given->ResultType().ContourType(), model::ctUx);
  EXPECT_EQ(given->ResultType().StructureType(), model::fsPlate);
}

TEST_F(ObservablePlotResultType, AScriptedResultTypeSwitchesTheViewsReportOnce) {
  auto plot = MakeCoupledPlot();
  ASSERT_EQ(FView.DisplayManager().DisplayType()->ID(), 41);
  // The assignment copies from the tree's value into the plot's property, which announces it. The
  // form then makes the view pick the image report with ctUtot as its contour, number 100.
  plot->ResultType().Assign(TreeValue("Soil.Utot"));
  EXPECT_EQ(FForm.Heard, (std::vector<std::pair<model::TContourType, int>>{{model::ctUtot, 0}}));
  EXPECT_EQ(FView.DisplayManager().DisplayType()->ID(), 100);
  EXPECT_EQ(FView.DisplayManager().MainContourType(), model::ctUtot);
  // The plot's property keeps its own access and caption, so a script can
  // set it again; the plot-type listener heard nothing.
  EXPECT_FALSE(plot->ResultType().ReadOnly());
  EXPECT_EQ(plot->ResultType().Caption(), "Result type");
  EXPECT_TRUE(FListener.PlotTypes.empty());

  // A state parameter carries its index to the view.
  visualization::TIPResultTypeValue& parameter = TreeValue("Soil.SigxxE");
  parameter.SetStateIndex(3);
  plot->ResultType().Assign(parameter);
  ASSERT_EQ(FForm.Heard.size(), 2u);
  // The tree entry was made from ctSigxxE, yet what is announced is ctStateParameter with index 3,
  // which is why report 101 is found for it.
  EXPECT_EQ(FForm.Heard[1], std::make_pair(model::ctStateParameter, 3));
  EXPECT_EQ(FView.DisplayManager().DisplayType()->ID(), 101);
  EXPECT_EQ(FView.DisplayManager().StateParameterIndex(), 3);
  EXPECT_EQ(plot->ResultType().StructureType(), model::fsSoil);

  // A quantity no image report shows falls back on the connectivity plot.
  parameter.SetContourType(model::ctUy);
  plot->ResultType().Assign(parameter);
  EXPECT_EQ(FView.DisplayManager().DisplayType()->ID(), 278);
  // The index 3 of the previous quantity must not linger in the view once a quantity other than a
  // state parameter is shown.
  EXPECT_EQ(FView.DisplayManager().StateParameterIndex(), 0);
}

TEST_F(ObservablePlotResultType, TheFormsResultTypeIsTakenSilently) {
  auto plot = MakeCoupledPlot();
  plot->SetPlotTypeSilently(plot::ptContourLines);
  // The current type, contour lines, is missing from the new set, so the plot goes to the set's
  // default, node arrows. Neither that change nor the new quantity is announced.
  plot->SetContourTypeSilently(model::ctUx, {{plot::ptNodeArrows, plot::ptShadings}, plot::ptNodeArrows});
  EXPECT_EQ(plot->ResultType().ContourType(), model::ctUx);
  EXPECT_EQ(plot->ResultType().StateIndex(), 0);
  EXPECT_EQ(plot->PlotType(), plot::ptNodeArrows);
  EXPECT_TRUE(FForm.Heard.empty());
  EXPECT_TRUE(FListener.PlotTypes.empty());
  // The view was not touched.
  EXPECT_EQ(FView.DisplayManager().DisplayType()->ID(), 41);
  // Announcements work again afterwards.
  plot->ResultType().Assign(TreeValue("Soil.Utot"));
  // The silent call must suppress announcements for its own duration only; an assignment made
  // after it is heard again.
  EXPECT_EQ(FForm.Heard.size(), 1u);
}

TEST_F(ObservablePlotResultType, OnlyAResultTypeCanBeAssigned) {
  auto plot = MakeCoupledPlot();
  // The plot-type property is an enumeration and carries no quantity, so the assignment throws,
  // and it does so before the form hears of anything.
  EXPECT_THROW(plot->ResultType().Assign(PlotTypeOf(*plot)), objectmodel::EIntrinsicPropertyAssignError);
  EXPECT_TRUE(FForm.Heard.empty());
}

}  // namespace
}  // namespace vrk::views
