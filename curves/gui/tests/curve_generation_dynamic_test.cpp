// The curve generation wizard over dynamic data: a node with a sine of
// 2 Hz as its x acceleration over one dynamic phase (dt 0.01 s). A new
// chart of a dynamic project kind offers "Normal", "Fourier" and "Arias
// intensity"; the Arias page makes an Arias chart of the node's
// acceleration, whose intensity grows to pi A^2 T / (4 g); the Fourier page
// an amplitude spectrum with its peak at 2 Hz; a chart of Fourier spectra
// offers its own page alone; without points with accelerations a dynamic
// page says so.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cmath>
#include <numbers>

#include "curves/charts/curve_chart_fill.h"
#include "curves/charts/curve_generation.h"
#include "curves/data/curve_data_container.h"
#include "curves/gui/curve_generation_wizard.h"
#include "curves/gui/phase_dialogs.h"
#include "files/project/project_dir.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/datamodel/data_model.h"
#include "runtime/message_box.h"

namespace vrk::curves::gui {
namespace {

// 201 samples span 200 intervals of 0.01 s, so the record ends at exactly 2 s, four whole periods
// of the 2 Hz sine. The Arias expectation further down assumes whole periods and T = 2 s, so
// count, step and that formula change together.
constexpr int kDynamicSteps = 201;  // 0 .. 2 s
constexpr double kDynamicStep = 0.01;

// Supplies computed steps instead of results read from a project. It keeps references to the
// points it is given, so they must outlive it; in the fixture they are members, while the
// containers that own a source are locals of the tests.
class TDynamicSource : public TDataForCurves {
 public:
  // "second" (may be null) moves as twice the first point.
  TDynamicSource(files::TProjectDir& dir, results::TDataModel& model, const model::TNodeStressPoint& point,
                 bool accelerations, const model::TNodeStressPoint* second = nullptr)
      : TDataForCurves(dir, model), FPoint(point), FSecond(second), FAccelerations(accelerations) {
    // The points are listed even when "accelerations" is false, so that case has a point without
    // acceleration results rather than no point at all. The order counts too: the amplification
    // test expects the second point at index 1.
    NodeStressPoints().AddIfNotExists(&point);
    if (second != nullptr) NodeStressPoints().AddIfNotExists(second);
    // The phase's ID 1 is the number every step carries as its PhaseNumber; the two must stay
    // equal for the steps to belong to this phase.
    auto phase = std::make_unique<model::TPhaseData>();
    phase->SetID(1);
    FPhases.Add(std::move(phase));
  }
  model::TCurvePointCalcOrigin Origin() const override { return model::cpcoPostCalc; }

 protected:
  // Three numberings meet here: the step array counts from 0, while global step numbers and the
  // keys of the stored results count from 1. For i = 5 the step is Steps()[5], its GlobalStepNr is
  // 6 and its results are stored under 6.
  bool LoadStepData() override {
    SetNrSteps(kDynamicSteps);
    SetNumSteps(kDynamicSteps);
    for (int i = 0; i < kDynamicSteps; ++i) {
      TStepData& step = Steps()[static_cast<std::size_t>(i)];
      step = NewStepData();
      step.GlobalStepNr = i + 1;
      step.PhaseNumber = 1;
      // This is the previous step's index in the array, not its global number: -1 for the first
      // step, 4 for i = 5.
      step.PrevStep = i - 1;
      step.IsDynamic = true;
      step.ValidData = true;
      const double t = i * kDynamicStep;
      step.ProjectData[pdtDynamicTime] = t;
      step.ProjectData[pdtStep] = i + 1;
      const double a = std::sin(2 * std::numbers::pi * 2 * t);
      // Without accelerations the step is still dynamic, valid and has its time; only the results
      // are left out. The test without dynamic pages therefore depends on the missing
      // accelerations alone.
      if (!FAccelerations) continue;
      CurvesData().SetResultData(FPoint, i + 1, model::ctAx, 0, a);
      // The same acceleration as a fraction of g, which the PSA page preselects. Only the first
      // point gets it; the second has ctAx alone.
      CurvesData().SetResultData(FPoint, i + 1, model::ctAgx, 0, a / 9.80665);
      if (FSecond != nullptr) CurvesData().SetResultData(*FSecond, i + 1, model::ctAx, 0, 2 * a);
    }
    SetProjectDataPresent(pdtDynamicTime, true);
    SetProjectDataPresent(pdtStep, true);
    return true;
  }

