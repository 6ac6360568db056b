// The step selection dialog driven as a user would: keys in the tree, the
// style, OK with nothing chosen, and the question above 50 steps.

#include <gtest/gtest.h>
#include <QHeaderView>
#include <filesystem>

#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "curves/gui/curves_manager_window.h"
#include "curves/gui/step_selection_dialog.h"
#include "runtime/message_box.h"
#include "runtime/user_registry.h"
#include "test_support/form_placement_check.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::curves::gui {
namespace {

// Phase 0 (step 0), phase 1 (steps 1 to 49) and phase 2 (steps 50, 51);
// step 30 has no result file.
class StepSelectionDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const int ranges[3][2] = {{0, 0}, {1, 49}, {50, 51}};
    for (int p = 0; p < 3; ++p) {
      auto phase = std::make_unique<model::TPhaseData>();
      phase->SetID(p);
      phase->SetFirstStep(ranges[p][0]);
      phase->SetLastStep(ranges[p][1]);
      phase->Parameters().StartPhase = p - 1;
      phase->ParameterStrings().Desc = "Phase " + std::to_string(p);
      FPhases.Add(std::move(phase));
    }
    FSource.Phases = &FPhases;
    FSource.StepExists = [](std::int32_t step) { return step != 30; };
    FSource.StepTimes = [](std::int32_t step, TStepTimes& times) {
      times.SumMTime = step >= 50 ? 2.0 * step : 0;
      times.MTime = 2;
      return true;
    };
    FSource.TimeUnit = "day";
  }
  static void Key(TFrameSelectSteps& frame, Qt::Key key) { QTest::keyClick(frame.Tree(), key, Qt::ControlModifier); }

  model::TPhaseDataList FPhases;
  TStepSelectionSource FSource;
  runtime::TMessageBoxRecorder FBoxes;
};

TEST_F(StepSelectionDialogTest, KeysAndStyles) {
  TFormSelectSteps dialog(FSource, std::nullopt);
  TFrameSelectSteps& frame = *dialog.Frame();
  EXPECT_EQ(dialog.windowTitle(), "Select steps for curves");
  EXPECT_EQ(frame.PhaseSelectionStyle(), pssLastStepOnly);
  EXPECT_EQ(dialog.StyleBox()->currentIndex(), 0);
  // Step 30 has no result file and is not offered.
  ASSERT_EQ(frame.Model()->rowCount(), 3);
  EXPECT_EQ(frame.Model()->item(1, 0)->rowCount(), 48);
  EXPECT_EQ(frame.Model()->item(2, 0)->child(1, 4)->text(), "102.00 day");
  EXPECT_TRUE(frame.CreateSelectedStepsList().empty());
  Key(frame, Qt::Key_A);
  // Last steps of the phases, in step order.
  model::TStepList steps = frame.CreateSelectedStepsList();
  ASSERT_EQ(steps.size(), 3U);
  EXPECT_EQ(steps[1].Step(), 49);
  EXPECT_EQ(steps[2].Step(), 51);
  dialog.StyleBox()->setCurrentIndex(1);
  EXPECT_EQ(frame.PhaseSelectionStyle(), pssAllSteps);
  EXPECT_EQ(frame.CreateSelectedStepsList().size(), 51U);
  Key(frame, Qt::Key_P);
  steps = frame.CreateSelectedStepsList();
  ASSERT_EQ(steps.size(), 3U);
  EXPECT_EQ(steps[0].Step(), 0);
  EXPECT_EQ(steps[1].Step(), 49);
  EXPECT_EQ(frame.Model()->item(1, 0)->checkState(), Qt::PartiallyChecked);
  // Ctrl+P in the style "Last step of phase" chooses the same steps: a
  // phase of several steps counts though Ctrl+P leaves it partly checked.
  dialog.StyleBox()->setCurrentIndex(0);
  Key(frame, Qt::Key_N);
  Key(frame, Qt::Key_P);
  std::vector<std::int32_t> lastSteps;
  for (const model::TStep& step : frame.CreateSelectedStepsList()) lastSteps.push_back(step.Step());
  EXPECT_EQ(lastSteps, (std::vector<std::int32_t>{0, 49, 51}));
  // A phase whose last step is not checked is not chosen.
  frame.Model()->item(2, 0)->child(1, 0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(frame.CreateSelectedStepsList().size(), 2U);
  dialog.StyleBox()->setCurrentIndex(1);
  Key(frame, Qt::Key_N);
  EXPECT_TRUE(frame.CreateSelectedStepsList().empty());
  // A phase's box checks its steps.
  frame.Model()->item(2, 0)->setCheckState(Qt::Checked);
  EXPECT_EQ(frame.CreateSelectedStepsList().size(), 2U);
  const TStepSelectionProperties properties = frame.CreateSelectionProperties();
  EXPECT_EQ(properties.SelectedSteps, (std::set<std::int32_t>{50, 51}));
  EXPECT_EQ(properties.SelectedPhases, (std::set<std::int32_t>{2}));
  // OK with nothing chosen warns and keeps the dialog open.
  Key(frame, Qt::Key_N);
  dialog.show();
  QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(FBoxes.Entries().size(), 1U);
  EXPECT_EQ(FBoxes.Entries()[0].Text, "No steps are selected.");
}

// With "Individual steps" every step row has a tick box of its own, in
// sight one indentation further in than its phase's: a click on it ticks
// that step alone.
TEST_F(StepSelectionDialogTest, EveryStepRowHasATickBoxOfItsOwn) {
  TFormSelectSteps dialog(FSource, std::nullopt);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.StyleBox()->setCurrentIndex(1);
  QTreeView& tree = *dialog.Frame()->Tree();
  QStandardItem& phase = *dialog.Frame()->Model()->item(2, 0);
  tree.expand(phase.index());
  QStandardItem& step = *phase.child(1, 0);
  const QRect cell = tree.visualRect(step.index());
  const int box = tree.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &tree);
  ASSERT_GE(cell.width(), box) << "the step row's first cell holds its tick box";
  EXPECT_LE(cell.left() + box, tree.columnWidth(0) - tree.header()->offset());
  EXPECT_EQ(step.checkState(), Qt::Unchecked);
  const QPoint onBox(cell.left() + box / 2 + 2, cell.center().y());
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, onBox);
  EXPECT_EQ(step.checkState(), Qt::Checked);
  EXPECT_EQ(phase.checkState(), Qt::PartiallyChecked);
  std::vector<std::int32_t> chosen;
  for (const model::TStep& s : dialog.CreateSelectedStepsList()) chosen.push_back(s.Step());
  EXPECT_EQ(chosen, (std::vector<std::int32_t>{51}));
}

