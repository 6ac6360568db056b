/*
 * Turns a graph's curves into series on a Qt chart, handles the mouse on the legend, prints the
 * chart and stores a changed graph when its view closes. A curve's series carries the curve index
 * in Tag, which leads back to the curve; extreme values get series of their own outside the
 * legend. The legend's place is held as fractions of the plot area, so the same numbers serve on
 * screen, while dragging and in print. The legend setters and the mouse release report through
 * OnSaveLegendData, while SetLegendData loads from the graph without reporting.
 */
#include "curves/gui/curve_chart.h"

#include <QBuffer>
#include <QChart>
#include <QEnterEvent>
#include <QGraphicsLayout>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QXYSeries>
#include <cmath>

#include "curves/charts/curve_extreme_values.h"
#include "curves/charts/extreme_values.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"

namespace vrk::curves::gui {

TVisualizationCurveChart::TVisualizationCurveChart(QWidget* parent) : TGorvanChart(parent) {
  FMarginFactor = 0;
  chart()->legend()->setBackgroundVisible(true);
  chart()->legend()->setBrush(palette().color(QPalette::Button));
  chart()->legend()->setPen(QPen(Qt::black));
  // Move events must arrive with no button pressed, or the value hints in mouseMoveEvent would
  // appear only during a drag.
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
}

TVisualizationCurveChart::~TVisualizationCurveChart() = default;

void TVisualizationCurveChart::SetShowLegend(bool value) {
  FShowLegend = value;
  chart()->legend()->setVisible(value);
  if (OnSaveLegendData) OnSaveLegendData();
}

void TVisualizationCurveChart::SetShowLegendInChart(bool value) {
  FShowLegendInChart = value;
  // Both fractions at 0 stand for a place not chosen yet. The legend then starts at 80 % of the
  // plot width and at its present height: with the plot top at 50, a plot height of 400 and the
  // legend top at 90, FLegendPosY becomes 0.1. This has to be measured before ApplyLegendPlacement
  // moves the legend.
  if (FLegendPosX == 0 && FLegendPosY == 0) {
    const QRectF plot = PlotRect();
    const QRectF legend = LegendRect();
    FLegendPosX = 0.8;
    FLegendPosY = plot.height() > 0 ? (legend.top() - plot.top()) / plot.height() : 0;
  }
  ApplyLegendPlacement();
  if (OnSaveLegendData) OnSaveLegendData();
}

void TVisualizationCurveChart::SetLegendData(const TGraph& graph) {
  FLegendPosX = graph.LegendPosX;
  FLegendPosY = graph.LegendPosY;
  FShowLegend = graph.ShowLegend;
  FShowLegendInChart = graph.ShowLegendInChart;
  chart()->legend()->setVisible(FShowLegend);
  ApplyLegendPlacement();
}

// Inside the plot the legend is detached from the chart's layout and placed by hand; otherwise the
// layout places it again. The layout is invalidated after attaching so that it makes room for the
// legend.
void TVisualizationCurveChart::ApplyLegendPlacement() {
  QLegend* legend = chart()->legend();
  if (FShowLegendInChart) {
    if (legend->isAttachedToChart()) legend->detachFromChart();
    PositionLegend();
  } else if (!legend->isAttachedToChart()) {
    legend->attachToChart();
    if (chart()->layout() != nullptr) chart()->layout()->invalidate();
  }
}

void TVisualizationCurveChart::PositionLegend() {
  if (!FShowLegendInChart) return;
  QLegend* legend = chart()->legend();
  if (legend->isAttachedToChart()) legend->detachFromChart();
  const QRectF plot = chart()->plotArea();
  // No layout sizes a detached legend, so it is given its own preferred size here.
  const QSizeF size = legend->effectiveSizeHint(Qt::PreferredSize);
  const double left = std::round(plot.left() + FLegendPosX * plot.width());
  const double top = std::round(plot.top() + FLegendPosY * plot.height());
  legend->setGeometry(QRectF(QPointF(left, top), size));
  legend->update();
}

// The legend's rectangle in view pixels, the coordinates of the mouse events; the legend's
// geometry itself is in chart coordinates.
QRectF TVisualizationCurveChart::LegendRect() const {
  const QRectF geometry = chart()->legend()->geometry();
  return QRectF(mapFromScene(chart()->mapToScene(geometry.topLeft())),
                mapFromScene(chart()->mapToScene(geometry.bottomRight())));
}

// Moves the legend by the distance from the last drag point and converts the result to fractions.
// With the plot left at 100, a width of 500, the legend left at 400 and a drag from x 420 to 445,
// FLegendPosX becomes (400 + 25 - 100) / 500 = 0.65. The drag point is then moved on, since the
// next call starts from the legend's new place. A plot without width or height leaves that
// fraction unchanged.
void TVisualizationCurveChart::HandleOnLegendDragging(int ax, int ay) {
  const QRectF plot = PlotRect();
  const QRectF legend = LegendRect();
  if (plot.width() > 0) FLegendPosX = (legend.left() + ax - FLegendDragX - plot.left()) / plot.width();
  if (plot.height() > 0) FLegendPosY = (legend.top() + ay - FLegendDragY - plot.top()) / plot.height();
  PositionLegend();
  FLegendDragX = ax;
  FLegendDragY = ay;
}

// The size in 96 per inch pixels at which the chart is laid out for a frame. While the area
// exceeds 16 million pixels the resolution is raised by a tenth, which shrinks the layout. A frame
// of 5000 x 4000 at 96 goes through 106 to 117 and gives 4103 x 3282. The caller's pixelsPerInch
// takes the value used; 0 or less counts as 96.
QSize TVisualizationCurveChart::PrintSize(const QSize& frame, int& pixelsPerInch) {
  if (pixelsPerInch <= 0) pixelsPerInch = 96;
  for (;;) {
    const long w = std::lround(frame.width() * 96.0 / pixelsPerInch);
    const long h = std::lround(frame.height() * 96.0 / pixelsPerInch);
    if (w * h <= 16000000L) return QSize(static_cast<int>(w), static_cast<int>(h));
    pixelsPerInch = static_cast<int>(std::lround(pixelsPerInch * 1.1));
  }
}

// Resizes the chart on screen to the print size, renders its scene into the frame and then puts
// everything back. Whatever is changed before the rendering must be restored after it, because the
// user goes on working with the same chart object.
void TVisualizationCurveChart::PrintToCanvas(int pixelsPerInch, bool printLegend, const QRect& frame,
                                             QPainter& painter) {
  const QRect target = frame.normalized();
  const QSize size = PrintSize(target.size(), pixelsPerInch);
  QChart* qchart = chart();
  const QSizeF oldSize = qchart->size();
  const QBrush oldBackground = qchart->backgroundBrush();
  const bool oldBackgroundVisible = qchart->isBackgroundVisible();
  const QBrush oldLegendBrush = qchart->legend()->brush();
  qchart->resize(QSizeF(size));
  if (qchart->layout() != nullptr) qchart->layout()->activate();
  // The chart's background is left out, so what the painter already holds shows through behind the
  // chart.
  qchart->setBackgroundVisible(false);
  qchart->legend()->setBrush(Qt::white);
  qchart->legend()->setVisible(printLegend);
  Refresh();
  // The legend lays its entries out for the new size before the picture is
  // drawn (else they keep the places of the size on screen).
  if (QGraphicsLayout* entries = qchart->legend()->layout()) {
    entries->invalidate();
    entries->activate();
  }
  if (qchart->layout() != nullptr) qchart->layout()->activate();
  // The plot area has another size now, so a legend inside it must be placed again from its
  // fractions; the same is done after the old size returns.
  if (FShowLegendInChart) PositionLegend();
  scene()->render(&painter, QRectF(target), QRectF(QPointF(0, 0), QSizeF(size)));
  // Goes back to the view's own setting, which may differ from printLegend.
  qchart->legend()->setVisible(FShowLegend);
  qchart->legend()->setBrush(oldLegendBrush);
  qchart->setBackgroundBrush(oldBackground);
  qchart->setBackgroundVisible(oldBackgroundVisible);
  qchart->resize(oldSize);
  if (qchart->layout() != nullptr) qchart->layout()->activate();
  Refresh();
  if (FShowLegendInChart) PositionLegend();
  viewport()->update();
}

void TVisualizationCurveChart::AddMarksTipTool(TChartSeries& series,
                                               std::function<std::string(const TChartSeries&, int)> handler) {
  series.OnGetMarkText = std::move(handler);
}

// The text comes from the first active series with a handler that has a point at the pixel; later
// series are not asked, even if that text is empty.
std::string TVisualizationCurveChart::HintAt(const QPointF& pixel) const {
  if (!FToolsActive) return {};
  for (int i = 0; i < SeriesCount(); ++i) {
    const TChartSeries& series = Series(i);
    if (!series.Active || !series.OnGetMarkText) continue;
    const int index = Clicked(series, pixel);
    if (index >= 0) return series.OnGetMarkText(series, index);
  }
  return {};
}

// Finds which legend entry was clicked, counting only series shown in the legend. If series 0 and
// 2 are shown and series 1 holds extreme value marks, a click on the entry of series 2 gives 1.
// One series may consist of several Qt series, so all of them are compared.
void TVisualizationCurveChart::ConnectLegendMarkers() {
  for (QLegendMarker* marker : chart()->legend()->markers()) {
    // This runs at each left press on the legend; without dropping the earlier connection a marker
    // would call the handler several times.
    marker->disconnect(this);
    connect(marker, &QLegendMarker::clicked, this, [this, marker] {
      // The place of the marker's series among the series in the legend.
      int place = 0;
      for (int i = 0; i < SeriesCount(); ++i) {
        const TChartSeries& series = Series(i);
        if (!series.ShowInLegend) continue;
        for (QXYSeries* qt : QtSeriesOf(series))
          if (qt == marker->series()) {
            FClickedLegendIndex = place;
            return;
          }
        ++place;
      }
    });
  }
}

void TVisualizationCurveChart::mousePressEvent(QMouseEvent* event) {
  const QPointF position = event->position();
  FPressPoint = position.toPoint();
  FPressOnLegend = chart()->legend()->isVisible() && LegendRect().contains(position);
  // Cleared at each press, so that a release without a marker signal does not report the entry of
  // an earlier click.
  FClickedLegendIndex = -1;
  if (FPressOnLegend && event->button() == Qt::LeftButton) {
    ConnectLegendMarkers();
    // The legend's entries see the press (their clicked signal names the
    // entry); the click itself counts on release without a drag.
    QGraphicsView::mousePressEvent(event);
    if (FShowLegendInChart) {
      const QRectF legend = LegendRect();
      if (position.x() > legend.left() && position.x() < legend.right() && position.y() > legend.top() &&
          position.y() < legend.bottom()) {
        // Zooming is off while the legend is dragged; mouseReleaseEvent turns it on again.
        AllowZoom = false;
        FLegendDragging = true;
        FLegendDragX = FPressPoint.x();
        FLegendDragY = FPressPoint.y();
      }
    }
    event->accept();
    return;
  }
  TGorvanChart::mousePressEvent(event);
}

void TVisualizationCurveChart::mouseMoveEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  if (FLegendDragging) {
    HandleOnLegendDragging(position.x(), position.y());
    event->accept();
    return;
  }
  TGorvanChart::mouseMoveEvent(event);
  const std::string hint = FShowValues ? HintAt(event->position()) : std::string();
  if (hint.empty()) {
    QToolTip::hideText();
    setToolTip(QString());
  } else {
    QString text = QString::fromStdString(hint);
    // Handlers may separate lines with a carriage return, while the tool tip breaks lines at a
    // newline.
    text.replace('\r', '\n');
    QToolTip::showText(event->globalPosition().toPoint(), text, this);
  }
}

