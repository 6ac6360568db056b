/*
 * Draws curves on Qt Charts from TChartSeries objects that the chart owns. Refresh builds the Qt
 * series, axes and legend from them, so changes to series, grids or the kind of an axis show after
 * the next Refresh. Zooming and resizing go through ApplyRanges alone, which keeps the Qt series
 * and sets new ranges, ticks and labels. Lines and points are drawn by Qt, while splines, fits and
 * Bezier curves are fitted in pixels by UpdateFittedPaths, again at each change of range or plot
 * area. The empty series FAnchor converts between values and pixels for drawing, hit tests and
 * zooming.
 */
#include "curves/gui/gorvan_chart.h"

#include <QCoreApplication>

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRubberBand>
#include <QScatterSeries>
#include <QValueAxis>
#include <QWheelEvent>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "curves/charts/fitted_series.h"
#include "reports/rich_text_conversions.h"

namespace vrk::curves::gui {

// ---- TChartSeries ----

int TChartSeries::AddXY(double x, double y) {
  // The three vectors run in parallel and must grow together: an index returned here is valid in
  // each of them until Clear.
  FX.push_back(x);
  FY.push_back(y);
  FNull.push_back(false);
  return Count() - 1;
}

// A null point keeps its place and coordinates, so later indices stay in step with the caller's
// data. It does not count for the axis extents, shows no marker and splits a plain line in two.
int TChartSeries::AddNullXY(double x, double y) {
  FX.push_back(x);
  FY.push_back(y);
  FNull.push_back(true);
  return Count() - 1;
}

// Removes the points alone: title, colours, pens and the style callback stay, so the series can be
// filled again.
void TChartSeries::Clear() {
  FX.clear();
  FY.clear();
  FNull.clear();
}

// A null point is hidden before OnGetPointerStyle is asked, so the callback cannot bring it back.
// Without a callback all other points have the style of the series.
TMarkerStyle TChartSeries::PointStyle(int index) const {
  if (IsNull(index)) return TMarkerStyle::msNothing;
  if (OnGetPointerStyle) return OnGetPointerStyle(*this, index);
  return PointerStyle;
}

// The line pen follows because UpdateFittedPaths draws with LinePen itself, whereas a plain line
// takes Color. The marker colours are left as they are.
void TChartSeries::SetSeriesColor(const QColor& color) {
  Color = color;
  LinePen.setColor(color);
}

// ---- helpers ----

QString MarkupToHtml(const std::string& text) {
  // Translates the markup in one pass: ^ opens a superscript, _ a subscript, @ Greek letters, and
  // # closes whichever was opened last. "m^2#" becomes "m<sup>2</sup>".
  QString html;
  enum class TOpen { oSup, oSub, oGreek };
  // The open marks form a stack, so that the tags close in reverse order and the HTML stays
  // nested. Greek has no tag, but it takes a place here so that its # does not close a surrounding
  // superscript.
  std::vector<TOpen> open;
  const auto greek = [&] { return std::find(open.begin(), open.end(), TOpen::oGreek) != open.end(); };
  std::size_t pos = 0;
  bool literal = false;
  while (pos < text.size()) {
    std::size_t length = 1;
    char32_t code = reports::DecodeUtf8At(text, pos, &length);
    pos += length;
    if (!literal) {
      // The character after a backslash is written as text even when it is a mark. A backslash at
      // the very end of the text writes nothing.
      if (code == U'\\') {
        literal = true;
        continue;
      }
      if (code == U'^') {
        open.push_back(TOpen::oSup);
        html += "<sup>";
        continue;
      }
      if (code == U'_') {
        open.push_back(TOpen::oSub);
        html += "<sub>";
        continue;
      }
      if (code == U'@') {
        open.push_back(TOpen::oGreek);
        continue;
      }
      if (code == U'#') {
        if (!open.empty()) {
          if (open.back() == TOpen::oSup) html += "</sup>";
          if (open.back() == TOpen::oSub) html += "</sub>";
          open.pop_back();
        }
        // A # with nothing open is dropped, not written.
        continue;
      }
    }
    literal = false;
    // Greek applies at any depth: in "@a^b#" the b is converted too, since the search covers the
    // whole stack and not just its top.
    if (greek()) code = reports::SymbolLetterToGreek(code);
    const QString piece = QString::fromUcs4(&code, 1);
    // Escaping each character keeps a "<" or "&" of the text from being read as HTML by the title
    // or legend.
    html += piece.toHtmlEscaped();
  }
  // Marks left open at the end are closed here, innermost first, so "m^2" gives the same HTML as
  // "m^2#".
  while (!open.empty()) {
    if (open.back() == TOpen::oSup) html += "</sup>";
    if (open.back() == TOpen::oSub) html += "</sub>";
    open.pop_back();
  }
  return html;
}

// Numbers outside 1 to 5, 0 among them, give a solid line.
Qt::PenStyle PenStyleOf(int penStyle) {
  switch (penStyle) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

// Red is in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue. The highest byte is
// ignored, and the colour is opaque.
QColor ColorOf(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

namespace {

// A step of 1, 2 or 5 times a power of ten giving about "count" ticks.
double NiceInterval(double range, int count) {
  // Written as a negation so that a range that is not a number also ends here, before the
  // logarithm.
  if (!(range > 0) || count < 1) return 1;
  const double raw = range / count;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  // The rest lies between 1 and 10 and is rounded up, so the ticks come out no denser than asked.
  // A range of 104 for 10 ticks gives raw 10.4, magnitude 10, rest 1.04, and so a step of 20.
  const double normalized = raw / magnitude;
  double nice = 10;
  if (normalized <= 1)
    nice = 1;
  else if (normalized <= 2)
    nice = 2;
  else if (normalized <= 5)
    nice = 5;
  return nice * magnitude;
}

// The most major ticks an axis shows (one per 70 pixels below that).
constexpr int kMostAxisTicks = 100;

// Gives a linear axis the range [minimum, maximum], "pixels" long, and its
// ticks: a round step (NiceInterval) for about one tick per 70 pixels,
// from a multiple of it, and returns the step. Qt lays the ticks out at
// each change: the axis shows a fixed count of ticks while the range and
// the step change, so that no new range is laid out with the step of the
// old one (a range of 2e9 in steps of 0.1) nor the other way round. A
// step that would not lead from one end to the other in a bounded count
// of ticks, each minor tick beyond rounding (a range that WidenRange did
// not make sound), is not taken: the fixed count of ticks stays, and the
// step is 0.
double SetAxisRangeAndTicks(QValueAxis& axis, double minimum, double maximum, double pixels) {
  axis.setTickType(QValueAxis::TicksFixed);
  axis.setTickCount(5);
  axis.setRange(minimum, maximum);
  const int count = std::clamp(static_cast<int>(pixels / 70), 2, kMostAxisTicks);
  const double width = maximum - minimum;
  const double interval = NiceInterval(width, count);
  const double size = std::max(std::fabs(minimum), std::fabs(maximum));
  // Each major step is divided by the minor ticks into one more part than there are ticks: with 3
  // minor ticks a step of 20 has minor steps of 5.
  const double minorStep = interval / (axis.minorTickCount() + 1);
  const bool sound = std::isfinite(width) && width > 0 && std::isfinite(interval) && interval > 0 &&
                     width / interval <= 2 * kMostAxisTicks && minorStep > size * 1e-12 &&
                     minorStep > std::numeric_limits<double>::min() * 1e6;
  if (!sound) return 0;
  // The anchor is the multiple of the step at or below the minimum, so ticks fall on round values:
  // for -2 to 102 in steps of 20 it is -20, and the ticks in view are 0, 20 up to 100.
  axis.setTickAnchor(std::floor(minimum / interval) * interval);
  axis.setTickInterval(interval);
  // The switch to dynamic ticks comes last, once range, anchor and step fit together.
  axis.setTickType(QValueAxis::TicksDynamic);
  return interval;
}

// "text" without the zeros that end its fraction (and without a point left
// alone); an exponent part stays.
std::string AxisTextWithoutTrailingZeros(std::string text) {
  const std::size_t exponent = text.find('e');
  std::string tail = exponent == std::string::npos ? std::string() : text.substr(exponent);
  std::string mantissa = exponent == std::string::npos ? text : text.substr(0, exponent);
  // Without a point the zeros belong to the number itself: "100" must not become "1". With one,
  // the removal of zeros ends at the point at the latest, so the text cannot run empty there.
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  return mantissa + tail;
}

// A number in fixed or exponent form with "digits" after the point, in the
// C locale ("%g" writes its exponent with at least two digits: so here).
std::string AxisNumberText(double value, bool exponentForm, int digits) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                     exponentForm ? std::chars_format::scientific : std::chars_format::fixed, digits);
  std::string text(buffer, written.ptr);
  const std::size_t exponent = text.find('e');
  // A tail of three characters, such as "e+5", has a one-digit exponent; the zero goes in after
  // the sign and gives "e+05".
  if (exponent != std::string::npos && text.size() - exponent == 3) text.insert(exponent + 2, "0");
  return text;
}

// The bounds of what an axis shows. No value beyond kLargestAxisValue in
// size: the width of a range and its steps stay finite. No range narrower
// than kRelativeAxisWidth of the size of its values: the ticks of a range
// a few roundings wide (a flat curve at 60 spans 1e-14) would lie closer
// than the doubles there, and adding a step would never reach the end.
// Nor narrower than kSmallestAxisWidth: Qt Charts takes a range narrower
// than 1e-12 for an empty one and puts the range of its series' domain in
// its place (then laid out in the steps meant for the narrow one).
constexpr double kLargestAxisValue = 1e300;
constexpr double kRelativeAxisWidth = 1e-9;
constexpr double kSmallestAxisWidth = 1e-11;

// Makes an axis range sound: not a number takes the other end (both: the
// range of an empty chart), the ends in order and within
// kLargestAxisValue, and a range narrower than the bounds above (empty,
// or flat up to rounding) widened about its middle: by a tenth of the
// middle's size to each side, at least half kSmallestAxisWidth (1 at
// exactly zero), a decade to each side on a logarithmic axis.
void WidenRange(double& minimum, double& maximum, bool logarithmic) {
  // Comparisons with a value that is not a number are false, so these cases are settled before the
  // ends are ordered and clamped.
  if (std::isnan(minimum) && std::isnan(maximum)) {
    minimum = logarithmic ? 1 : 0;
    maximum = logarithmic ? 10 : 1;
  } else if (std::isnan(minimum)) {
    minimum = maximum;
  } else if (std::isnan(maximum)) {
    maximum = minimum;
  }
  if (maximum < minimum) std::swap(minimum, maximum);
  minimum = std::clamp(minimum, -kLargestAxisValue, kLargestAxisValue);
  maximum = std::clamp(maximum, -kLargestAxisValue, kLargestAxisValue);
  if (logarithmic) {
    if (minimum > 0 && maximum / minimum > 1 + kRelativeAxisWidth) return;
    // The middle on a logarithmic axis is the geometric one, taken through the ratio because the
    // product of two ends near 1e300 would overflow. A range flat at 100 becomes 10 to 1000; with
    // a minimum of 0 and a maximum of 50 the middle is 50, and the range 5 to 500.
    const double middle = minimum > 0 ? minimum * std::sqrt(maximum / minimum) : (maximum > 0 ? maximum : 1);
    minimum = middle / 10;
    maximum = middle * 10;
    return;
  }
  const double size = std::max(std::fabs(minimum), std::fabs(maximum));
  // The limit grows with the size of the values: at 60 it is 6e-8, so a curve flat up to rounding
  // is widened to about 54 to 66. Close to zero kSmallestAxisWidth takes over.
  if (maximum - minimum >= std::max(size * kRelativeAxisWidth, kSmallestAxisWidth)) return;
  const double middle = minimum / 2 + maximum / 2;
  const double margin = middle == 0 ? 1 : std::max(std::fabs(middle) * 0.1, kSmallestAxisWidth / 2);
  minimum = middle - margin;
  maximum = middle + margin;
}

}  // namespace

// Gives the labels at the multiples of "interval" within the range, in rising order. The result is
// empty for a step of 0, which SetAxisRangeAndTicks returns when it takes no step, and for a range
// that holds no multiple.
std::vector<TAxisLabel> AxisStepLabels(double minimum, double maximum, double interval) {
  std::vector<TAxisLabel> labels;
  if (!(interval > 0) || !std::isfinite(interval) || !std::isfinite(minimum) || !std::isfinite(maximum) ||
      maximum < minimum)
    return labels;
  // A billionth of a step of slack at the ends: a range that ends on a tick
  // keeps the label, whatever the division leaves over.
  const double first = std::ceil(minimum / interval - 1e-9);
  // For -2 to 102 in steps of 20 the multiples run from 0 to 5, which makes six labels, 0 to 100.
  const double last = std::floor(maximum / interval + 1e-9);
  // Steps counted beyond 2^52 from zero no longer add up (k + 1 == k): no
  // labels then, as for more than a thousand of them.
  if (!(last - first < 1000) || !(std::fabs(first) < 0x1p52) || !(std::fabs(last) < 0x1p52)) return labels;
  // The place of the step's last significant digit (-2 for 0.25, 5 for
  // 2e5): what the labels are rounded to.
  int stepExponent = static_cast<int>(std::floor(std::log10(interval) + 1e-9));
  // Goes down one decimal place at a time until the step is a whole number of units there. For
  // 0.25 it starts at -1, where the step is 2.5 units, and stops at -2, where it is 25. The bound
  // of -15 ends the search for a step with no short decimal form.
  while (stepExponent > -15) {
    const double digits = interval / std::pow(10.0, stepExponent);
    if (std::fabs(digits - std::round(digits)) <= 1e-9 * digits) break;
    --stepExponent;
  }
  const int decimals = std::max(0, -stepExponent);
  const int count = static_cast<int>(last - first) + 1;
  for (int n = 0; n < count; ++n) {
    const double k = first + n;
    // Each value is the product of a count and the step, not a running sum, so rounding errors do
    // not add up along the axis.
    const double value = k * interval;
    // Zero has no logarithm, so its label is written without one. The comparison also takes in a
    // negative zero, which the rounding up of a small negative quotient gives.
    if (k == 0) {
      labels.push_back({0.0, "0"});
      continue;
    }
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value)) + 1e-9));
    // Values from 1e-4 up to just below 1e6 are written in fixed form, the others with an
    // exponent.
    const bool exponentForm = exponent < -4 || exponent >= 6;
    // In exponent form the digits reach down to the step's last place, so neighbouring labels
    // differ: for 1500000 in steps of 500000 the exponents are 6 and 5, which leaves one digit and
    // gives "1.5e+06".
    const int digits = exponentForm ? std::clamp(exponent - stepExponent, 0, 15) : decimals;
    labels.push_back({value, AxisTextWithoutTrailingZeros(AxisNumberText(value, exponentForm, digits))});
  }
  return labels;
}