// The phase rows and their step rows name the calculation type and the
// load input as the phases' tables do, not by the kernel's codes; the
// initial phase has no load input.
TEST_F(StepSelectionDialogTest, CalculationTypeAndLoadInputByName) {
  const int codes[3][2] = {{7, 0}, {1, 201}, {1, 202}};
  for (int p = 0; p < 3; ++p) {
    FPhases[p].Parameters().CalcType = static_cast<std::uint16_t>(codes[p][0]);
    FPhases[p].Parameters().LoadInput = static_cast<std::uint16_t>(codes[p][1]);
  }
  TFormSelectSteps dialog(FSource, std::nullopt);
  QStandardItemModel& model = *dialog.Frame()->Model();
  EXPECT_EQ(model.horizontalHeaderItem(5)->text(), "Calculation type");
  EXPECT_EQ(model.horizontalHeaderItem(6)->text(), "Load input");
  const char* expected[3][2] = {
      {"K0 procedure", "N/A"}, {"Plastic", "Staged construction"}, {"Plastic", "Total multipliers"}};
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(model.item(p, 5)->text().toStdString(), expected[p][0]);
    EXPECT_EQ(model.item(p, 6)->text().toStdString(), expected[p][1]);
    ASSERT_GT(model.item(p, 0)->rowCount(), 0);
    EXPECT_EQ(model.item(p, 0)->child(0, 5)->text().toStdString(), expected[p][0]) << "its step";
    EXPECT_EQ(model.item(p, 0)->child(0, 6)->text().toStdString(), expected[p][1]) << "its step";
  }
}