void TVisualizationCurveChart::mouseReleaseEvent(QMouseEvent* event) {
  const bool wasLegend = FPressOnLegend;
  // A movement of up to 3 pixels, horizontal and vertical added, still counts as a click: 2 right
  // and 1 down is a click, 2 right and 2 down is a drag.
  const bool moved = (event->position().toPoint() - FPressPoint).manhattanLength() > 3;
  FPressOnLegend = false;
  if (wasLegend) {
    QGraphicsView::mouseReleaseEvent(event);
    FLegendDragging = false;
    AllowZoom = true;
    // The legend is reported before the click handler runs, so a handler that reads the stored
    // legend finds its new state.
    if (OnSaveLegendData) OnSaveLegendData();
    if (!moved && FClickedLegendIndex >= 0 && OnCustomClickLegend) OnCustomClickLegend(FClickedLegendIndex);
    event->accept();
    return;
  }
  FLegendDragging = false;
  AllowZoom = true;
  TGorvanChart::mouseReleaseEvent(event);
  if (OnSaveLegendData) OnSaveLegendData();
}

void TVisualizationCurveChart::enterEvent(QEnterEvent* event) { TGorvanChart::enterEvent(event); }

void TVisualizationCurveChart::leaveEvent(QEvent* event) {
  // No move event follows once the mouse has left, so the hint must be hidden here.
  QToolTip::hideText();
  TGorvanChart::leaveEvent(event);
}