// ---- TGorvanChart ----

TGorvanChart::TGorvanChart(QWidget* parent) : QChartView(new QChart(), parent) {
  setFrameShape(QFrame::NoFrame);
  setRenderHint(QPainter::Antialiasing, false);
  setRubberBand(QChartView::NoRubberBand);
  chart()->legend()->setAlignment(Qt::AlignRight);
  chart()->setBackgroundRoundness(0);
  chart()->layout()->setContentsMargins(0, 0, 0, 0);
  FBottom.MinorGrid.Visible = false;
  FLeft.MinorGrid.Visible = false;
  // The fitted curves are children of this item, which has the plot area as its shape and clips
  // them to it. It is itself a child of the chart, so chart positions serve as its coordinates,
  // and its Z value lifts the curves above the plot.
  FPathClip = new QGraphicsRectItem(chart());
  FPathClip->setPen(Qt::NoPen);
  FPathClip->setBrush(Qt::NoBrush);
  FPathClip->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
  FPathClip->setZValue(10);
  connect(chart(), &QChart::plotAreaChanged, this, [this] { UpdateFittedPaths(); });
  // Builds the axes and the anchor series at once, so that values and pixels can be converted
  // while the chart is still empty.
  Refresh();
}

TGorvanChart::~TGorvanChart() = default;

