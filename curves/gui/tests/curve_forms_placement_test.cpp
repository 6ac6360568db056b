// The chart's dialogs and its table of points open where the user left
// them: the Settings dialog, the phase selection, the figures of the
// frequency analysis and the table of points.
#include <gtest/gtest.h>

#include <QApplication>

#include "curves/charts/graph.h"
#include "curves/gui/curve_options_dialog.h"
#include "curves/gui/curve_table_windows.h"
#include "curves/gui/phase_dialogs.h"
#include "test_support/form_placement_check.h"

namespace vrk::curves::gui {
namespace {

TEST(CurveFormPlacement, EachFormOpensWhereItWasLeft) {
  TGraph graph{nullptr};
  graph.SetGraphType(gtFourierPower);
  graph.AddCurve().CurveTitle = "Quake";
  const auto close = [](QWidget* form) {
    delete form;
    QApplication::processEvents();
  };
  test_support::ExpectReopensWhereLeft(
      "TfrmCurveOpt", [&] { return new TfrmCurveOpt(nullptr, graph, nullptr, fmFocusChartTab); }, close);
  test_support::ExpectReopensWhereLeft(
      "TfrmShowPhases", [&] { return new TfrmShowPhases(nullptr, graph, 0); }, close);
  test_support::ExpectReopensWhereLeft(
      "TfrmDynResults", [&] { return new TfrmDynResults(nullptr, graph); }, close);
  test_support::ExpectReopensWhereLeft(
      "TFrmTable", [] { return new TFrmTable(nullptr); }, close);
}

}  // namespace
}  // namespace vrk::curves::gui
