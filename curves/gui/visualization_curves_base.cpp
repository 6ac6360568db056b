/*
 * Builds the titled chart that cross-section views share and hands it, with the project and a
 * print record, to the drawing helpers for file, clipboard, report and printer output. Each output
 * first checks that the chart still exists, because a window that took it over may have deleted
 * it. The view data's Initialize sets up the display manager first and the visualization second,
 * so a derived CreateVisualization can already use the manager.
 */
#include "curves/gui/visualization_curves_base.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QMimeData>
#include <fstream>

#include "curves/curves_errors.h"
#include "curves/gui/curve_chart_data.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::curves::gui {

TVisualizationCurvesBase::TVisualizationCurvesBase(ICurvesProject* project)
    : FProjectManager(project), FChart(new TVisualizationCurveChart()) {
  TVisualizationCurveChart& chart = *FChart;
  chart.SetTitleText(runtime::TranslateUiText("Cross section"));
  QFont font = chart.chart()->titleFont();
  font.setBold(true);
  font.setPointSize(14);
  chart.chart()->setTitleFont(font);
  chart.chart()->setTitleBrush(Qt::black);
  chart.chart()->legend()->setBackgroundVisible(false);
}

// FChart is a QPointer and turns null when a parent deletes the chart, so neither a freed chart
// nor one that still has a parent is deleted here.
TVisualizationCurvesBase::~TVisualizationCurvesBase() {
  // A chart no window took over goes with the base.
  if (FChart && FChart->parent() == nullptr) delete FChart.data();
}

bool TVisualizationCurvesBase::ExportPlot(const std::string& fileName, const visualization::TPrintRecord& record) {
  if (fileName.empty() || !FChart) return false;
  WriteChartFile(*FChart, FProjectManager, record, FChart->TitleText(), fileName);
  return true;
}

void TVisualizationCurvesBase::PlotToClipboardWMF(const visualization::TPrintRecord& record) {
  if (!FChart) return;
  auto* data = new QMimeData();
  data->setData("image/svg+xml", ChartToSvg(*FChart, FProjectManager, record, 150, FChart->TitleText()));
  // The clipboard takes ownership of the mime data, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
}

void TVisualizationCurvesBase::PlotToClipboardBM(const visualization::TPrintRecord& record) {
  if (!FChart) return;
  QGuiApplication::clipboard()->setImage(ChartToImage(*FChart, FProjectManager, record));
}

QByteArray TVisualizationCurvesBase::PlotToGraphic(const visualization::TPrintRecord& record) {
  if (!FChart) return {};
  // A font scaling of zero or less falls back to 96; a record with 150 is drawn at 150.
  return ChartToSvg(*FChart, FProjectManager, record, record.FontScaling > 0 ? record.FontScaling : 96,
                    FChart->TitleText());
}

void TVisualizationCurvesBase::PlotToPrinter(const visualization::TPrintRecord& record, QPrinter& printer) {
  if (FChart) ChartToPrinter(*FChart, FProjectManager, record, printer);
}

TVisualizationDataCurvesBase::TVisualizationDataCurvesBase(visualization::IVisualizationProject* project,
                                                           visualization::TDisplayManager* displayManager)
    : TVisualizationDataBase(project), FGivenDisplayManager(displayManager) {}

TVisualizationDataCurvesBase::~TVisualizationDataCurvesBase() = default;

void TVisualizationDataCurvesBase::Initialize() {
  CreateDisplayManager(FGivenDisplayManager);
  CreateVisualization();
}

}  // namespace vrk::curves::gui