// The chart takes ownership; "series" must not be null. The reference stays good while further
// series are added, because the container holds pointers, and ends when the series is deleted. The
// curve shows after the next Refresh.
TChartSeries& TGorvanChart::AddSeries(std::unique_ptr<TChartSeries> series) {
  FSeries.push_back(std::move(series));
  return *FSeries.back();
}

// Ends every reference that AddSeries returned. Without "refresh" the old Qt series stay on screen
// until Refresh is called, which suits a caller about to add new series.
void TGorvanChart::FreeAllSeries(bool refresh) {
  FSeries.clear();
  if (refresh) Refresh();
}

// Finds the series by its address and destroys it, so "series" must not be used afterwards. A
// series the chart does not own is ignored. The chart is not redrawn here: its Qt series remain
// until Refresh.
void TGorvanChart::DeleteSeries(const TChartSeries& series) {
  for (auto it = FSeries.begin(); it != FSeries.end(); ++it)
    if (it->get() == &series) {
      FSeries.erase(it);
      break;
    }
}

// Looks at the values of the active series, leaving out null points, values that are not finite
// and, on a logarithmic axis, those not above zero. With nothing left it gives 0 and 0 and returns
// false, so the caller must check the result before it uses the range.
bool TGorvanChart::GetChartMinMaxExtents(TAxisSide side, double& minimum, double& maximum) const {
  const bool logarithmic = Axis(side).Logarithmic;
  minimum = std::numeric_limits<double>::max();
  // The most negative double: numeric_limits::min() is the smallest positive one and would hide a
  // maximum below zero.
  maximum = -std::numeric_limits<double>::max();
  bool any = false;
  for (const auto& series : FSeries) {
    if (!series->Active) continue;
    for (int i = 0; i < series->Count(); ++i) {
      if (series->IsNull(i)) continue;
      const double value = side == TAxisSide::asBottom ? series->XValue(i) : series->YValue(i);
      if (!std::isfinite(value)) continue;
      if (logarithmic && value <= 0) continue;
      minimum = std::min(minimum, value);
      maximum = std::max(maximum, value);
      any = true;
    }
  }
  if (!any) {
    minimum = 0;
    maximum = 0;
  }
  return any;
}

// A logarithmic axis is refused, and the axis set to linear, when an active series has a finite
// value at or below zero or a fixed range reaches that far. Values of inactive series do not
// count. This changes the setting alone; the Qt axis is exchanged by MakeAxis at the next Refresh.
bool TGorvanChart::SetLogarithmic(TAxisSide side, bool value) {
  TChartAxis& axis = Axis(side);
  if (!value) {
    axis.Logarithmic = false;
    return true;
  }
  for (const auto& series : FSeries) {
    if (!series->Active) continue;
    for (int i = 0; i < series->Count(); ++i) {
      if (series->IsNull(i)) continue;
      const double v = side == TAxisSide::asBottom ? series->XValue(i) : series->YValue(i);
      if (std::isfinite(v) && v <= 0) {
        axis.Logarithmic = false;
        return false;
      }
    }
  }
  if (!axis.Automatic && (axis.Minimum <= 0 || axis.Maximum <= 0)) {
    axis.Logarithmic = false;
    return false;
  }
  axis.Logarithmic = true;
  return true;
}

