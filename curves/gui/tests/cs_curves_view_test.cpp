// The cross-section curves view's chart and data without a project: only
// the steps it does not show yet are cut (another quantity cuts them all),
// a failing cut is reported and keeps what was dropped, the curve names by
// the step choice's style with the step's time, another step choice from
// the settings, the stored form read back (the steps, the quantity and the
// section to cut again), the report picture of a stored chart read by
// Python's XML parser, and the commands of a stored chart's view.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "cmake/test_support/numpy_check.h"
#include "curves/charts/graph.h"
#include "curves/curves_errors.h"
#include "curves/gui/cs_curves_frame.h"
#include "curves/gui/curve_options_dialog.h"
#include "curves/gui/curve_table_windows.h"
#include "curves/gui/form_cs_curves.h"
#include "curves/gui/step_selection_dialog.h"
#include "curves/gui/tests/chart_axes_check.h"
#include "curves/gui/visualization_cs_curves.h"
#include "model/phases/phase_data.h"
#include "reports/report_result_data.h"
#include "results/datamodel/data_model.h"
#include "runtime/message_box.h"
#include "test_support/address_space_limit.h"

namespace vrk::curves::gui {
namespace {

// Draws cross-section curves through a fake project and a counted fake cut, then follows them into
// the graph, the stored XML, a report picture, the settings dialog and the stored chart's window.
// A step list and a quantity go into Draw, which asks the connection's factory for samples and
// turns them into graph curves. The graph is shared: the visualization writes it, and the dialog,
// the stored data and the form read it. It has to be saved before a report accepts it. The cuts
// and the project are held by reference, so each test declares them ahead of their users.
class TCsViewGraphProject : public IGraphProject {
 public:
  results::TDataModel* DataModel() override { return &Model; }
  const model::TPhaseDataList* PhaseList() override { return &Phases; }
  model::TProjectType ProjectType() override { return model::pt2DKindA; }
  files::TProjectDir* ProjectDir() override { return nullptr; }
  bool PhaseTimeSteps(const model::TPhaseData&, double&, double&) override { return false; }
  model::TPhaseDataList Phases;
  results::TDataModel Model{&Phases, nullptr};
};

// Phase 0 "Initial [InitialPhase]" (step 0), phase 1 "Load [Phase_1]"
// (steps 1 to 9); steps from 5 on have a time of 0.5 per step.
class TCsViewCurvesProject : public ICurvesProject {
 public:
  // Gives both phases their step range and chains them by StartPhase = p - 1: phase 0 gets -1,
  // having no predecessor, and phase 1 starts from phase 0.
  TCsViewCurvesProject() {
    const int ranges[2][2] = {{0, 0}, {1, 9}};
    const char* names[2] = {"Initial [InitialPhase]", "Load [Phase_1]"};
    for (int p = 0; p < 2; ++p) {
      auto phase = std::make_unique<model::TPhaseData>();
      phase->SetID(p);
      phase->SetFirstStep(ranges[p][0]);
      phase->SetLastStep(ranges[p][1]);
      phase->Parameters().StartPhase = p - 1;
      phase->ParameterStrings().Desc = names[p];
      // The list takes ownership, so the phase is filled in completely before it is moved.
      Graph.Phases.Add(std::move(phase));
    }
  }
  TCurvesManager* CurvesManager() override { return nullptr; }
  TCurvePoints* CurvePointObjects() override { return nullptr; }
  visualization::IVisualizationProject* VisualizationProject() override { return nullptr; }
  views::TOutputViewList* ViewList() override { return nullptr; }
  tables::ITableProject* TableProject() override { return nullptr; }
  visualization::TSelectionManager* SelectionManager() override { return nullptr; }
  std::string ProjectFile() const override { return "/tmp/section.p2dx"; }
  model::TCallType CallType() const override { return model::TCallType::CalculationResults; }
  std::string CallTypeName() const override { return "Calculation results"; }
  std::string PhaseStepDescription() const override { return "Load [Phase_1] (1/9)"; }
  std::string CurrentProjectDescription() const override { return "section"; }
  plot::TPlotFrameData PlotFrameData() const override { return {}; }
  bool Is3D() const override { return false; }
  bool IsPostCalc() const override { return true; }
  TNodeSelectionMode NodeSelectionMode() const override { return nsmPostCalc; }
  // The returned source points at this project's phase list and must not outlive the project. Its
  // time callback reports success for any step: step 3 gives time 0, step 5 gives 2.5 and step 7
  // gives 3.5.
  TStepSelectionSource StepSelectionSource() override {
    TStepSelectionSource source;
    source.Phases = &Graph.Phases;
    source.TimeUnit = "day";
    source.StepTimes = [](std::int32_t step, TStepTimes& times) {
      times.SumMTime = step >= 5 ? 0.5 * step : 0;
      return true;
    };
    return source;
  }
  std::string LengthUnit() const override { return "m"; }
  bool AddView(std::unique_ptr<visualization::TVisualizationDataBase>) override { return false; }
  void ChartsChanged() override {}