 private:
  const model::TNodeStressPoint& FPoint;
  const model::TNodeStressPoint* FSecond;
  bool FAccelerations;
};

// The members are built in the order they are declared, so each node must stand before the point
// made from its address. A new fixture is made for each test, so the graph starts without curves
// every time.
class CurveGenerationDynamicTest : public ::testing::Test {
 protected:
  CurveGenerationDynamicTest() {
    model::InitializeDataModelTexts();
    // The report list outlives a single test while this constructor runs for each, so the reports
    // are registered only when the manager is absent or its list is empty.
    if (reports::OutputReportInfoManager() == nullptr ||
        reports::OutputReportInfoManager()->ReportInformationList().Count() == 0)
      reports::InitializeOutputReports();
    Graph.SetProjectType(model::pt2DKindB);
  }
  std::unique_ptr<TCurveDataContainer> Container(bool accelerations, bool second = false) {
    return std::make_unique<TCurveDataContainer>(
        nullptr, std::make_unique<TDynamicSource>(Dir, Model, Point, accelerations, second ? &Upper : nullptr));
  }
  // The chart has no project, so no current phase: the phase dialog asks
  // (every phase off), and the user ticks them all.
  void AcceptPhaseDialog() {
    // Must be called before the click on OK. That click runs the modal phase dialog in a nested
    // event loop and does not return until it closes; the zero timer fires inside that loop and
    // operates the dialog from there. It fires once, so each click that brings up the dialog needs
    // its own call.
    QTimer::singleShot(0, [this] {
      auto* phases = qobject_cast<TfrmShowPhases*>(QApplication::activeModalWidget());
      // Recorded before the early return, so a test can tell that another modal widget, or none,
      // was active.
      PhaseDialogShown = phases != nullptr;
      if (phases == nullptr) return;
      EXPECT_EQ(phases->ListText(), "0\tPhase 1\r\n") << "all off first";
      QTest::mouseClick(phases->SelectAllButton(), Qt::LeftButton);
      QTest::mouseClick(phases->OkButton(), Qt::LeftButton);
    });
  }
  bool PhaseDialogShown = false;
  // Chooses the first choosable node of "tree" with this contour type.
  static bool Choose(QTreeWidget& tree, model::TContourType type) {
    // Entries with children are headings and are passed over. A choosable leaf carries a list of
    // three values, the first being its contour type; the size check comes before values[0] is
    // read.
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) {
      const QVariantList values = (*it)->data(0, Qt::UserRole).toList();
      if ((*it)->childCount() == 0 && values.size() == 3 && values[0].toInt() == type) {
        tree.setCurrentItem(*it);
        return true;
      }
    }
    return false;
  }