// Gives the range an axis should have by its settings, before ApplyOrthoNormal. With FMarginFactor
// at 0, extents of 0 to 100 become -2 to 102.
void TGorvanChart::EffectiveRange(TAxisSide side, double& minimum, double& maximum) const {
  const TChartAxis& axis = Axis(side);
  if (axis.Automatic) {
    if (!GetChartMinMaxExtents(side, minimum, maximum)) {
      minimum = axis.Logarithmic ? 1 : 0;
      maximum = axis.Logarithmic ? 10 : 1;
    }
    // A little room beyond the extents, so that markers at the ends show
    // whole: 2 % of the range (of the decades on a logarithmic axis) a side.
    const double factor = FMarginFactor + 0.02;
    if (axis.Logarithmic && minimum > 0 && maximum > 0) {
      // The margin is a share of the decades, so it looks alike at both ends: 1 to 1000 spans 3
      // decades, and 2 % of them is a factor of 10^0.06, giving about 0.87 to 1148.
      const double decades = std::log10(maximum / minimum);
      minimum /= std::pow(10.0, decades * factor);
      maximum *= std::pow(10.0, decades * factor);
    } else {
      const double margin = (maximum - minimum) * factor;
      minimum -= margin;
      maximum += margin;
    }
  } else {
    minimum = axis.Minimum;
    maximum = axis.Maximum;
  }
  // Fixed ranges pass through here too, so a zoom into a tiny rectangle also ends in a range that
  // can bear ticks.
  WidenRange(minimum, maximum, axis.Logarithmic);
}

// Reads the range from the Qt axis, since ApplyOrthoNormal may have made it wider than
// EffectiveRange gives. EffectiveRange answers as long as there is no Qt axis.
void TGorvanChart::AxisRange(TAxisSide side, double& minimum, double& maximum) const {
  QAbstractAxis* axis = side == TAxisSide::asBottom ? FQtBottom : FQtLeft;
  if (auto* value = qobject_cast<QValueAxis*>(axis)) {
    minimum = value->min();
    maximum = value->max();
  } else if (auto* logarithmic = qobject_cast<QLogValueAxis*>(axis)) {
    minimum = logarithmic->min();
    maximum = logarithmic->max();
  } else {
    EffectiveRange(side, minimum, maximum);
  }
}

std::vector<std::string> TGorvanChart::AxisLabelTexts(TAxisSide side) const {
  QCategoryAxis* labels = side == TAxisSide::asBottom ? FBottomLabels : FLeftLabels;
  std::vector<std::string> texts;
  // On a logarithmic axis MakeAxis hides this label axis and Qt writes the labels itself, so the
  // list is empty there.
  if (labels == nullptr || !labels->isVisible()) return texts;
  for (const QString& label : labels->categoriesLabels()) texts.push_back(label.toStdString());
  return texts;
}

void TGorvanChart::SetBottomAxisTitleText(const std::string& text) {
  FBottom.Title = text;
  // The title belongs to the axis that shows the labels: the label axis on a linear scale, the
  // value axis on a logarithmic one. The text is also kept in FBottom, from which MakeAxis sets it
  // again at each Refresh.
  QAbstractAxis* holder = FBottomLabels != nullptr && FBottomLabels->isVisible() ? FBottomLabels : FQtBottom;
  if (holder != nullptr) holder->setTitleText(MarkupToHtml(text));
}

void TGorvanChart::SetLeftAxisTitleText(const std::string& text) {
  FLeft.Title = text;
  QAbstractAxis* holder = FLeftLabels != nullptr && FLeftLabels->isVisible() ? FLeftLabels : FQtLeft;
  if (holder != nullptr) holder->setTitleText(MarkupToHtml(text));
}

void TGorvanChart::SetOrthoNormal(bool value) {
  if (FOrthoNormal == value) return;
  FOrthoNormal = value;
  ApplyRanges();
}

void TGorvanChart::SetTitleText(const std::string& text) {
  FTitle = text;
  chart()->setTitle(MarkupToHtml(text));
}

void TGorvanChart::ApplyOrthoNormal(double& xMin, double& xMax, double& yMin, double& yMax) const {
  // Equal units on both axes have no meaning on a logarithmic scale, so the setting has no effect
  // there.
  if (!FOrthoNormal || FBottom.Logarithmic || FLeft.Logarithmic) return;
  const QRectF area = chart()->plotArea();
  // Before the first layout the plot area is empty and would make the division below useless.
  if (area.width() < 1 || area.height() < 1) return;
  const double unitX = (xMax - xMin) / area.width();
  const double unitY = (yMax - yMin) / area.height();
  // The coarser unit per pixel wins, so a range is widened about its centre and not cut. In a plot
  // of 400 by 200 pixels with both axes from 0 to 100 the units are 0.25 and 0.5: x becomes -50 to
  // 150, y stays.
  const double unit = std::max(unitX, unitY);
  const double centreX = (xMin + xMax) / 2, centreY = (yMin + yMax) / 2;
  xMin = centreX - unit * area.width() / 2;
  xMax = centreX + unit * area.width() / 2;
  yMin = centreY - unit * area.height() / 2;
  yMax = centreY + unit * area.height() / 2;
}