// ---- routines ----

TMarkerStyle MarkerStyleOf(TPointShape shape) {
  switch (shape) {
    case psCircle: return TMarkerStyle::msCircle;
    case psDiamond: return TMarkerStyle::msDiamond;
    case psCross: return TMarkerStyle::msCross;
    default: return TMarkerStyle::msRectangle;
  }
}

// Twice the pointer size that ConfigureCurveSeries gives the same marker width: width 5 gives 6,
// and widths up to 3 give 2.
int PhaseStartMarkerSize(int markerWidth) { return 2 * std::max(markerWidth - 2, 1); }

std::unique_ptr<TChartSeries> CreateSeriesForCurve(const TCurve& curve) {
  switch (curve.DisplayOptions().Fitting) {
    case ftNone: return std::make_unique<TChartSeries>(TSeriesKind::skLine);
    case ftSpline: return std::make_unique<TChartSeries>(TSeriesKind::skSpline);
    case ftLineair:
    case ftQuadratic:
    case ftCubic:
    case ftFourthOrder:
    case ftFifthOrder: {
      auto series = std::make_unique<TChartSeries>(TSeriesKind::skFit);
      // The degree is the distance from ftLineair plus one, so the fit types must stay consecutive
      // in the enum: ftLineair gives 1 and ftFifthOrder 5.
      series->Degree = static_cast<int>(curve.DisplayOptions().Fitting) - static_cast<int>(ftLineair) + 1;
      return series;
    }
  }
  // Reached only for a fitting value outside the cases above; CreateCurveSeries then draws a plain
  // line.
  return nullptr;
}

