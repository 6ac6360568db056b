#pragma once
// TVisualizationCurveChart: the chart control in which every chart of
// curves is drawn (chart views, cross-section curves views). Beside the
// program's chart (TGorvanChart) it has a legend that can be placed inside
// the plot and dragged there, value hints over the points, printing into a
// rectangle of a painter (a page inside the plot frame, an SVG picture, a
// bitmap), and a click event of the legend.
//
// The routines below turn a chart (TGraph) and its curves (TCurve) into
// series and axis settings; every owner draws in the same order:
//   1. extents before := GetChartExtents;
//   2. free all series;
//   3. per curve: CreateCurveSeries, its pointer-style handler
//      GetCurvePointMarkerStyle, AddMarksTipTool, the owner fills it
//      between DisableRedraw and EnableRedraw, AddExtremeValueMarks;
//   4. ApplyGraphSettingsToChart with ChartExtentsDiffer(after, before);
//   5. PositionLegend when the legend is in the chart; Refresh; the hint
//      tools on (ActivateTools).
//
// Legend position: the fractions LegendPosX and LegendPosY of the plot
// rectangle's width and height, measured from its left and top edges.
// Main thread only.

#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "curves/charts/graph.h"
#include "curves/gui/gorvan_chart.h"

class QPainter;

namespace vrk::curves::gui {

class TVisualizationCurveChart : public TGorvanChart {
  Q_OBJECT
 public:
  explicit TVisualizationCurveChart(QWidget* parent = nullptr);
  ~TVisualizationCurveChart() override;

  bool ShowValues() const { return FShowValues; }
  void SetShowValues(bool value) { FShowValues = value; }
  bool ShowLegend() const { return FShowLegend; }
  void SetShowLegend(bool value);
  bool ShowLegendInChart() const { return FShowLegendInChart; }
  void SetShowLegendInChart(bool value);
  bool LegendDragging() const { return FLegendDragging; }
  double LegendPosX() const { return FLegendPosX; }
  double LegendPosY() const { return FLegendPosY; }

  // Takes the legend state of the chart; fires nothing.
  void SetLegendData(const TGraph& graph);
  // Inside the chart: left = plot left + LegendPosX plot width, top = plot
  // top + LegendPosY plot height (rounded).
  void PositionLegend();
  // One step of a legend drag to the mouse position (ax, ay).
  void HandleOnLegendDragging(int ax, int ay);
  // The rectangle of the legend in view pixels.
  QRectF LegendRect() const;

  // The size at screen resolution (96 per inch) a chart printed into a
  // frame of "frame" pixels at "pixelsPerInch" takes; the resolution is
  // raised by 10 % steps until it has at most 16,000,000 pixels.
  static QSize PrintSize(const QSize& frame, int& pixelsPerInch);
  // Draws the chart into "frame" of "painter" (no background, legend as
  // "printLegend"), laid out at PrintSize; the chart on screen is left as
  // it was.
  void PrintToCanvas(int pixelsPerInch, bool printLegend, const QRect& frame, QPainter& painter);

  // The series' hint texts come from "handler"; they show once the tools
  // are active.
  void AddMarksTipTool(TChartSeries& series, std::function<std::string(const TChartSeries&, int)> handler);
  void ActivateTools(bool value) { FToolsActive = value; }
  void DisableRedraw() { setUpdatesEnabled(false); }
  void EnableRedraw() { setUpdatesEnabled(true); }
  // The hint the mouse at "pixel" would show; empty when none.
  std::string HintAt(const QPointF& pixel) const;

  // The clicked entry's place among the series shown in the legend.
  std::function<void(int legendIndex)> OnCustomClickLegend;
  std::function<void()> OnSaveLegendData;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void ConnectLegendMarkers();
  void ApplyLegendPlacement();

  bool FShowValues = true;
  bool FShowLegend = true;
  bool FShowLegendInChart = false;
  bool FLegendDragging = false;
  int FLegendDragX = 0, FLegendDragY = 0;
  double FLegendPosX = 0, FLegendPosY = 0;
  bool FToolsActive = false;
  bool FPressOnLegend = false;
  QPoint FPressPoint;
  int FClickedLegendIndex = -1;
};

// ---- routines over TGraph and TCurve ----

// A series of the class the curve's fitting asks for (line, spline, fit of
// degree 1 to 5), added to the chart and configured.
TChartSeries& CreateCurveSeries(const TCurve& curve, int curveIndex, TGorvanChart& chart);
std::unique_ptr<TChartSeries> CreateSeriesForCurve(const TCurve& curve);
void ConfigureCurveSeries(const TCurve& curve, int curveIndex, TChartSeries& series);
TMarkerStyle MarkerStyleOf(TPointShape shape);
// 2 max(w - 2, 1): the marker size of the start-of-phase marks.
int PhaseStartMarkerSize(int markerWidth);
// The marker of a value: the curve's shape on every Interval-th value
// (1-based), none elsewhere and for a tag that is no curve of the graph.
TMarkerStyle GetCurvePointMarkerStyle(const TChartSeries& series, const TGraph& graph, int pointIndex);
// A point series of extreme marks: hollow orange circles, not in the
// legend, titled "__EXTREME_VALUE_SERIES__", tagged with the curve.
TChartSeries& AddExtremeSeries(int markerWidth, int curveTag, TGorvanChart& chart);
// The minima and maxima marks of a curve that shows them.
void AddExtremeValueMarks(TGraphType graphType, const TCurve& curve, int curveIndex, TGorvanChart& chart);
bool IsExtremeValueSeries(const TChartSeries& series);
// The axis settings, titles, grids, ranges and equal scaling of the graph.
void ApplyGraphSettingsToChart(const TGraph& graph, bool extentsChanged, TVisualizationCurveChart& chart);
// Bottom minimum and maximum, then left ones.
std::array<double, 4> GetChartExtents(const TGorvanChart& chart);
// Unless all four are equal within a relative 1e-12.
bool ChartExtentsDiffer(const std::array<double, 4>& a, const std::array<double, 4>& b);
// A grid colour lightened: 255 - (255 - c) div 4 per channel.
QColor MinorGridColor(const QColor& grid);

// The stored preview of a chart for the curves manager: the chart as
// printed (PrintToCanvas, its legend as shown) into 800 x 800 pixels on
// white, as PNG bytes.
std::vector<std::uint8_t> ChartPreviewPicture(TVisualizationCurveChart& chart);

// What a view of "graph" answers when it is to close (the view list asks
// it before every way of closing): the chart's question
// (TGraph::SaveChangesQuery); a chart that was saved by it goes to disk
// with the chart list through "saveCharts" (may be empty), a failure told.
// False: the user chose Cancel, the view stays open.
bool MayCloseChartView(TGraph& graph, const std::function<bool(std::string& error)>& saveCharts);

// The same when the view's project is closed and the user cannot keep it
// open (TGraph::SaveChangesBeforeForcedClose: Yes or No only).
void SaveChartViewBeforeForcedClose(TGraph& graph, const std::function<bool(std::string& error)>& saveCharts);

}  // namespace vrk::curves::gui