  runtime::TMessageBoxRecorder Messages;
  // The steps come from TDynamicSource::LoadStepData, so the path may name a project that does not
  // exist.
  files::TProjectDir Dir{"/nonexistent/dynamic.v2dx", "", files::omNormal};
  results::TDataModel Model{nullptr, nullptr};
  model::TNode Node{7, 1, 2, 0};
  model::TNodeStressPoint Point{model::TPointVariant(&Node)};
  model::TNode UpperNode{8, 1, 5, 0};
  model::TNodeStressPoint Upper{model::TPointVariant(&UpperNode)};
  TGraph Graph{nullptr};
};

TEST_F(CurveGenerationDynamicTest, AriasPageMakesAnAriasChart) {
  std::unique_ptr<TCurveDataContainer> container = Container(true);
  ASSERT_TRUE(DynamicDataAvailable(*container));
  TFrmCurveGen wizard(nullptr, *container, Graph, 1, nullptr);
  QTabWidget& pages = *wizard.Pages();
  ASSERT_EQ(pages.count(), 5);
  EXPECT_EQ(pages.tabText(0).toStdString(), "Normal");
  EXPECT_EQ(pages.tabText(1).toStdString(), "PSA");
  EXPECT_EQ(pages.tabText(2).toStdString(), "Amplification");
  EXPECT_EQ(pages.tabText(3).toStdString(), "Fourier");
  EXPECT_EQ(pages.tabText(4).toStdString(), "Arias intensity");
  EXPECT_EQ(pages.currentIndex(), 0) << "a new chart opens on Normal";
  pages.setCurrentWidget(wizard.AriasFrame());
  TCurveGenFrameDynamic& arias = *wizard.AriasFrame();
  ASSERT_EQ(arias.YData()->count(), 1);
  EXPECT_TRUE(wizard.OkButton()->isEnabled()) << "a_x is preselected";
  ASSERT_TRUE(Choose(*arias.Tree(), model::ctAx));
  AcceptPhaseDialog();
  // Returns only after both the phase dialog and the wizard's own handling are done, so the
  // results can be checked straight away.
  QTest::mouseClick(wizard.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(PhaseDialogShown);
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  ASSERT_EQ(Graph.NrCurves(), 1);
  EXPECT_EQ(Graph.GraphType(), gtArias);
  TCurve& curve = Graph.Curve(0);
  EXPECT_EQ(curve.PointX().FProjectDataType, pdtDynamicTime);
  EXPECT_EQ(curve.PointY().FContourType, model::ctAx);
  EXPECT_NEAR(curve.TimeStep, kDynamicStep, 1e-12);
  ASSERT_TRUE(EnsureComputedCurveData(Graph, curve));
  // A sine over whole periods: I(T) = pi A^2 T / (4 g), A = 1, T = 2 s.
  const double expected = std::numbers::pi * 2 / (4 * 9.80665);
  // The intensity accumulates over time, so the last point holds the total: 2 pi / 39.2266 =
  // 0.1602, checked to within about 0.00016.
  EXPECT_NEAR(curve.ComputedCurveData.back().FCoordinates[curve.SpectrumDataAxis()], expected, 1e-3 * expected);
  EXPECT_TRUE(Graph.Changed());
}

TEST_F(CurveGenerationDynamicTest, FourierPageMakesASpectrumPeakingAtTheSine) {
  std::unique_ptr<TCurveDataContainer> container = Container(true);
  TFrmCurveGen wizard(nullptr, *container, Graph, 1, nullptr);
  wizard.Pages()->setCurrentWidget(wizard.FourierFrame());
  TCurveGenFrameDynamic& fourier = *wizard.FourierFrame();
  EXPECT_FALSE(wizard.OkButton()->isEnabled()) << "the first node, a heading";
  EXPECT_TRUE(fourier.AmplitudeButton()->isChecked());
  // Moving from the heading to a leaf with a_x is what enables OK.
  ASSERT_TRUE(Choose(*fourier.Tree(), model::ctAx));
  ASSERT_TRUE(wizard.OkButton()->isEnabled());
  AcceptPhaseDialog();
  QTest::mouseClick(wizard.OkButton(), Qt::LeftButton);
  ASSERT_EQ(Graph.NrCurves(), 1);
  EXPECT_EQ(Graph.GraphType(), gtFourierAmplitude);
  const TCurve& curve = Graph.Curve(0);
  // Guards the dereference of "peak" below: for an empty range max_element returns the end
  // iterator.
  ASSERT_FALSE(curve.ComputedCurveData.empty());
  const TAxes frequency = curve.SpectrumTimeAxis(), value = curve.SpectrumDataAxis();
  const auto peak = std::max_element(
      curve.ComputedCurveData.begin(), curve.ComputedCurveData.end(),
      [value](const TPointRec& a, const TPointRec& b) { return a.FCoordinates[value] < b.FCoordinates[value]; });
  // A record of 2 s separates frequencies about 1 / 2 s = 0.5 Hz apart, and the tolerance allows
  // for one such interval.
  EXPECT_NEAR(peak->FCoordinates[frequency], 2.0, 0.5) << "the sine's 2 Hz";
  // A chart of Fourier spectra offers its own page alone, on the power
  // spectrum when it is one.
  Graph.SetGraphType(gtFourierPower);
  // The pages are chosen while the wizard is constructed, so the graph's type has to be set before
  // this line.
  TFrmCurveGen again(nullptr, *container, Graph, 2, nullptr);
  ASSERT_EQ(again.Pages()->count(), 1);
  ASSERT_NE(again.FourierFrame(), nullptr);
  EXPECT_TRUE(again.FourierFrame()->PowerButton()->isChecked());
}

// The PSA page: the response spectrum of a 2 Hz sine with 5 % damping
// peaks near its period of 0.5 s; a chart of relative displacement spectra
// keeps its type.
TEST_F(CurveGenerationDynamicTest, PsaPageMakesAResponseSpectrum) {
  std::unique_ptr<TCurveDataContainer> container = Container(true);
  TFrmCurveGen wizard(nullptr, *container, Graph, 1, nullptr);
  ASSERT_NE(wizard.PSAFrame(), nullptr);
  wizard.Pages()->setCurrentWidget(wizard.PSAFrame());
  TCurveGenFrameDynamic& psa = *wizard.PSAFrame();
  EXPECT_DOUBLE_EQ(psa.Zeta()->value(), 5.0);
  EXPECT_DOUBLE_EQ(psa.EndTime()->value(), 10.0);
  EXPECT_TRUE(wizard.OkButton()->isEnabled()) << "the acceleration in g preselected";
  // Differs from the default of 10, so that finding 2 in the graph, and later in the second
  // wizard, shows that the entered value was carried over.
  psa.EndTime()->setValue(2);
  AcceptPhaseDialog();
  QTest::mouseClick(wizard.OkButton(), Qt::LeftButton);
  ASSERT_EQ(Graph.NrCurves(), 1);
  EXPECT_EQ(Graph.GraphType(), gtPSA);
  EXPECT_EQ(Graph.SettingsStrings.XLabel, "Period (s)");
  EXPECT_EQ(Graph.SettingsStrings.YLabel, "PSA ('g')");
  EXPECT_DOUBLE_EQ(Graph.PSAEndTime, 2);
  const TCurve& curve = Graph.Curve(0);
  // The page takes the damping in percent and the curve stores a fraction: 5.0 becomes 0.05.
  EXPECT_DOUBLE_EQ(curve.Zeta, 0.05);
  EXPECT_EQ(curve.PointY().FContourType, model::ctAgx);
  ASSERT_FALSE(curve.ComputedCurveData.empty());
  const TAxes period = curve.SpectrumTimeAxis(), value = curve.SpectrumDataAxis();
  const auto peak = std::max_element(
      curve.ComputedCurveData.begin(), curve.ComputedCurveData.end(),
      [value](const TPointRec& a, const TPointRec& b) { return a.FCoordinates[value] < b.FCoordinates[value]; });
  EXPECT_NEAR(peak->FCoordinates[period], 0.5, 0.1) << "the sine's period";
  Graph.SetGraphType(gtDRF);
  TFrmCurveGen again(nullptr, *container, Graph, 1, nullptr);
  ASSERT_EQ(again.Pages()->count(), 1);
  ASSERT_NE(again.PSAFrame(), nullptr);
  EXPECT_DOUBLE_EQ(again.PSAFrame()->EndTime()->value(), 2) << "the chart's largest period";
  AcceptPhaseDialog();
  QTest::mouseClick(again.OkButton(), Qt::LeftButton);
  EXPECT_EQ(Graph.GraphType(), gtDRF);
  EXPECT_FALSE(Graph.Curve(0).ComputedCurveData.empty());
}

// The amplification page: a top point moving twice as much as the bottom
// one amplifies the power 4 times where the bottom moves (at its 2 Hz).
TEST_F(CurveGenerationDynamicTest, AmplificationPageDividesTheSpectra) {
  std::unique_ptr<TCurveDataContainer> container = Container(true, true);
  TFrmCurveGen wizard(nullptr, *container, Graph, 1, nullptr);
  ASSERT_NE(wizard.AmplificationFrame(), nullptr);
  wizard.Pages()->setCurrentWidget(wizard.AmplificationFrame());
  TCurveGenFrameAmplification& page = *wizard.AmplificationFrame();
  ASSERT_EQ(page.TopData()->count(), 2);
  ASSERT_EQ(page.BottomData()->count(), 2) << "both of the top point's origin";
  // Index 1 is the upper node (ID 8), which moves twice as much, and index 0 the lower one (ID 7).
  // Swapping them would turn the expected ratio of 4 into 1/4.
  page.TopData()->setCurrentIndex(1);
  page.BottomData()->setCurrentIndex(0);
  ASSERT_TRUE(wizard.OkButton()->isEnabled()) << "a_x preselected";
  AcceptPhaseDialog();
  QTest::mouseClick(wizard.OkButton(), Qt::LeftButton);
  ASSERT_EQ(Graph.NrCurves(), 1);
  EXPECT_EQ(Graph.GraphType(), gtAmplification);
  EXPECT_EQ(Graph.SettingsStrings.XLabel, "Frequency [Hz]");
  EXPECT_EQ(Graph.SettingsStrings.YLabel, "Amplification");
  const TCurve& curve = Graph.Curve(0);
  // The top point is the curve's Y and the bottom point its Z, the spectrum that is divided by.
  EXPECT_EQ(curve.PointY().NSP()->ID(), 8);
  EXPECT_EQ(curve.PointZ().NSP()->ID(), 7);
  ASSERT_FALSE(curve.ComputedCurveData.empty());
  const TAxes frequency = curve.SpectrumTimeAxis(), value = curve.SpectrumDataAxis();
  // Takes the point nearest to 2 Hz rather than the highest one: away from the sine's frequency
  // the bottom spectrum is close to zero and the quotient says little.
  const auto near2Hz =
      std::min_element(curve.ComputedCurveData.begin(), curve.ComputedCurveData.end(),
                       [frequency](const TPointRec& a, const TPointRec& b) {
                         return std::fabs(a.FCoordinates[frequency] - 2) < std::fabs(b.FCoordinates[frequency] - 2);
                       });
  // Twice the acceleration gives 2 squared = 4 times the power. The top signal is an exact
  // multiple of the bottom one, which allows so narrow a tolerance.
  EXPECT_NEAR(near2Hz->FCoordinates[value], 4.0, 1e-6);
}

TEST_F(CurveGenerationDynamicTest, NoPointWithAccelerationsOffersNoDynamicPage) {
  std::unique_ptr<TCurveDataContainer> container = Container(false);
  EXPECT_FALSE(DynamicDataAvailable(*container));
  TFrmCurveGen wizard(nullptr, *container, Graph, 1, nullptr);
  EXPECT_EQ(wizard.Pages()->count(), 1) << "Normal only";
  EXPECT_EQ(wizard.FourierFrame(), nullptr);
  // An Arias chart whose project lost its accelerations: the page says so.
  Graph.SetGraphType(gtArias);
  TFrmCurveGen arias(nullptr, *container, Graph, 1, nullptr);
  // The recorder has listened since the start of the test, so a single entry also shows that the
  // first wizard, with its Normal page, raised no message.
  ASSERT_EQ(Messages.Entries().size(), 1u);
  EXPECT_EQ(Messages.Entries()[0].Text, "No suitable points found in the project");
  EXPECT_EQ(Messages.Entries()[0].Caption, "Generating curves");
}

}  // namespace
}  // namespace vrk::curves::gui