QAbstractAxis* TGorvanChart::MakeAxis(TAxisSide side, double minimum, double maximum) {
  const TChartAxis& settings = Axis(side);
  // A reference to the member, so that replacing the axis below also updates FQtBottom or FQtLeft.
  QAbstractAxis*& slot = side == TAxisSide::asBottom ? FQtBottom : FQtLeft;
  const bool isLogarithmic = qobject_cast<QLogValueAxis*>(slot) != nullptr;
  // Linear and logarithmic axes are different Qt classes, so a change of scale needs a new object.
  // removeAxis hands the old one back to the caller, which has to delete it.
  if (slot != nullptr && isLogarithmic != settings.Logarithmic) {
    chart()->removeAxis(slot);
    delete slot;
    slot = nullptr;
  }
  if (slot == nullptr) {
    if (settings.Logarithmic) {
      auto* logarithmic = new QLogValueAxis();
      logarithmic->setBase(10);
      logarithmic->setLabelFormat("%g");
      logarithmic->setMinorTickCount(8);
      connect(logarithmic, &QLogValueAxis::rangeChanged, this, [this] { UpdateFittedPaths(); });
      slot = logarithmic;
    } else {
      auto* linear = new QValueAxis();
      linear->setLabelFormat("%g");
      linear->setMinorTickCount(3);
      connect(linear, &QValueAxis::rangeChanged, this, [this] { UpdateFittedPaths(); });
      slot = linear;
    }
    const Qt::Alignment alignment = side == TAxisSide::asBottom ? Qt::AlignBottom : Qt::AlignLeft;
    chart()->addAxis(slot, alignment);
    // The labels' axis comes after the value axis, so that it lies outside
    // it: the ticks at the plot, the labels and the title beyond them.
    QCategoryAxis*& labels = side == TAxisSide::asBottom ? FBottomLabels : FLeftLabels;
    // The label axis is made anew along with the value axis, because the order in which the two
    // are added decides which one lies outside.
    if (labels != nullptr) {
      chart()->removeAxis(labels);
      delete labels;
    }
    labels = new QCategoryAxis();
    labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    labels->setLineVisible(false);
    labels->setGridLineVisible(false);
    labels->setMinorGridLineVisible(false);
    chart()->addAxis(labels, alignment);
  }
  QAbstractAxis* axis = slot;
  // The size of the widget stands in for that of the plot, which is not laid out yet at this
  // stage; ApplyRanges sets the ticks again with the plot's own size.
  if (auto* linear = qobject_cast<QValueAxis*>(axis))
    SetAxisRangeAndTicks(*linear, minimum, maximum, side == TAxisSide::asBottom ? width() : height());
  if (auto* logarithmic = qobject_cast<QLogValueAxis*>(axis)) logarithmic->setRange(minimum, maximum);
  axis->setReverse(settings.Inverted);
  QCategoryAxis* labels = side == TAxisSide::asBottom ? FBottomLabels : FLeftLabels;
  const bool ownLabels = settings.Logarithmic;
  // One of the two axes writes the labels and carries the title, the other stays bare; otherwise
  // both would appear twice.
  axis->setLabelsVisible(ownLabels);
  axis->setTitleText(ownLabels ? MarkupToHtml(settings.Title) : QString());
  labels->setVisible(!ownLabels);
  labels->setReverse(settings.Inverted);
  labels->setTitleText(ownLabels ? QString() : MarkupToHtml(settings.Title));
  axis->setGridLineVisible(settings.Grid.Visible && settings.Grid.Style != Qt::NoPen);
  axis->setGridLinePen(QPen(settings.Grid.Color, 1, settings.Grid.Style));
  axis->setMinorGridLineVisible(settings.MinorGrid.Visible && settings.MinorGrid.Style != Qt::NoPen);
  axis->setMinorGridLinePen(QPen(settings.MinorGrid.Color, 1, settings.MinorGrid.Style));
  return axis;
}

void TGorvanChart::UpdateAxisLabels(TAxisSide side, double minimum, double maximum, double interval) {
  QCategoryAxis* labels = side == TAxisSide::asBottom ? FBottomLabels : FLeftLabels;
  if (labels == nullptr) return;
  // categoriesLabels returns a list of its own, so removing entries while walking through it is
  // sound.
  for (const QString& label : labels->categoriesLabels()) labels->remove(label);
  // No series is attached to the label axis, so its range does not follow the value axis by
  // itself. It must be given the same ends, or the labels would stand beside their ticks.
  labels->setRange(minimum, maximum);
  // Below the first label: a category ends at its label's value.
  labels->setStartValue(minimum - interval);
  // QCategoryAxis takes a category only if it ends above the one before, which the rising order of
  // AxisStepLabels provides. With an interval of 0 no label is added.
  for (const TAxisLabel& label : AxisStepLabels(minimum, maximum, interval))
    labels->append(QString::fromStdString(label.Text), label.Value);
}

// Sets ranges, ticks and labels on the existing axes without touching the Qt series. It does
// nothing until MakeAxis has made both axes.
void TGorvanChart::ApplyRanges() {
  if (FQtBottom == nullptr || FQtLeft == nullptr) return;
  double xMin, xMax, yMin, yMax;
  EffectiveRange(TAxisSide::asBottom, xMin, xMax);
  EffectiveRange(TAxisSide::asLeft, yMin, yMax);
  // Needs both ranges at once, as the scale of one axis can widen the other; hence they are
  // computed before either is applied.
  ApplyOrthoNormal(xMin, xMax, yMin, yMax);
  const QRectF area = chart()->plotArea();
  const auto apply = [this](TAxisSide side, double minimum, double maximum, double pixels) {
    QAbstractAxis* axis = side == TAxisSide::asBottom ? FQtBottom : FQtLeft;
    if (auto* linear = qobject_cast<QValueAxis*>(axis)) {
      UpdateAxisLabels(side, minimum, maximum, SetAxisRangeAndTicks(*linear, minimum, maximum, pixels));
    } else if (auto* logarithmic = qobject_cast<QLogValueAxis*>(axis)) {
      logarithmic->setRange(minimum, maximum);
    }
  };
  apply(TAxisSide::asBottom, xMin, xMax, area.width() > 1 ? area.width() : width());
  apply(TAxisSide::asLeft, yMin, yMax, area.height() > 1 ? area.height() : height());
  UpdateFittedPaths();
}

void TGorvanChart::Refresh() {
  QChart* qchart = chart();
  // This destroys the Qt series, so FParts and FAnchor would point to deleted objects. Both are
  // cleared before MakeAxis, whose range changes call UpdateFittedPaths, and that would map points
  // through FAnchor.
  qchart->removeAllSeries();
  FParts.clear();
  FAnchor = nullptr;
  double xMin, xMax, yMin, yMax;
  EffectiveRange(TAxisSide::asBottom, xMin, xMax);
  EffectiveRange(TAxisSide::asLeft, yMin, yMax);
  MakeAxis(TAxisSide::asBottom, xMin, xMax);
  MakeAxis(TAxisSide::asLeft, yMin, yMax);
  // An empty series on both axes: positions map through it whatever the
  // chart shows.
  FAnchor = new QLineSeries();
  qchart->addSeries(FAnchor);
  FAnchor->attachAxis(FQtBottom);
  FAnchor->attachAxis(FQtLeft);
  // Only noted here: the marker is hidden further down, after the legend's first layout.
  for (QLegendMarker* marker : qchart->legend()->markers(FAnchor)) marker->setProperty("vrkShown", false);
  // The legend's title is the name of an empty series with an invisible symbol. It is added before
  // the curves so that its entry comes first.
  if (!FLegendTitle.empty()) {
    auto* title = new QLineSeries();
    title->setName("<b>" + MarkupToHtml(FLegendTitle) + "</b>");
    qchart->addSeries(title);
    title->attachAxis(FQtBottom);
    title->attachAxis(FQtLeft);
    for (QLegendMarker* marker : qchart->legend()->markers(title)) {
      marker->setPen(Qt::NoPen);
      marker->setBrush(Qt::transparent);
    }
  }
  for (const auto& series : FSeries)
    if (series->Active) AttachSeries(*series);
  // Markers hidden before the legend has laid them out once leave every
  // entry of the legend undrawn (Qt Charts 6.4): the legend lays them all
  // out first, then the hidden ones go.
  std::vector<std::pair<QLegendMarker*, bool>> markers;
  for (QLegendMarker* marker : qchart->legend()->markers()) {
    // Markers without the property, such as the title's, count as shown.
    const QVariant shown = marker->property("vrkShown");
    markers.emplace_back(marker, !shown.isValid() || shown.toBool());
  }
  if (qchart->layout() != nullptr) qchart->layout()->activate();
  QCoreApplication::sendPostedEvents(qchart->legend(), QEvent::LayoutRequest);
  for (const auto& [marker, visible] : markers) marker->setVisible(visible);
  if (qchart->layout() != nullptr) qchart->layout()->activate();
  ApplyRanges();
  // New labels can change the width the axes need and with it the plot area. A second layout and a
  // second pass fit the number of ticks, and the equal units of FOrthoNormal, to the final size.
  if (qchart->layout() != nullptr) qchart->layout()->activate();
  ApplyRanges();
}

