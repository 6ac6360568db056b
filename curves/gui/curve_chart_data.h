#pragma once
// TVisualizationDataCurves: the data behind one chart view. It owns the
// chart control of its chart (TGraph, owned by the project's chart list),
// turns every curve into series by the chart's type (curves over steps
// with their phase starts, Fourier spectra, response spectra,
// amplification, Arias intensity), computes spectra when they are drawn,
// gives the hint of a value, renders the chart into pictures (SVG for the
// vector forms, a bitmap for the clipboard, a PNG, a printed page) inside
// the project's plot frame, and makes one table per curve for reports and
// text export.
//
// Pictures are 1800 x 1250; SVG exports and the report's pictures are
// drawn at 150 pixels per inch (the report's at the record's font
// scaling). A chart without a parent window is laid out on a hidden window
// while it renders.
//
// The tables follow the chart's curves: a curve added after the first
// FillTables gets its table at the next one. Main thread only.

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "curves/charts/curve_chart_fill.h"
#include "curves/charts/curves_project.h"
#include "curves/gui/curve_chart.h"
#include "visualization/print_record.h"
#include "visualization/visualization_data_base.h"

class QPrinter;

namespace vrk::reports {
class TReportResultData;
}

namespace vrk::curves::gui {

// Draws the project's plot frame on a page of "pageSize" pixels at
// "pixelsPerInch" and the chart into what it leaves; the chart on screen
// is left as it was.
void DrawChartPage(TVisualizationCurveChart& chart, const ICurvesProject* project, QPainter& painter,
                   const QSize& pageSize, int pixelsPerInch, const visualization::TPrintRecord& record);
// The chart as an SVG document of 1800 x 1250 pixels at "pixelsPerInch".
QByteArray ChartToSvg(TVisualizationCurveChart& chart, const ICurvesProject* project,
                      const visualization::TPrintRecord& record, int pixelsPerInch, const std::string& title = {});
// The chart as an RGB picture (8 bits a channel) of 1800 x 1250 on white.
QImage ChartToImage(TVisualizationCurveChart& chart, const ICurvesProject* project,
                    const visualization::TPrintRecord& record);
// Writes the chart to "fileName" in the format its extension names: ".svg"
// an SVG document at 150 pixels per inch, ".png", ".jpg", ".jpeg" or ".bmp"
// the picture of ChartToImage. The file is replaced only once the whole
// picture is written; raises ECurvesError naming the file when it cannot be
// (or when the extension names no format). Nothing for an empty name.
void WriteChartFile(TVisualizationCurveChart& chart, const ICurvesProject* project,
                    const visualization::TPrintRecord& record, const std::string& title, const std::string& fileName);
// The formats WriteChartFile writes, as the filters of a save dialog.
QStringList ChartExportFilters();
// The file a chart's export typed as "typed" with "chosenFilter" (one of
// ChartExportFilters) writes: the name itself when its extension is one of
// the formats; else the name with the chosen filter's extension added
// (also after an extension that names no picture, "chart.v1"). Empty, with
// "error" telling why, for an extension of a picture type the chart is not
// written as ("c3.gif").
std::string ChartExportFileNameOf(const std::string& typed, const QString& chosenFilter, std::string& error);
// Asks for the file of a chart's export with Qt's own save dialog (which
// asks before it replaces a file), the name made by ChartExportFileNameOf;
// a name of a picture type the chart cannot be written as is told and
// asked for again. Empty when cancelled.
std::string AskChartExportFileName(QWidget* owner, const QString& title, const QString& proposal);
// Prints on a landscape page (the orientation is restored afterwards,
// also on failure); the job is titled with the project's description.
void ChartToPrinter(TVisualizationCurveChart& chart, const ICurvesProject* project,
                    const visualization::TPrintRecord& record, QPrinter& printer);

// Fills "series" with the points of a cross-section curve: a break (z NaN)
// ends a line, a point without a finite value is left out.
void FillCrossSectionCurveSeries(const TCurve& curve, TChartSeries& series);

class TVisualizationDataCurves : public visualization::TVisualizationDataBase {
 public:
  TVisualizationDataCurves(ICurvesProject& project, TGraph& graph);
  ~TVisualizationDataCurves() override;

  TVisualizationCurveChart* Chart() const { return FChart.data(); }
  TGraph& Graph() const { return FGraph; }
  ICurvesProject& Project() const { return FProject; }

  void DrawChart();
  // The curve point shown by value "index" of curve "chartNo"'s series; 0
  // when there is none.
  int GetIndexFromChart(int chartNo, int index) const;

  // An empty file name writes nothing.
  bool ExportPlot(const std::string& fileName, const visualization::TPrintRecord& record);
  void PlotToClipboardBM(const visualization::TPrintRecord& record);
  // The vector picture (SVG) on the clipboard.
  void PlotToClipboardWMF(const visualization::TPrintRecord& record);
  // The vector picture at the record's font scaling.
  QByteArray PlotToGraphic(const visualization::TPrintRecord& record);
  QImage PlotToPNG(const visualization::TPrintRecord& record);
  void PlotToPrinter(const visualization::TPrintRecord& record, QPrinter& printer);

  // One table per curve (made on the first call, and again when the
  // chart's curve count changed), captioned "<chart title>(<curve title>)".
  void FillTables();
  int TableCount() const { return static_cast<int>(FTables.size()); }
  TCurveTable& Table(int index) const { return *FTables.at(static_cast<std::size_t>(index)); }
  // "<chapter>.<i> <caption>" tables as ".TXT" files of the report's
  // working directory.
  void AddTablesToReport(reports::TReportResultData& report, const std::string& chapterNr, bool convertText);
  // "<chapter> <chart title>.svg" in the report's working directory.
  void AddImageToReport(reports::TReportResultData& report, const std::string& chapterNr);
  // Table i as "<fileName>_<i>.TxT" (tab-separated, UTF-8, mark-up
  // removed).
  void SaveTablesToFile(const std::string& fileName);

  // TVisualizationDataBase: a chart view is not a stored view.
  bool GetIs3D() const override;
  void SaveToXML(pugi::xml_node) const override {}
  void LoadFromXML(const pugi::xml_node&) override {}
  std::unique_ptr<visualization::TVisualizationDataBase> Clone() const override { return nullptr; }

 private:
  void DrawCurve(int curveIndex);
  void StoreLegendState();

  ICurvesProject& FProject;
  TGraph& FGraph;
  QPointer<TVisualizationCurveChart> FChart;
  std::vector<std::vector<int>> FChartReIndexTable;
  std::vector<std::unique_ptr<TCurveTable>> FTables;
};

}  // namespace vrk::curves::gui
