#pragma once
// TGorvanChart: the program's chart of curves, a QChartView that holds its
// own series and two axes (bottom and left) and turns them into Qt Charts
// objects whenever it is refreshed.
//
// A series (TChartSeries) is a list of values, some of them null: a null
// value is a gap. A line series is shown as one QLineSeries per unbroken
// run of values; only the first of them has a legend marker. Its markers
// are the line series' points, hidden point by point through the series'
// point configuration where the series' pointer-style handler answers
// msNothing, and drawn in the marker shape, size and colour of the series.
// A point series (msCircle extreme marks, start-of-phase marks) is a
// QScatterSeries without lines. Spline, fit and Bezier series keep the
// points, the markers, the legend entry and the hit test of a line series
// but draw their line as paths over the plot area (curves/charts/
// fitted_series.h), computed in pixels and redone when the plot area or
// an axis range changes.
//
// Axes: linear or logarithmic (base 10), inverted or not, with an
// automatic range (the extents of the active series; only positive values
// count on a logarithmic axis) or a fixed one (set, or zoomed into). Every
// range shown is sound: within 1e300 in size, and at least a billionth of
// its values' size and 1e-11 wide (a decade on a logarithmic axis); a
// narrower one (a flat curve, flat up to rounding, a single point) is
// widened about its middle by a tenth of it to each side (1 at zero), and
// a linear axis gets at most 100 major ticks, each of its minor ticks
// beyond rounding. A title (caption mark-up
// shown as rich text), and a grid and a minor grid of their own colour and
// pen style. A linear axis's labels sit at the multiples of its tick step
// and are written rounded to the step (AxisStepLabels): Qt's own labels
// add the step up and show what that leaves over, "1.73472e-18" for 0.
// They are drawn by a category axis beside the value axis, which keeps the
// ticks and both grids; the category axis carries the title as well. A logarithmic axis over values <= 0 cannot be
// shown: SetLogarithmic answers false then and the axis stays linear. Equal scaling (SetOrthoNormal) widens one range
// so that a unit is as long on both axes.
//
// Zoom: dragging a rectangle with the left button from top-left to
// bottom-right zooms into it (the other direction undoes the zoom), the
// wheel zooms about the mouse position; UndoZoom returns to the ranges
// before the first zoom. OnZoom and OnUndoZoom report both. AllowZoom off
// ignores drags.
//
// Main thread only. The chart owns its series.

#include <QChartView>
#include <QPen>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractAxis;
class QCategoryAxis;
class QGraphicsRectItem;
class QLineSeries;
class QRubberBand;
class QXYSeries;

namespace vrk::curves::gui {

enum class TMarkerStyle { msNothing, msRectangle, msCircle, msDiamond, msCross };
enum class TSeriesKind { skLine, skPoint, skSpline, skFit, skBezier };

class TChartSeries {
 public:
  explicit TChartSeries(TSeriesKind kind) : FKind(kind) {}
  TSeriesKind Kind() const { return FKind; }

  // The index of the value added.
  int AddXY(double x, double y);
  int AddNullXY(double x, double y);
  void Clear();
  int Count() const { return static_cast<int>(FX.size()); }
  double XValue(int index) const { return FX.at(static_cast<std::size_t>(index)); }
  double YValue(int index) const { return FY.at(static_cast<std::size_t>(index)); }
  bool IsNull(int index) const { return FNull.at(static_cast<std::size_t>(index)); }
  // The marker style of a value: msNothing for a null value, else the
  // handler's answer, else PointerStyle.
  TMarkerStyle PointStyle(int index) const;
  // Sets the series colour and the line pen's colour.
  void SetSeriesColor(const QColor& color);