QImage TGorvanChart::MarkerImage(TMarkerStyle style, int size, const QColor& color, const QPen& pen, bool hollow) {
  // An odd diameter gives the marker a centre pixel: size 3 makes 7 pixels, and a negative size
  // counts as 0 and makes 1. The image is larger by the pen's width on each side, so the outline
  // is not cut off.
  const int diameter = 2 * std::max(size, 0) + 1;
  const int side = diameter + 2 * std::max(1, pen.width());
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, style == TMarkerStyle::msCircle || style == TMarkerStyle::msDiamond);
  painter.setPen(pen);
  painter.setBrush(hollow ? QBrush(Qt::NoBrush) : QBrush(color));
  const double c = side / 2.0;
  const double r = diameter / 2.0;
  switch (style) {
    case TMarkerStyle::msCircle: painter.drawEllipse(QPointF(c, c), r, r); break;
    case TMarkerStyle::msDiamond: {
      const QPointF diamond[] = {{c, c - r}, {c + r, c}, {c, c + r}, {c - r, c}};
      painter.drawPolygon(diamond, 4);
      break;
    }
    case TMarkerStyle::msCross:
      painter.drawLine(QPointF(c - r, c - r), QPointF(c + r, c + r));
      painter.drawLine(QPointF(c - r, c + r), QPointF(c + r, c - r));
      break;
    // Other styles, msNothing included, draw a rectangle, so hiding a marker is up to the caller.
    // The outline adds a pixel to a rectangle's extent, hence the diameter less one.
    default: painter.drawRect(QRectF(c - r, c - r, diameter - 1, diameter - 1)); break;
  }
  return image;
}

// Turns one series into Qt series and notes each in FParts together with the indices of its
// points. Refresh must have made the axes before. Of the style of a single point only msNothing
// matters here: it hides the point, while the shape comes from PointerStyle for the whole series.
void TGorvanChart::AttachSeries(const TChartSeries& series) {
  QChart* qchart = chart();
  const auto add = [&](QXYSeries* qt, std::vector<int> indices, bool legend) {
    qt->setName(MarkupToHtml(series.Title));
    // attachAxis works on a series that is already in the chart, so the series is added first.
    qchart->addSeries(qt);
    qt->attachAxis(FQtBottom);
    qt->attachAxis(FQtLeft);
    for (QLegendMarker* marker : qchart->legend()->markers(qt)) {
      marker->setProperty("vrkShown", legend);
      // The Qt line of a fitted curve is transparent, and its legend symbol would be too; the
      // series' own colour is put in instead.
      if (series.Kind() != TSeriesKind::skLine && series.Kind() != TSeriesKind::skPoint) {
        marker->setPen(QPen(series.Color, std::max(1, series.LinePen.width())));
        marker->setBrush(series.Color);
      }
    }
    FParts.push_back({&series, qt, std::move(indices)});
  };
  const int markerDiameter = 2 * std::max(series.PointerSize, 0) + 1;
  if (series.Kind() == TSeriesKind::skPoint) {
    auto* scatter = new QScatterSeries();
    std::vector<int> indices;
    for (int i = 0; i < series.Count(); ++i) {
      // Hidden points are left out, so positions in the Qt series can differ from those in
      // "series"; "indices" leads back.
      if (series.PointStyle(i) == TMarkerStyle::msNothing) continue;
      scatter->append(series.XValue(i), series.YValue(i));
      indices.push_back(i);
    }
    scatter->setMarkerSize(markerDiameter);
    scatter->setPen(series.PointerPen);
    scatter->setBrush(series.PointerHollow ? QBrush(Qt::NoBrush) : QBrush(series.PointerColor));
    switch (series.PointerStyle) {
      case TMarkerStyle::msCircle: scatter->setMarkerShape(QScatterSeries::MarkerShapeCircle); break;
      case TMarkerStyle::msDiamond: scatter->setMarkerShape(QScatterSeries::MarkerShapeRotatedRectangle); break;
      case TMarkerStyle::msCross:
        scatter->setLightMarker(
            MarkerImage(TMarkerStyle::msCross, series.PointerSize, series.PointerColor, series.PointerPen, true));
        break;
      default: scatter->setMarkerShape(QScatterSeries::MarkerShapeRectangle); break;
    }
    scatter->setVisible(series.PointerVisible);
    add(scatter, std::move(indices), series.ShowInLegend);
    return;
  }
  // For a fitted curve the Qt line just carries the markers and the legend entry. The curve itself
  // is drawn by UpdateFittedPaths.
  const bool fitted = series.Kind() != TSeriesKind::skLine;
  QPen pen = series.LinePen;
  if (fitted) pen = QPen(Qt::transparent, 0);
  const QImage marker =
      MarkerImage(series.PointerStyle, series.PointerSize, series.PointerColor, series.PointerPen, false);
  bool first = true;
  int i = 0;
  const int count = series.Count();
  // The loop runs at least once, so a series without values still gets a Qt series and with it a
  // legend entry. The values 1, 2, null, 4 make two Qt series with the indices 0, 1 and 3, of
  // which the first stands in the legend.
  do {
    // One Qt series per unbroken run of values.
    while (i < count && series.IsNull(i)) ++i;
    auto* line = new QLineSeries();
    std::vector<int> indices;
    while (i < count && !series.IsNull(i)) {
      line->append(series.XValue(i), series.YValue(i));
      indices.push_back(i);
      ++i;
    }
    // Nulls at the end of the series leave an empty last run, which is not added.
    if (indices.empty() && !first) {
      delete line;
      break;
    }
    line->setPen(pen);
    // Comes after setPen and replaces the pen's colour, while width and style stay.
    line->setColor(fitted ? Qt::transparent : series.Color);
    if (series.PointerVisible) {
      line->setLightMarker(marker);
      line->setMarkerSize(markerDiameter);
      line->setPointsVisible(true);
      // k counts within this run, as Qt does, and indices[k] within the whole series.
      for (std::size_t k = 0; k < indices.size(); ++k)
        if (series.PointStyle(indices[k]) == TMarkerStyle::msNothing)
          line->setPointConfiguration(static_cast<int>(k), QXYSeries::PointConfiguration::Visibility, false);
    }
    add(line, std::move(indices), first && series.ShowInLegend);
    first = false;
  } while (i < count);
}

