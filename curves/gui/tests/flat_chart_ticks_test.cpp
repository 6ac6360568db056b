// Charts of a constant quantity in every kind of chart the chart view
// draws (curves over steps and time, the spectra, cross-section curves):
// exactly flat, flat up to rounding at 60, 1e+10 and 1e-10, a single point,
// no number at all, and a flat curve zoomed into by 200 turns of the
// wheel. Each opens with axes a sound width apart and a bounded count of
// ticks, in a process of its own whose address space may grow by at most
// 2 GB (a runaway of Qt's tick items ends that process, not the machine).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "curves/gui/chart_view.h"
#include "curves/gui/tests/bare_curves_project.h"
#include "curves/gui/tests/chart_axes_check.h"
#include "test_support/address_space_limit.h"

namespace vrk::curves::gui {
namespace {

// The values of a curve over 64 time steps of 0.01 s.
struct TFlatCase {
  const char* Name;
  std::function<double(int)> Value;
  int Count = 64;
  int WheelTurns = 0;  // turns of the wheel into the middle of the plot
};

double Jitter(double value, int k) {
  // The value and its neighbouring doubles: flat up to rounding.
  if (k % 3 == 1) return std::nextafter(value, 2 * value);
  if (k % 3 == 2) return std::nextafter(value, 0.0);
  return value;
}

std::vector<TFlatCase> FlatCases() {
  return {
      {"exactly flat", [](int) { return -60.0; }},
      {"flat up to rounding at -60", [](int k) { return Jitter(-60.0, k); }},
      {"flat up to rounding at 1e+10", [](int k) { return Jitter(1e10, k); }},
      {"flat up to rounding at 1e-10", [](int k) { return Jitter(1e-10, k); }},
      {"exactly zero", [](int) { return 0.0; }},
      {"not flat, all below 1e-12", [](int k) { return 1e-14 * k; }},
      {"near the largest doubles", [](int k) { return k % 2 == 0 ? 1e308 : -1e308; }},
      {"a single point", [](int) { return 586.0; }, 1},
      {"no number at all", [](int) { return std::numeric_limits<double>::quiet_NaN(); }},
      {"flat, zoomed into by 200 wheel turns", [](int k) { return Jitter(-60.0, k); }, 64, 200},
  };
}

using chart_checks::ExpectBoundedAxes;

void CheckChartKind(TGraphType type) {
  for (const TFlatCase& flat : FlatCases()) {
    const std::string what = std::string(flat.Name) + " in chart kind " + std::to_string(static_cast<int>(type));
    SCOPED_TRACE(what);
    test_projects::TBareCurvesProject project("/tmp/flat.p2dx", "flat");
    TGraph graph(nullptr);
    graph.SetGraphType(type);
    std::string text;
    for (int k = 0; k < flat.Count; ++k) text += std::to_string(0.01 * k) + "\t0\n";
    graph.AddCurveFromClipboard(text);
    ASSERT_EQ(graph.NrCurves(), 1);
    TCurve& curve = graph.Curve(0);
    for (int k = 0; k < flat.Count; ++k) curve.Points[static_cast<std::size_t>(k)].FCoordinates[YAxis] = flat.Value(k);
    curve.RecalcTimeStep();
    TFrmChart view(std::make_unique<TVisualizationDataCurves>(project, graph), nullptr);
    view.resize(900, 600);
    view.show();
    view.UpdateGraph();
    TVisualizationCurveChart& chart = view.Chart();
    for (int turn = 0; turn < flat.WheelTurns; ++turn) chart.HandleMouseWheel(120, chart.PlotRect().center());
    ExpectBoundedAxes(chart, what);
    graph.SetChanged(false);
  }
}

TEST(FlatChartTicksDeathTest, EveryChartKindOpensWithBoundedTicks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const TGraphType type :
       {gtNormal, gtFourierPower, gtFourierAmplitude, gtPSA, gtDRF, gtAmplification, gtArias, gtCrossSectionCurves}) {
    SCOPED_TRACE(static_cast<int>(type));
    EXPECT_EXIT(test_support::RunBounded([type] { CheckChartKind(type); }, rlim_t{2} << 30),
                ::testing::ExitedWithCode(0), "")
        << "chart kind " << static_cast<int>(type);
  }
}

}  // namespace
}  // namespace vrk::curves::gui