// Copies the curve's display options into the series. The Tag must be the curve's index in the
// graph, because GetCurvePointMarkerStyle looks the curve up with it.
void ConfigureCurveSeries(const TCurve& curve, int curveIndex, TChartSeries& series) {
  const TCurveDisplayOptions& options = curve.DisplayOptions();
  series.Title = curve.CurveTitle;
  series.SetSeriesColor(ColorOf(options.LineColor));
  series.Tag = curveIndex;
  series.Active = curve.Visible;
  series.LinePen = QPen(ColorOf(options.LineColor), std::max(options.LineWidth, 1), PenStyleOf(options.LineStyle));
  series.PointerVisible = options.Markers;
  // The pointer is 2 smaller than the marker width but at least 1: width 7 gives 5, widths 3 and
  // below give 1.
  series.PointerSize = options.MarkerWidth >= 3 ? options.MarkerWidth - 2 : 1;
  series.PointerPen = QPen(ColorOf(options.MarkerColor), 1, Qt::SolidLine);
  series.PointerColor = ColorOf(options.MarkerColor);
  series.PointerStyle = MarkerStyleOf(options.MarkerStyle);
}

TChartSeries& CreateCurveSeries(const TCurve& curve, int curveIndex, TGorvanChart& chart) {
  std::unique_ptr<TChartSeries> series = CreateSeriesForCurve(curve);
  if (!series) series = std::make_unique<TChartSeries>(TSeriesKind::skLine);
  ConfigureCurveSeries(curve, curveIndex, *series);
  return chart.AddSeries(std::move(series));
}

// Marks only every interval-th point, counted from one: with an interval of 5 the points with
// index 4, 9 and 14 get a marker and index 0 gets none. An interval below 1 counts as 1. A Tag
// that fits no curve of the graph gives no marker.
TMarkerStyle GetCurvePointMarkerStyle(const TChartSeries& series, const TGraph& graph, int pointIndex) {
  if (series.Tag < 0 || series.Tag >= graph.NrCurves()) return TMarkerStyle::msNothing;
  const TCurve& curve = graph.Curve(series.Tag);
  const int interval = std::max(curve.DisplayOptions().Interval(), 1);
  if ((pointIndex + 1) % interval != 0) return TMarkerStyle::msNothing;
  return MarkerStyleOf(curve.DisplayOptions().MarkerStyle);
}