  std::string Title;
  QColor Color = Qt::black;
  int Tag = -1;
  bool Active = true;
  bool ShowInLegend = true;
  QPen LinePen = QPen(Qt::black, 1);
  bool PointerVisible = false;
  TMarkerStyle PointerStyle = TMarkerStyle::msRectangle;
  // Half the marker's width in pixels: a marker is 2 size + 1 wide.
  int PointerSize = 2;
  QColor PointerColor = Qt::black;
  QPen PointerPen = QPen(Qt::black, 1);
  // Outline only.
  bool PointerHollow = false;
  std::function<TMarkerStyle(const TChartSeries&, int valueIndex)> OnGetPointerStyle;
  std::function<std::string(const TChartSeries&, int valueIndex)> OnGetMarkText;
  // The polynomial degree of a fit series (1 to 5), the handle length of a
  // Bezier series.
  int Degree = 1;
  double Weight = 0.2;

 private:
  TSeriesKind FKind;
  std::vector<double> FX, FY;
  std::vector<bool> FNull;
};

struct TAxisGrid {
  bool Visible = true;
  QColor Color = QColor(128, 128, 128);
  Qt::PenStyle Style = Qt::DotLine;
};

struct TChartAxis {
  bool Logarithmic = false;
  bool Inverted = false;
  bool Automatic = true;
  double Minimum = 0;
  double Maximum = 1;
  std::string Title;
  TAxisGrid Grid;
  TAxisGrid MinorGrid;
};

enum class TAxisSide { asBottom, asLeft };

// A label of a linear axis: where it stands and what it reads.
struct TAxisLabel {
  double Value = 0;
  std::string Text;
};
// The labels of a linear axis from "minimum" to "maximum" with a tick every
// "interval": one at each multiple of the interval in the range (ends
// included within a billionth of a step), written rounded to the
// interval's decimals without trailing zeros: "0" at zero (never "-0"),
// and the exponent form of "%g" for magnitudes below 1e-4 or from 1e6 on.
// Empty for an empty range or a step that is not positive.
std::vector<TAxisLabel> AxisStepLabels(double minimum, double maximum, double interval);

class TGorvanChart : public QChartView {
  Q_OBJECT
 public:
  explicit TGorvanChart(QWidget* parent = nullptr);
  ~TGorvanChart() override;

  // ---- series ----
  TChartSeries& AddSeries(std::unique_ptr<TChartSeries> series);
  // Frees every series; "refresh": and shows the empty chart.
  void FreeAllSeries(bool refresh = true);
  int SeriesCount() const { return static_cast<int>(FSeries.size()); }
  TChartSeries& Series(int index) const { return *FSeries.at(static_cast<std::size_t>(index)); }
  void DeleteSeries(const TChartSeries& series);

  // ---- axes ----
  TChartAxis& Axis(TAxisSide side) { return side == TAxisSide::asBottom ? FBottom : FLeft; }
  const TChartAxis& Axis(TAxisSide side) const { return side == TAxisSide::asBottom ? FBottom : FLeft; }
  // False (and linear) when an active series has a value <= 0 along it.
  bool SetLogarithmic(TAxisSide side, bool value);
  // The minimum and maximum of the active series' values along the axis
  // (positive values only on a logarithmic axis); false without values.
  bool GetChartMinMaxExtents(TAxisSide side, double& minimum, double& maximum) const;
  // The range the axis shows now.
  void AxisRange(TAxisSide side, double& minimum, double& maximum) const;
  // The labels a linear axis shows now, in order (empty for a logarithmic
  // one, which labels its decades itself).
  std::vector<std::string> AxisLabelTexts(TAxisSide side) const;
  void SetBottomAxisTitleText(const std::string& text);
  void SetLeftAxisTitleText(const std::string& text);
  void SetOrthoNormal(bool value);
  bool OrthoNormal() const { return FOrthoNormal; }
  void SetTitleText(const std::string& text);
  const std::string& TitleText() const { return FTitle; }
  // A bold first line of the legend (empty: none); shown from the next
  // Refresh.
  void SetLegendTitle(const std::string& text) { FLegendTitle = text; }
  const std::string& LegendTitle() const { return FLegendTitle; }
  double FMarginFactor = 0;