  // Public because the tests build their TGraph on its address; the phases offered for step
  // selection live here too, so both see the same list.
  TCsViewGraphProject Graph;
};

// A cut of one segment of three samples along x = 0, the value 10 x the
// step (100 x the step for another quantity than ctUtot) at every sample;
// the steps each call was asked for are kept.
struct TCsViewCuts {
  // One entry per factory call, so its size counts the calls and an entry shows which steps were
  // cut.
  std::vector<std::vector<std::int32_t>> Asked;
  bool Fail = false;

  // The returned function captures this object by pointer, so the object must stay alive and in
  // place as long as a connection holding the function can be drawn.
  TCrossSectionCurveDataFactory Factory() {
    return [this](const std::vector<std::int32_t>& steps, model::TContourType contourType) {
      // Recorded before the failure check, so a call that throws is counted as well.
      Asked.push_back(steps);
      if (Fail) throw ECurvesError("The results of step 7 could not be loaded.");
      TCrossSectionCurveStepGroups lists;
      // One group list per step, in the order asked. Step 5 gives 50 at all three samples for
      // ctUtot and 500 for ctUx, so a value tells both the step and the quantity it was cut for.
      for (const std::int32_t step : steps) {
        TCrossSectionCurveSegmentGroup group({1, 0, 0, 0});
        TCrossSectionCurveSegment& segment = group.Segments.emplace_back();
        for (int i = 0; i < 3; ++i) {
          TCrossSectionCurvePoint sample;
          sample.Position = {0, -1.0 * i, 0};
          sample.Value = (contourType == model::ctUtot ? 10.0 : 100.0) * step;
          segment.push_back(sample);
        }
        lists.push_back({group});
      }
      return lists;
    };
  }
};

// The value of every curve's first sample, by curve.
std::vector<double> FirstValues(const TCrossSectionCurvesData& data) {
  // Reads with at(), so a curve without a group, segment or sample throws and fails the test
  // instead of reading out of range.
  std::vector<double> values;
  for (const TCrossSectionCurveGroups& groups : data.CrossSectionGeometries)
    values.push_back(groups.at(0).Segments.at(0).at(0).Value);
  return values;
}

// The rows run on one visualization and build on each other, so their order matters. Row 1 starts
// empty and cuts 3 and 5. Row 2 drops 3, keeps 5 and cuts only 7. Row 3 asks for the same steps in
// reverse and cuts nothing, the curves staying in ascending order. Row 4 changes the quantity,
// which makes the kept values useless, so 5 and 7 are both cut again.
TEST(CsCurvesVisualization, OnlyStepsNotShownYetAreCutAndAnotherQuantityCutsThemAll) {
  TCsViewCurvesProject project;
  TGraph graph(&project.Graph);
  TCsViewCuts cuts;
  TCsCurvesConnectionData connection(cuts.Factory());
  TVisualizationCSCurves curves(project, &graph);
  // Set ahead of Draw because the curve titles checked after the loop depend on this style.
  curves.SetPhaseSelectionStyle(pssAllSteps);
  const struct {
    std::vector<std::int32_t> Requested;
    model::TContourType Quantity;
    std::vector<std::int32_t> Asked;  // of the factory
    std::vector<std::int32_t> Steps;  // shown, in curve order
    std::vector<double> Values;
  } cases[] = {
      {{3, 5}, model::ctUtot, {3, 5}, {3, 5}, {30, 50}},
      {{5, 7}, model::ctUtot, {7}, {5, 7}, {50, 70}},
      {{7, 5}, model::ctUtot, {}, {5, 7}, {50, 70}},
      {{5, 7}, model::ctUx, {5, 7}, {5, 7}, {500, 700}},
  };
  for (const auto& c : cases) {
    // Without clearing, the calls of earlier rows would be counted for this one.
    cuts.Asked.clear();
    ASSERT_TRUE(curves.Draw(c.Requested, &connection, c.Quantity));
    // When no step is new the factory must not be called at all, not even with an empty list.
    EXPECT_EQ(cuts.Asked.size(), c.Asked.empty() ? 0U : 1U);
    if (!c.Asked.empty()) {
      EXPECT_EQ(cuts.Asked.at(0), c.Asked);
    }
    EXPECT_EQ(curves.Steps(), c.Steps);
    EXPECT_EQ(FirstValues(curves.CrossSectionCurvesData()), c.Values);
    // Stops the test here on a wrong count, since curves are indexed right after.
    ASSERT_EQ(graph.NrCurves(), static_cast<int>(c.Steps.size()));
    // Each segment: a break, the first point, its three points, the last
    // point and a break.
    EXPECT_EQ(graph.Curve(0).ComputedCurveData.size(), 7U);
  }
  // "Individual steps": the phase name, the step and its time.
  EXPECT_EQ(graph.Curve(0).CurveTitle, "Phase\\_1 S5 t=2.5 day");
  // The graph still holds the last row's steps, 5 and 7; the time is 0.5 x 7 = 3.5. The underscore
  // of Phase_1 is escaped with a backslash in the title.
  EXPECT_EQ(graph.Curve(1).CurveTitle, "Phase\\_1 S7 t=3.5 day");
  EXPECT_EQ(graph.CsCurveGraphState()->CrossSectionCurvesData().ContourType, model::ctUx);
  // "Last step of phase" names it after the phase's description; a step
  // without time has none.
  EXPECT_EQ(CsCurveStepName(project.StepSelectionSource(), 0, pssLastStepOnly), "Initial [InitialPhase]");
  // Step 3 lies below 5, so its time is 0 and the title ends after the step number.
  EXPECT_EQ(CsCurveStepName(project.StepSelectionSource(), 3, pssAllSteps), "Phase\\_1 S3");
}

TEST(CsCurvesVisualization, AFailingCutIsReportedAndKeepsWhatWasDropped) {
  TCsViewCurvesProject project;
  TGraph graph(&project.Graph);
  TCsViewCuts cuts;
  TCsCurvesConnectionData connection(cuts.Factory());
  TVisualizationCSCurves curves(project, &graph);
  // Succeeds first, so that the failing call below has one step to keep and one to drop.
  ASSERT_TRUE(curves.Draw({3, 5}, &connection, model::ctUtot));
  // Declared before the failing call so that the message it raises is recorded here and can be
  // compared.
  runtime::TMessageBoxRecorder boxes;
  cuts.Fail = true;
  EXPECT_FALSE(curves.Draw({5, 7}, &connection, model::ctUtot));
  ASSERT_EQ(boxes.Entries().size(), 1U);
  EXPECT_EQ(boxes.Entries()[0].Text, "The results of step 7 could not be loaded.");
  EXPECT_EQ(boxes.Entries()[0].Caption, "Cross section curves");
  // The request {5, 7} removes 3 and keeps 5 before the cut of 7 is tried. The failure does not
  // bring 3 back, so one curve is left.
  EXPECT_EQ(curves.Steps(), (std::vector<std::int32_t>{5})) << "step 3 stays dropped, step 7 is not there";
  EXPECT_EQ(graph.NrCurves(), 1);
  // No quantity: nothing is cut.
  cuts.Asked.clear();
  // Step 9 is not shown yet, but with ctNone the factory is left alone and Draw still reports
  // success.
  EXPECT_TRUE(curves.Draw({9}, &connection, model::ctNone));
  EXPECT_TRUE(cuts.Asked.empty());
}

// Cross-section curves of a constant quantity (exactly flat, flat up to
// rounding at -60, 1e+10 and 1e-10, a single sample, no number at all)
// open with sound axes and a bounded count of ticks, in a process whose
// address space may grow by at most 2 GB.
TEST(CsCurvesVisualizationDeathTest, FlatCutsOpenWithBoundedTicks) {
  // The threadsafe style starts the test program anew for the child process instead of only
  // forking, which matters where Qt or other code may already run threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Spreads samples over neighbouring doubles: k = 0 gives the value itself, k = 1 the next double
  // away from zero and k = 2 the next one towards zero. Aiming at 2 * value keeps the direction
  // right for negative values: from -60 it steps just below -60.
  const auto near = [](double value, int k) {
    return k % 3 == 1 ? std::nextafter(value, 2 * value) : (k % 3 == 2 ? std::nextafter(value, 0.0) : value);
  };
  const struct {
    const char* Name;
    std::function<double(int)> Value;
    int Samples;
  } cases[] = {
      {"exactly flat", [](int) { return -60.0; }, 41},
      {"flat up to rounding at -60", [&](int k) { return near(-60.0, k); }, 41},
      {"flat up to rounding at 1e+10", [&](int k) { return near(1e10, k); }, 41},
      {"flat up to rounding at 1e-10", [&](int k) { return near(1e-10, k); }, 41},
      {"a single sample", [](int) { return 586.0; }, 1},
      {"no number at all", [](int) { return std::numeric_limits<double>::quiet_NaN(); }, 41},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case runs in its own child process, so running out of memory on one flat cut ends that
    // child and is reported under the case's name, while the other cases still run.
    EXPECT_EXIT(
        test_support::RunBounded(
            [&c] {
              TCsViewCurvesProject project;
              TGraph graph(&project.Graph);
              // The quantity is ignored: the values come from the case and depend on the sample
              // index only.
              TCsCurvesConnectionData connection([&c](const std::vector<std::int32_t>& steps, model::TContourType) {
                TCrossSectionCurveStepGroups lists;
                for (std::size_t s = 0; s < steps.size(); ++s) {
                  TCrossSectionCurveSegmentGroup group({1, 0, 0, 0});
                  TCrossSectionCurveSegment& segment = group.Segments.emplace_back();
                  for (int i = 0; i < c.Samples; ++i) {
                    TCrossSectionCurvePoint sample;
                    // Samples lie 0.5 apart at y = 5, so 41 of them span x = 0 to 20, while the
                    // single-sample case has no length at all.
                    sample.Position = {0.5 * i, 5, 0};
                    sample.Value = c.Value(i);
                    segment.push_back(sample);
                  }
                  lists.push_back({group});
                }
                return lists;
              });
              TVisualizationCSCurves curves(project, &graph);
              // The chart gets a real size and is shown before drawing, so the axes are checked on
              // a laid-out chart.
              curves.Chart()->resize(900, 600);
              curves.Chart()->show();
              ASSERT_TRUE(curves.Draw({0}, &connection, model::ctSigyyE));
              chart_checks::ExpectBoundedAxes(*curves.Chart(), c.Name);
            },
            rlim_t{2} << 30),
        ::testing::ExitedWithCode(0), "")
        << c.Name;
  }
}

TEST(CsCurvesViewData, TheStoredFormKeepsStepsQuantityAndSection) {
  TCsViewCurvesProject project;
  TCsViewCuts cuts;
  auto connection = std::make_unique<TCsCurvesConnectionData>(cuts.Factory());
  TCsCurvesSoilSection section;
  section.Points = results::TCrossSectionPoints::Create2DCSPoints({9.3, 10, 0}, {9.3, 0, 0}, false);
  section.UseSmoothing = true;
  section.StateParameterIndex = 2;
  // The section travels with the connection; it is what the stored form must carry so that the cut
  // can be repeated after reading.
  connection->SoilSection = section;
  TStepSelectionProperties properties;
  properties.PhaseSelectionStyle = pssAllSteps;
  // The connection is handed over here and the local pointer is empty afterwards; the factory
  // inside it still refers to cuts.
  TVisualizationDataCSCurves data(project, {2, 4, 6}, properties, std::move(connection), model::ctUy);
  pugi::xml_document document;
  pugi::xml_node node = document.append_child("VisualizationData");
  data.SaveToXML(node);

  std::vector<TCsCurvesSoilSection> cutAgain;
  // These services are static and so shared by all stored views. The lambdas refer to locals of
  // this test, which is why they are replaced by empty ones before it ends.
  TVisualizationDataCSCurves::SetStoredViewServices(
      {.CurvesProjectOf = [&project](visualization::IVisualizationProject*) -> ICurvesProject* { return &project; },
       .SoilSectionConnection =
           [&cutAgain, &cuts](ICurvesProject&, const TCsCurvesSoilSection& stored) {
             cutAgain.push_back(stored);
             return std::make_unique<TCsCurvesConnectionData>(cuts.Factory());
           }});
  // No visualization project is given; CurvesProjectOf supplies the curves project regardless of
  // its argument, so construction succeeds.
  TVisualizationDataCSCurves read(nullptr);
  read.LoadFromXML(node);
  EXPECT_EQ(read.StepList(), (std::vector<std::int32_t>{2, 4, 6}));
  EXPECT_EQ(read.ContourType(), model::ctUy);
  // Reading must ask for the section's connection once; the entry is then compared with the values
  // set above.
  ASSERT_EQ(cutAgain.size(), 1U);
  EXPECT_EQ(cutAgain[0].Points.CSType, model::cst2D);
  EXPECT_EQ(cutAgain[0].Points.P1.X, 9.3);
  EXPECT_EQ(cutAgain[0].Points.P1.Y, 10);
  EXPECT_EQ(cutAgain[0].Points.P2.Y, 0);
  EXPECT_TRUE(cutAgain[0].UseSmoothing);
  EXPECT_EQ(cutAgain[0].StateParameterIndex, 2);
  ASSERT_NE(read.ConnectionData(), nullptr);

  // A section that is no line is refused with its kind named.
  node.child("CSPoints").child("CSType").text().set(1);
  TVisualizationDataCSCurves refused(nullptr);
  try {
    refused.LoadFromXML(node);
    // Reached only when LoadFromXML did not throw.
    ADD_FAILURE() << "a horizontal section was read";
  } catch (const ECurvesError& error) {
    EXPECT_NE(std::string(error.what()).find("CSType \"1\""), std::string::npos) << error.what();
  }
  // Drops the references to this test's locals. It also sets up the next check: without
  // CurvesProjectOf, a null project can no longer be resolved and the constructor throws.
  TVisualizationDataCSCurves::SetStoredViewServices({});
  EXPECT_THROW(TVisualizationDataCSCurves{nullptr}, ECurvesError) << "no project to read into";
}

TEST(CsCurvesViewData, AReportPictureNeedsAStoredChart) {
  TCsViewCurvesProject project;
  TGraph graph(&project.Graph);
  // The asterisk is deliberate input for the file name check further down.
  graph.SettingsStrings.ChartTitle = "Cross section A-A*";
  TCsViewCuts cuts;
  TCsCurvesConnectionData connection(cuts.Factory());
  TVisualizationCSCurves curves(project, &graph);
  curves.SetPhaseSelectionStyle(pssAllSteps);
  ASSERT_TRUE(curves.Draw({3, 5}, &connection, model::ctUtot));

  // Built on the graph that was just drawn but not yet saved, which is the state the first report
  // attempt must refuse.
  TVisualizationDataCSCurves stored(project, graph);
  stored.Initialize();
  reports::TReportResultData report;
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "cs_curves_report";
  std::filesystem::create_directories(folder);
  report.SetWorkingDirectory(folder.string());
  try {
    stored.AddImageToReport(report, "3");
    ADD_FAILURE() << "a report of an unsaved chart";
  } catch (const ECurvesError& error) {
    EXPECT_STREQ(error.what(), "Tried to make a report of an unsaved CS Curve.");
  }
  // The refusal comes before a chapter is added, so the failed attempt leaves no entry in the
  // report.
  EXPECT_TRUE(report.Chapters().empty());
  // Saving the graph is the only change between the refused and the accepted attempt; the same
  // stored object is used for both.
  graph.Save();
  stored.AddImageToReport(report, "3");
  ASSERT_EQ(report.Chapters().size(), 1U);
  EXPECT_EQ(report.Chapters()[0].ChapterNr, "3");
  const std::string file = report.Chapters()[0].Filename;
  // The name is the chapter number, a space and the chart title, with the asterisk replaced by an
  // underscore.
  EXPECT_EQ(std::filesystem::path(file).filename().string(), "3 Cross section A-A_.svg");
  // The script prints the width and height of the viewBox and then the number of matching legend
  // texts, which gives the three values checked below. The match uses a plain underscore: the
  // backslash of the curve title must not show up in the picture.
  const std::optional<std::vector<double>> values = test_support::RunNumpy(
      "import xml.etree.ElementTree as ET\n"
      "root = ET.parse('" +
      file +
      "').getroot()\n"
      "ns = '{http://www.w3.org/2000/svg}'\n"
      "print(' '.join(root.get('viewBox').split()[2:]))\n"
      "texts = [''.join(t.itertext()).strip() for t in root.iter(ns + 'text')]\n"
      "print(sum(1 for t in texts if t.startswith('Phase_1 S')))\n");
  if (!values) GTEST_SKIP() << "no python3";
  ASSERT_EQ(values->size(), 3U);
  EXPECT_EQ((*values)[0], 1800);
  EXPECT_EQ((*values)[1], 1250);
  EXPECT_EQ((*values)[2], 2) << "both curves in the legend";
}

TEST(CsCurvesVisualization, SettingsTakeAnotherStepChoiceAndTheirTabsFollowTheCurves) {
  TCsViewCurvesProject project;
  TGraph graph(&project.Graph);
  TCsViewCuts cuts;
  TCsCurvesConnectionData connection(cuts.Factory());
  TVisualizationCSCurves curves(project, &graph);
  // Starts with a single curve so that the tab count can be seen to grow with the new choice.
  ASSERT_TRUE(curves.Draw({3}, &connection, model::ctUtot));
  TfrmCurveOpt dialog(nullptr, graph, nullptr, fmFocusChartTab);
  TStepSelectionProperties properties;
  // The callback redraws the visualization behind the dialog's graph, so the dialog has to bring
  // its tabs in line with curves it did not add itself.
  dialog.OfferCrossSectionSteps(project.StepSelectionSource(), properties,
                                [&curves](const model::TStepList& steps, TPhaseSelectionStyle style) {
                                  curves.HandleOnSelectStep(steps, style);
                                });
  dialog.FillTabs(0);
  EXPECT_EQ(dialog.CurveTab()->count(), 2) << "the chart and one curve";
  auto* frame = dialog.findChild<TfrCrossSectionCurves*>("frCrossSectionCurves");
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->SelectStepsButton()->isHidden());
  ASSERT_TRUE(frame->SelectStepsButton()->isEnabled());
  // Every step of phase 1, one by one.
  QTimer::singleShot(0, [] {
    auto* steps = qobject_cast<TFormSelectSteps*>(QApplication::activeModalWidget());
    ASSERT_NE(steps, nullptr);
    steps->StyleBox()->setCurrentIndex(pssAllSteps);
    steps->Frame()->SelectAll();
    steps->accept();
  });
  frame->SelectStepsButton()->click();
  EXPECT_EQ(properties.PhaseSelectionStyle, pssAllSteps) << "the choice is kept for the next one";
  // SelectAll covers both phases: step 0 of phase 0 and steps 1 to 9 of phase 1.
  EXPECT_EQ(curves.Steps().size(), 10U) << "steps 0 to 9";
  EXPECT_EQ(dialog.CurveTab()->count(), 11) << "a tab per curve of the new choice";
  // Tab 0 is the chart, so curve i sits on tab i + 1 and the last of ten curves on tab 10.
  EXPECT_EQ(dialog.CurveTab()->tabText(10).toStdString(), graph.Curve(9).CurveTitle);
  // A stored chart keeps its steps.
  graph.CsCurveGraphState()->SetIsLoadedFromCurvesManager(true);
  // A second dialog on the same graph, opened after the flag is set, shows that the state alone
  // disables the button even though steps are offered.
  TfrmCurveOpt stored(nullptr, graph, nullptr, fmFocusChartTab);
  stored.OfferCrossSectionSteps(project.StepSelectionSource(), properties,
                                [](const model::TStepList&, TPhaseSelectionStyle) {});
  auto* storedFrame = stored.findChild<TfrCrossSectionCurves*>("frCrossSectionCurves");
  ASSERT_NE(storedFrame, nullptr);
  EXPECT_FALSE(storedFrame->SelectStepsButton()->isEnabled());
}

TEST(CsCurvesForm, AStoredChartsViewOffersItsCommandsButNoOtherStepsOrQuantities) {
  TCsViewCurvesProject project;
  TGraph graph(&project.Graph);
  {
    // The cuts, the connection and the visualization end with this block, so the form below has no
    // factory to call and can draw only from what the graph keeps.
    TCsViewCuts cuts;
    TCsCurvesConnectionData connection(cuts.Factory());
    TVisualizationCSCurves curves(project, &graph);
    ASSERT_TRUE(curves.Draw({3, 5}, &connection, model::ctUtot));
  }
  graph.Save();
  // The form takes ownership of the stored data, which refers to the project and the graph
  // declared above.
  TFormCSCurves form(std::make_unique<TVisualizationDataCSCurves>(project, graph), nullptr);
  EXPECT_EQ(form.GetDescription(), "Load [Phase_1] (1/9), Calculation results, cross section curves");
  ASSERT_EQ(form.Graph().NrCurves(), 2);
  EXPECT_EQ(form.Graph().Curve(1).ComputedCurveData.size(), 7U) << "drawn from the stored cut";
  EXPECT_TRUE(form.ResultMenus().empty());
  ASSERT_NE(form.MenuItem("actSelectSteps"), nullptr);
  // The entry still exists and can be looked up by name; it is hidden, not removed.
  EXPECT_FALSE(form.MenuItem("actSelectSteps")->isVisible());
  std::vector<QString> menus;
  // Hidden menus are left out, so the comparison is about what a user sees. The ampersands are
  // Qt's mnemonic marks and belong to the titles.
  for (QMenu* menu : form.ChildMenus())
    if (menu->menuAction()->isVisible()) menus.push_back(menu->title());
  EXPECT_EQ(menus, (std::vector<QString>{"&Edit", "&View", "For&mat"})) << "Develop only with an export";
  // The legend, legend-in-chart and value entries: the chart follows the
  // check mark.
  const struct {
    const char* Name;
    std::function<bool()> Shown;
  } toggles[] = {{"actLegend", [&form] { return form.Chart().ShowLegend(); }},
                 {"actLegendInChart", [&form] { return form.Chart().ShowLegendInChart(); }},
                 {"actValueIndication", [&form] { return form.Chart().ShowValues(); }}};
  for (const auto& toggle : toggles) {
    QAction* action = form.MenuItem(toggle.Name);
    ASSERT_NE(action, nullptr) << toggle.Name;
    // The starting state is read rather than assumed, so the check holds whatever the default of
    // each entry is.
    const bool before = action->isChecked();
    EXPECT_EQ(toggle.Shown(), before) << toggle.Name;
    action->trigger();
    EXPECT_EQ(action->isChecked(), !before) << toggle.Name;
    EXPECT_EQ(toggle.Shown(), !before) << toggle.Name;
  }
  using TButton = views::gui::TFrmMDIViewBase::TMainViewButton;
  for (const TButton button :
       {TButton::mvbSaveChart, TButton::mvbTable, TButton::mvbChartSettings, TButton::mvbExtremeValues}) {
    EXPECT_TRUE(form.MainViewButtonState(button).Visible && form.MainViewButtonState(button).Enabled)
        << static_cast<int>(button);
  }
  // Nothing has been zoomed, so there is no view to reset. This button and the scale button are
  // tested for being disabled, the next one for being hidden.
  EXPECT_FALSE(form.MainViewButtonState(TButton::mvbResetView).Enabled) << "not zoomed";
  EXPECT_FALSE(form.MainViewButtonState(TButton::mvbScale).Enabled);
  EXPECT_FALSE(form.MainViewButtonState(TButton::mvbAriasDuration).Visible);
  // The table is asked for before its pointer is checked, and it is hidden again at the end so
  // that no window stays open when the form is destroyed.
  form.ShowExtremeValuesTable();
  ASSERT_NE(form.ExtremeValueTable(), nullptr);
  EXPECT_TRUE(form.ExtremeValueTable()->isVisible());
  form.ExtremeValueTable()->hide();
}

}  // namespace
}  // namespace vrk::curves::gui