TChartSeries& AddExtremeSeries(int markerWidth, int curveTag, TGorvanChart& chart) {
  auto series = std::make_unique<TChartSeries>(TSeriesKind::skPoint);
  series->ShowInLegend = false;
  series->Active = true;
  series->PointerVisible = true;
  series->PointerStyle = TMarkerStyle::msCircle;
  series->PointerHollow = true;
  series->PointerPen = QPen(QColor(233, 131, 0), 2);
  series->PointerColor = QColor(233, 131, 0);
  series->SetSeriesColor(QColor(233, 131, 0));
  series->PointerSize = TExtremeSeriesUtil::ExtremeMarkerSize(markerWidth);
  series->Tag = curveTag;
  series->Title = TExtremeSeriesUtil::kExtremeValueSeriesTitle;
  return chart.AddSeries(std::move(series));
}

// Adds one series for the minima (-1) and one for the maxima (1), each only if the curve shows
// that kind. Both carry the curve's index as Tag and follow its visibility. A shown kind without
// values still adds an empty series.
void AddExtremeValueMarks(TGraphType graphType, const TCurve& curve, int curveIndex, TGorvanChart& chart) {
  if (!curve.IsMinimaShown && !curve.IsMaximaShown) return;
  const TExtremeValueList extremes = CreateExtremeValues(curve, graphType);
  const int width = curve.DisplayOptions().MarkerWidth;
  for (std::int8_t kind : {std::int8_t(-1), std::int8_t(1)}) {
    if (kind < 0 && !curve.IsMinimaShown) continue;
    if (kind > 0 && !curve.IsMaximaShown) continue;
    TChartSeries& series = AddExtremeSeries(width, curveIndex, chart);
    series.Active = curve.Visible;
    for (const TExtremeValue& extreme : extremes)
      if (extreme.FExtremeType == kind) series.AddXY(extreme.FX, extreme.FY);
  }
}

// Both tests are needed: a curve's title is free text, so a series in the legend may bear the same
// title.
bool IsExtremeValueSeries(const TChartSeries& series) {
  return !series.ShowInLegend && series.Title == TExtremeSeriesUtil::kExtremeValueSeriesTitle;
}

// Keeps a quarter of each channel's distance from white, in whole numbers: 0 becomes 192, 192
// becomes 240 and 255 stays.
QColor MinorGridColor(const QColor& grid) {
  const auto lighten = [](int c) { return 255 - (255 - c) / 4; };
  return QColor(lighten(grid.red()), lighten(grid.green()), lighten(grid.blue()));
}

namespace {

// Carries one axis's settings over to the chart. A fixed range is set on each call. With automatic
// scaling the axis returns to automatic only if the extents changed; otherwise its present range
// stays, so a change of colour or title does not disturb it. The logarithmic choice comes first
// because the last step may withdraw it for the range then in force.
void ApplyAxis(TVisualizationCurveChart& chart, TAxisSide side, bool linear, bool flip, const std::string& title,
               bool grid, const QColor& gridColor, Qt::PenStyle gridStyle, bool autoScale, double minimum,
               double maximum, bool extentsChanged) {
  // A logarithmic axis over values <= 0 cannot be shown: linear then.
  chart.SetLogarithmic(side, !linear);
  TChartAxis& axis = chart.Axis(side);
  axis.Inverted = flip;
  if (side == TAxisSide::asBottom)
    chart.SetBottomAxisTitleText(title);
  else
    chart.SetLeftAxisTitleText(title);
  axis.Grid.Visible = grid;
  axis.Grid.Color = gridColor;
  axis.Grid.Style = gridStyle;
  axis.MinorGrid.Visible = grid;
  axis.MinorGrid.Color = MinorGridColor(gridColor);
  axis.MinorGrid.Style = gridStyle;
  if (!autoScale) {
    axis.Automatic = false;
    if (minimum >= axis.Maximum) axis.Maximum = minimum + 1;
    axis.Minimum = minimum;
    axis.Maximum = maximum;
  } else if (extentsChanged) {
    axis.Automatic = true;
  }
  // A fixed range a logarithmic axis cannot show leaves it linear.
  if (axis.Logarithmic && !axis.Automatic && (axis.Minimum <= 0 || axis.Maximum <= 0)) axis.Logarithmic = false;
}

}  // namespace