// Goes from values to chart, scene and view coordinates. The view's mapFromScene gives whole
// pixels, so the result is rounded. Without an anchor, as in the middle of Refresh, it is (0, 0).
QPointF TGorvanChart::ValueToPixel(double x, double y) const {
  if (FAnchor == nullptr) return {};
  const QPointF inChart = chart()->mapToPosition(QPointF(x, y), FAnchor);
  return mapFromScene(chart()->mapToScene(inChart));
}

// The way back from ValueToPixel. The position is rounded to a whole pixel first, because the
// view's mapToScene takes integer points.
QPointF TGorvanChart::PixelToValue(const QPointF& pixel) const {
  if (FAnchor == nullptr) return {};
  const QPointF inChart = chart()->mapFromScene(mapToScene(pixel.toPoint()));
  return chart()->mapToValue(inChart, FAnchor);
}

// The plot area in the view's pixels, the coordinates in which mouse positions arrive.
QRectF TGorvanChart::PlotRect() const {
  const QRectF area = chart()->plotArea();
  return QRectF(mapFromScene(chart()->mapToScene(area.topLeft())),
                mapFromScene(chart()->mapToScene(area.bottomRight())));
}

// Returns the index of the first point near "pixel", or -1; the line between points does not count
// as a hit. Where points overlap the lowest index wins.
int TGorvanChart::Clicked(const TChartSeries& series, const QPointF& pixel) const {
  bool shown = false;
  // Just addresses are compared. A series added or activated since the last Refresh has no part
  // yet and cannot be hit.
  for (const TQtPart& part : FParts)
    if (part.Series == &series) shown = true;
  if (!shown) return -1;
  // The reach grows with the marker: a visible one of size 5 can be hit 6 pixels away in x and y,
  // and no reach is below 3 pixels.
  const double tolerance = std::max(3.0, series.PointerVisible ? series.PointerSize + 1.0 : 3.0);
  for (int i = 0; i < series.Count(); ++i) {
    if (series.IsNull(i)) continue;
    if (series.Kind() == TSeriesKind::skPoint && series.PointStyle(i) == TMarkerStyle::msNothing) continue;
    const QPointF p = ValueToPixel(series.XValue(i), series.YValue(i));
    if (std::abs(p.x() - pixel.x()) <= tolerance && std::abs(p.y() - pixel.y()) <= tolerance) return i;
  }
  return -1;
}

std::vector<QXYSeries*> TGorvanChart::QtSeriesOf(const TChartSeries& series) const {
  std::vector<QXYSeries*> result;
  for (const TQtPart& part : FParts)
    if (part.Series == &series) result.push_back(part.QtSeries);
  return result;
}

void TGorvanChart::UpdateFittedPaths() {
  // Changes made here could lead back through the connected signals while the items are being
  // replaced; the flag ends such a nested call at once.
  if (FUpdatingPaths || FPathClip == nullptr) return;
  FUpdatingPaths = true;
  // childItems returns a copy of the list, so the items can be deleted during the loop.
  for (QGraphicsItem* child : FPathClip->childItems()) delete child;
  FPathClip->setRect(chart()->plotArea());
  if (FAnchor != nullptr)
    for (const auto& series : FSeries) {
      if (!series->Active || series->Kind() == TSeriesKind::skLine || series->Kind() == TSeriesKind::skPoint) continue;
      std::vector<TPixelPoint> points;
      std::vector<bool> nulls;
      for (int i = 0; i < series->Count(); ++i) {
        // The fit works on pixels, not values, so its shape depends on ranges and size and cannot
        // be kept from one to the next. Null points are mapped as well, to keep "points" and
        // "nulls" equally long.
        const QPointF p = chart()->mapToPosition(QPointF(series->XValue(i), series->YValue(i)), FAnchor);
        points.push_back({p.x(), p.y()});
        nulls.push_back(series->IsNull(i));
      }
      QPainterPath path;
      const auto addPolyline = [&path](const TPixelPolyline& line) {
        if (line.empty()) return;
        path.moveTo(line[0].X, line[0].Y);
        for (std::size_t k = 1; k < line.size(); ++k) path.lineTo(line[k].X, line[k].Y);
      };
      if (series->Kind() == TSeriesKind::skBezier) {
        const std::vector<TBezierSegment> segments = BezierSegments(points, series->Weight);
        for (const TBezierSegment& s : segments) {
          path.moveTo(s.P0.X, s.P0.Y);
          path.cubicTo(s.C1.X, s.C1.Y, s.C2.X, s.C2.Y, s.P1.X, s.P1.Y);
        }
      } else {
        // Each run between nulls gets a spline or fit of its own, so no curve bridges a gap.
        for (const TPixelPolyline& run : SeriesRuns(points, nulls))
          addPolyline(series->Kind() == TSeriesKind::skSpline ? SplinePolyline(run) : FitPolyline(run, series->Degree));
      }
      auto* item = new QGraphicsPathItem(path, FPathClip);
      item->setPen(series->LinePen);
      item->setBrush(Qt::NoBrush);
      // The series' address marks the item for FittedPathsOf, which compares it and does not
      // follow it.
      item->setData(0, QVariant::fromValue(static_cast<qulonglong>(reinterpret_cast<std::uintptr_t>(series.get()))));
    }
  FUpdatingPaths = false;
}