// Exactly 50 steps go without a question; 51 ask, and "no" shows the
// dialog again; cancelling then returns no steps and the selection left.
TEST_F(StepSelectionDialogTest, FiftyAgainstFiftyOneSteps) {
  TStepSelectionProperties fifty;
  fifty.PhaseSelectionStyle = pssAllSteps;
  for (int step = 0; step <= 51; ++step)
    if (step != 30 && step != 51) fifty.SelectedSteps.insert(step);
  const auto pressOK = [](TFormSelectSteps& dialog) {
    QTimer::singleShot(0, &dialog,
                       [&dialog] { QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton); });
  };
  TStepSelectionResult accepted = SelectStepsForCurves(FSource, fifty, nullptr, pressOK);
  EXPECT_EQ(accepted.Steps.size(), 50U);
  EXPECT_TRUE(FBoxes.Entries().empty());

  TStepSelectionProperties fiftyOne = fifty;
  fiftyOne.SelectedSteps.insert(51);
  int shown = 0;
  TStepSelectionResult refused = SelectStepsForCurves(FSource, fiftyOne, nullptr, [&](TFormSelectSteps& dialog) {
    ++shown;
    QTimer::singleShot(0, &dialog, [&dialog, shown] {
      QTest::mouseClick(dialog.findChild<QPushButton*>(shown == 1 ? "btnOK" : "btnCancel"), Qt::LeftButton);
    });
  });
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(refused.Steps.empty());
  EXPECT_EQ(refused.Properties.SelectedSteps.size(), 51U);
  ASSERT_EQ(FBoxes.Entries().size(), 1U);
  EXPECT_EQ(FBoxes.Entries()[0].Text,
            "51 steps are selected. Curve generation might take a long time. Would you like to continue?");
  // Answering yes takes the 51.
  FBoxes.QueueAnswer(runtime::IDYES);
  TStepSelectionResult taken = SelectStepsForCurves(FSource, fiftyOne, nullptr, pressOK);
  EXPECT_EQ(taken.Steps.size(), 51U);
}

// The step selection and the curves manager window open where they were
// left.
TEST_F(StepSelectionDialogTest, OpensWhereItWasLeftAsTheCurvesManagerDoes) {
  test_support::ExpectReopensWhereLeft(
      "TFormSelectSteps", [this] { return new TFormSelectSteps(FSource, std::nullopt); },
      [](QWidget* form) { delete form; });
  test_support::ExpectReopensWhereLeft(
      "TChartMainForm", [] { return new TChartMainForm(nullptr); }, [](QWidget* form) { delete form; });
}

// The curves manager's chart list opens with the column order and sizes
// the user left (stored as text, read back with Python's own parsing); a
// stored value that does not name every column once leaves the designed
// columns.
TEST(ChartListColumns, ReopenAsLeftAndIgnoreDamagedValues) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "chart_list_columns.json";
  std::filesystem::remove(file);
  runtime::TUserRegistry::SetDefaultFile(file);
  const auto columns = [](const TChartMainForm& form) {
    std::vector<std::pair<int, int>> shown;
    const QHeaderView& header = *form.CurveList()->header();
    for (int visual = 0; visual < header.count(); ++visual)
      shown.emplace_back(header.logicalIndex(visual), header.sectionSize(header.logicalIndex(visual)));
    return shown;
  };
  const std::vector<std::pair<int, int>> designed{{0, 175}, {1, 100}, {2, 100}};
  {
    TChartMainForm form(nullptr);
    EXPECT_EQ(columns(form), designed);
    QHeaderView& header = *form.CurveList()->header();
    header.moveSection(2, 0);
    header.resizeSection(0, 230);
    header.resizeSection(2, 80);
  }
  const std::vector<std::pair<int, int>> left{{2, 80}, {0, 230}, {1, 100}};
  {
    TChartMainForm form(nullptr);
    EXPECT_EQ(columns(form), left);
  }
  const auto stored = test_support::RunNumpy("import json\nv = json.load(open('" + file.string() +
                                             "'))['software\\\\gorvan\\\\output']['CurveListColumns']\n"
                                             "print(v.replace(',', ' ').replace(':', ' '))");
  if (stored) {
    EXPECT_EQ(*stored, (std::vector<double>{2, 80, 0, 230, 1, 100}));
  }
  for (const char* damaged : {"0:175,1:100", "0:175,0:100,2:100", "0:abc,1:100,2:100", "0:175,1:-3,2:100", ""}) {
    SCOPED_TRACE(damaged);
    runtime::TUserRegistry::Default().WriteString("\\Software\\Gorvan\\Output", "CurveListColumns", damaged);
    TChartMainForm form(nullptr);
    // The closing writes the shown columns back.
    EXPECT_EQ(columns(form), designed);
  }
  runtime::TUserRegistry::SetDefaultFile({});
  std::filesystem::remove(file);
  if (!stored) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not installed";
}

}  // namespace
}  // namespace vrk::curves::gui