void ApplyGraphSettingsToChart(const TGraph& graph, bool extentsChanged, TVisualizationCurveChart& chart) {
  const TGraphSettingsFlags& flags = graph.SettingsFlags;
  chart.SetLegendTitle(graph.SettingsStrings.ChartTitle);
  const QColor gridColor = ColorOf(flags.GridCol);
  const Qt::PenStyle gridStyle = PenStyleOf(flags.GridStyle);
  // The vertical grid lines belong to the bottom axis and the horizontal ones to the left axis,
  // hence VerGrid here and HorGrid below.
  ApplyAxis(chart, TAxisSide::asBottom, flags.XLin, flags.XFlip, graph.SettingsStrings.XLabel, flags.VerGrid, gridColor,
            gridStyle, flags.XAutoScale, flags.XMin, flags.XMax, extentsChanged);
  ApplyAxis(chart, TAxisSide::asLeft, flags.YLin, flags.YFlip, graph.SettingsStrings.YLabel, flags.HorGrid, gridColor,
            gridStyle, flags.YAutoScale, flags.YMin, flags.YMax, extentsChanged);
  chart.SetOrthoNormal(flags.Orthonormal);
}

// The order is x minimum, x maximum, y minimum, y maximum; ChartExtentsDiffer compares the arrays
// place by place.
std::array<double, 4> GetChartExtents(const TGorvanChart& chart) {
  std::array<double, 4> extents{};
  chart.GetChartMinMaxExtents(TAxisSide::asBottom, extents[0], extents[1]);
  chart.GetChartMinMaxExtents(TAxisSide::asLeft, extents[2], extents[3]);
  return extents;
}

bool ChartExtentsDiffer(const std::array<double, 4>& a, const std::array<double, 4>& b) {
  for (std::size_t i = 0; i < 4; ++i) {
    // The tolerance is relative to the larger value, so rounding noise does not count as a change:
    // around 1000 it is 1e-9. Two zeros have tolerance 0 and are still equal.
    const double tolerance = 1e-12 * std::max(std::abs(a[i]), std::abs(b[i]));
    if (std::abs(a[i] - b[i]) > tolerance) return true;
  }
  return false;
}

std::vector<std::uint8_t> ChartPreviewPicture(TVisualizationCurveChart& chart) {
  QImage image(800, 800, QImage::Format_RGB32);
  // PrintToCanvas draws no chart background, so the picture needs its own white ground.
  image.fill(Qt::white);
  QPainter painter(&image);
  // At 96 pixels per inch the 800 x 800 image is also the layout size, so nothing is scaled.
  chart.PrintToCanvas(96, chart.ShowLegend(), image.rect(), painter);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

namespace {

// A chart the user chose to keep (it was changed and is stored now) goes to
// disk with the chart list; a failure is told.
void WriteKeptChart(bool changedBefore, const TGraph& graph,
                    const std::function<bool(std::string& error)>& saveCharts) {
  // Writes only if the chart was changed before the question and is unchanged after it, which
  // means it was stored; a chart still marked as changed is left alone.
  if (!changedBefore || graph.Changed() || !graph.OnDisk() || !saveCharts) return;
  std::string error;
  if (!saveCharts(error))
    runtime::ShowErrorMessage(runtime::TranslateUiText("The charts could not be saved: ") + error);
}

}  // namespace

bool MayCloseChartView(TGraph& graph, const std::function<bool(std::string& error)>& saveCharts) {
  // Read before the question, because storing the chart resets the mark and WriteKeptChart needs
  // the earlier state.
  const bool changed = graph.Changed();
  if (!graph.SaveChangesQuery()) return false;
  // A failed write is shown to the user but does not keep the view open; only a false answer from
  // SaveChangesQuery does.
  WriteKeptChart(changed, graph, saveCharts);
  return true;
}

// Like MayCloseChartView but without a result: the view closes whatever the user answers.
void SaveChartViewBeforeForcedClose(TGraph& graph, const std::function<bool(std::string& error)>& saveCharts) {
  const bool changed = graph.Changed();
  graph.SaveChangesBeforeForcedClose();
  WriteKeptChart(changed, graph, saveCharts);
}

}  // namespace vrk::curves::gui