  // ---- zoom ----
  bool Zoomed() const { return FZoomed; }
  void UndoZoom();
  // Zooms into a rectangle of view pixels.
  void ZoomToRect(const QRectF& pixels);
  // One notch (120) of the wheel zooms by 1.25 about "position"; true when
  // handled.
  bool HandleMouseWheel(int delta, const QPointF& position);
  bool AllowZoom = true;
  std::function<void()> OnZoom;
  std::function<void()> OnUndoZoom;
  std::function<void(QMouseEvent*)> OnDoubleClick;

  // ---- drawing ----
  // Builds the Qt series, axes and paths from the series and axes.
  void Refresh();
  // Positions in view pixels; valid after Refresh.
  QPointF ValueToPixel(double x, double y) const;
  QPointF PixelToValue(const QPointF& pixel) const;
  QRectF PlotRect() const;
  // The value of "series" whose marker or position lies within a few pixels
  // of "pixel"; -1 when none (or the series is not shown).
  int Clicked(const TChartSeries& series, const QPointF& pixel) const;
  // The Qt series showing a series (in order); empty when it shows none.
  std::vector<QXYSeries*> QtSeriesOf(const TChartSeries& series) const;
  // The path items of a fitted series, as painter paths in view pixels.
  std::vector<QPainterPath> FittedPathsOf(const TChartSeries& series) const;
  // Renders the chart (with its fitted paths) into "target" of "painter".
  void RenderTo(QPainter& painter, const QRectF& target);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

  // The range of the axis: Minimum/Maximum, or the extents when automatic.
  void EffectiveRange(TAxisSide side, double& minimum, double& maximum) const;

 private:
  struct TQtPart {
    const TChartSeries* Series = nullptr;
    QXYSeries* QtSeries = nullptr;
    std::vector<int> ValueIndices;
  };
  QAbstractAxis* MakeAxis(TAxisSide side, double minimum, double maximum);
  // Shows the labels of a linear axis for its range and tick step.
  void UpdateAxisLabels(TAxisSide side, double minimum, double maximum, double interval);
  void ApplyRanges();
  void AttachSeries(const TChartSeries& series);
  void UpdateFittedPaths();
  void ApplyOrthoNormal(double& xMin, double& xMax, double& yMin, double& yMax) const;
  static QImage MarkerImage(TMarkerStyle style, int size, const QColor& color, const QPen& pen, bool hollow);

  std::vector<std::unique_ptr<TChartSeries>> FSeries;
  std::vector<TQtPart> FParts;
  TChartAxis FBottom, FLeft;
  QAbstractAxis* FQtBottom = nullptr;
  QAbstractAxis* FQtLeft = nullptr;
  // The labels and titles of linear axes (hidden beside a logarithmic one).
  QCategoryAxis* FBottomLabels = nullptr;
  QCategoryAxis* FLeftLabels = nullptr;
  QLineSeries* FAnchor = nullptr;
  QGraphicsRectItem* FPathClip = nullptr;
  bool FOrthoNormal = false;
  std::string FTitle;
  std::string FLegendTitle;
  bool FZoomed = false;
  struct TSavedRange {
    bool Automatic;
    double Minimum, Maximum;
  };
  TSavedRange FBeforeZoom[2]{};
  QRubberBand* FRubberBand = nullptr;
  QPoint FDragStart;
  bool FDragging = false;
  bool FUpdatingPaths = false;
};

// The caption mark-up ("^" superscript, "_" subscript, "@" Greek, "#"
// close, "\" literal) as Qt rich text.
QString MarkupToHtml(const std::string& text);
// The pen style of a chart file's pen style (0 solid .. 5 clear; others
// solid).
Qt::PenStyle PenStyleOf(int penStyle);
// A colour 0x00BBGGRR as a QColor.
QColor ColorOf(std::uint32_t bgr);

}  // namespace vrk::curves::gui