// Finds the drawn paths by the address stored with each item and returns them in the view's
// pixels. A plain line or point series has none.
std::vector<QPainterPath> TGorvanChart::FittedPathsOf(const TChartSeries& series) const {
  std::vector<QPainterPath> paths;
  const auto key = static_cast<qulonglong>(reinterpret_cast<std::uintptr_t>(&series));
  for (QGraphicsItem* child : FPathClip->childItems())
    if (child->data(0).toULongLong() == key)
      if (auto* item = dynamic_cast<QGraphicsPathItem*>(child)) {
        QPainterPath inView;
        const QPainterPath local = item->path();
        for (int k = 0; k < local.elementCount(); ++k) {
          const QPainterPath::Element e = local.elementAt(k);
          const QPointF p = mapFromScene(item->mapToScene(QPointF(e.x, e.y)));
          if (e.isMoveTo())
            inView.moveTo(p);
          else
            inView.lineTo(p);
        }
        paths.push_back(inView);
      }
  return paths;
}

// The visible viewport is scaled into "target" with its proportions kept, so a target of another
// shape is not filled completely.
void TGorvanChart::RenderTo(QPainter& painter, const QRectF& target) { render(&painter, target, viewport()->rect()); }

// ---- zoom ----

void TGorvanChart::ZoomToRect(const QRectF& pixels) {
  // The corners are converted before any range changes, since the conversion depends on the ranges
  // now shown.
  const QPointF a = PixelToValue(pixels.topLeft());
  const QPointF b = PixelToValue(pixels.bottomRight());
  // The settings are saved at the first zoom alone, so after several zooms in a row a single
  // UndoZoom leads back to the very start.
  if (!FZoomed) {
    FBeforeZoom[0] = {FBottom.Automatic, FBottom.Minimum, FBottom.Maximum};
    FBeforeZoom[1] = {FLeft.Automatic, FLeft.Minimum, FLeft.Maximum};
  }
  // On an inverted axis the corners come in the other order, as y values do on an upright one, so
  // the ends are sorted.
  FBottom.Automatic = false;
  FBottom.Minimum = std::min(a.x(), b.x());
  FBottom.Maximum = std::max(a.x(), b.x());
  FLeft.Automatic = false;
  FLeft.Minimum = std::min(a.y(), b.y());
  FLeft.Maximum = std::max(a.y(), b.y());
  FZoomed = true;
  ApplyRanges();
  if (OnZoom) OnZoom();
}

void TGorvanChart::UndoZoom() {
  if (FZoomed) {
    FBottom.Automatic = FBeforeZoom[0].Automatic;
    FBottom.Minimum = FBeforeZoom[0].Minimum;
    FBottom.Maximum = FBeforeZoom[0].Maximum;
    FLeft.Automatic = FBeforeZoom[1].Automatic;
    FLeft.Minimum = FBeforeZoom[1].Minimum;
    FLeft.Maximum = FBeforeZoom[1].Maximum;
    FZoomed = false;
    ApplyRanges();
  }
  // Called even when nothing was zoomed, so a listener must not take it as a sign that the ranges
  // changed.
  if (OnUndoZoom) OnUndoZoom();
}

// Zooms about the pointer and returns whether the wheel was used; outside the plot, or with
// AllowZoom off, it is not.
bool TGorvanChart::HandleMouseWheel(int delta, const QPointF& position) {
  if (delta == 0 || !AllowZoom) return false;
  const QRectF plot = PlotRect();
  if (!plot.contains(position)) return false;
  const double factor = std::pow(1.25, -delta / 120.0);
  // The value under the pointer keeps its place. One notch forward is 120 and gives a factor of
  // 0.8: with a plot from 100 to 500 and the pointer at 300 the new rectangle runs from 140 to
  // 460. Backward the factor is 1.25, and the rectangle reaches beyond the plot.
  const QRectF zoomed(position.x() - (position.x() - plot.left()) * factor,
                      position.y() - (position.y() - plot.top()) * factor, plot.width() * factor,
                      plot.height() * factor);
  ZoomToRect(zoomed);
  return true;
}

void TGorvanChart::resizeEvent(QResizeEvent* event) {
  // The base class resizes the chart first; ticks and equal units then follow the new size.
  QChartView::resizeEvent(event);
  ApplyRanges();
}

void TGorvanChart::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && AllowZoom) {
    FDragging = true;
    FDragStart = event->position().toPoint();
    // Made at the first drag and owned by the viewport, then used again for later ones.
    if (FRubberBand == nullptr) FRubberBand = new QRubberBand(QRubberBand::Rectangle, viewport());
    FRubberBand->setGeometry(QRect(FDragStart, QSize()));
    FRubberBand->show();
    event->accept();
    return;
  }
  // Passes by QChartView's own mouse handling and goes to QGraphicsView, here and in the move and
  // release handlers, because zooming by dragging is done in this class.
  QGraphicsView::mousePressEvent(event);
}

void TGorvanChart::mouseMoveEvent(QMouseEvent* event) {
  if (FDragging && FRubberBand != nullptr) {
    // A drag up or to the left gives a negative size, which normalized turns into a proper
    // rectangle.
    FRubberBand->setGeometry(QRect(FDragStart, event->position().toPoint()).normalized());
    event->accept();
    return;
  }
  QGraphicsView::mouseMoveEvent(event);
}

void TGorvanChart::mouseReleaseEvent(QMouseEvent* event) {
  if (FDragging && event->button() == Qt::LeftButton) {
    FDragging = false;
    if (FRubberBand != nullptr) FRubberBand->hide();
    const QPoint end = event->position().toPoint();
    const QPoint move = end - FDragStart;
    // The direction decides: from (100, 100) to (180, 150) zooms in, the same way back undoes the
    // zoom. Moves of up to 3 pixels in either direction, and those right and up or left and down,
    // do nothing, so a plain click leaves the ranges alone. AllowZoom is asked again as it may
    // have changed during the drag.
    if (AllowZoom && move.x() > 3 && move.y() > 3)
      ZoomToRect(QRectF(FDragStart, end));
    else if (AllowZoom && move.x() < -3 && move.y() < -3)
      UndoZoom();
    event->accept();
    return;
  }
  QGraphicsView::mouseReleaseEvent(event);
}

void TGorvanChart::mouseDoubleClickEvent(QMouseEvent* event) {
  // Ends a drag that may still be open, so that the release which follows a double click neither
  // zooms nor undoes one.
  FDragging = false;
  if (FRubberBand != nullptr) FRubberBand->hide();
  if (OnDoubleClick) OnDoubleClick(event);
  event->accept();
}

void TGorvanChart::wheelEvent(QWheelEvent* event) {
  // An unused wheel event is ignored, which lets Qt offer it to the parent widget, for scrolling
  // for example.
  if (HandleMouseWheel(event->angleDelta().y(), event->position()))
    event->accept();
  else
    event->ignore();
}

}  // namespace vrk::curves::gui
