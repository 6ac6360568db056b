/*
 * Draws a strip of tabs into a cached pixmap and turns mouse movement and clicks into highlighting
 * and a change of the active tab. A change to a tab or its drawing options travels by callbacks up
 * to the strip, which marks the pixmap stale and asks for a repaint. The next paint or position
 * query redraws it, and that same drawing pass records the outline of each visible tab for hit
 * testing. Code that reads those outlines must therefore bring the drawing up to date first.
 */
#include "app/gui/custom_tabs.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <cmath>

#include "app/custom_tab_geometry.h"
#include "runtime/colour.h"

namespace vrk::app {

namespace {

// Needs at least one point, because the first is read unconditionally. With the odd-even rule, an
// area the polygon encloses twice stays unfilled.
QPainterPath CreatePolygonPath(const TPointArray& points) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  path.moveTo(points.front().X, points.front().Y);
  for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i].X, points[i].Y);
  path.closeSubpath();
  return path;
}

// The colour with its lightness scaled, through hue, saturation and
// lightness, each step rounded half to even.
QColor ScaleLightness(const QColor& color, double factor) {
  const runtime::THSL hsl = runtime::RGBToHSL(color.red(), color.green(), color.blue());
  // A lightness of 101 scaled by 0.7 gives 70.7 and so 71. The alpha of the input is dropped: the
  // result is opaque.
  const int lightness = static_cast<int>(std::nearbyint(hsl.Lightness * factor));
  const runtime::TRGB rgb = runtime::HSLToRGB(hsl.Hue, hsl.Saturation, lightness);
  return QColor(rgb.Red, rgb.Green, rgb.Blue);
}

QColor Opaque(const QColor& color) {
  QColor result = color;
  result.setAlpha(255);
  return result;
}

}  // namespace

// --- Drawing options and tabs -----------------------------------------------

void TDrawingOptions::Modified() {
  if (FOnModify) FOnModify(this);
}

void TDrawingOptions::SetColor(const QColor& value) {
  if (value == FColor) return;
  FColor = value;
  Modified();
}

void TDrawingOptions::SetTextColor(const QColor& value) {
  if (value == FTextColor) return;
  FTextColor = value;
  Modified();
}

void TDrawingOptions::SetFontStyles(TFontStyles value) {
  if (value == FFontStyles) return;
  FFontStyles = value;
  Modified();
}

// Copies the fields directly so that the owner is told once instead of up to three times, and also
// when nothing differs. The callback is not copied: each object goes on reporting to its own
// owner.
void TDrawingOptions::Assign(const TDrawingOptions& source) {
  FColor = source.FColor;
  FTextColor = source.FTextColor;
  FFontStyles = source.FFontStyles;
  Modified();
}

// Both option objects report through this tab, so their callbacks hold its address. A tab must
// stay where it was built, which is why the strip keeps its tabs behind unique pointers.
TCustomTab::TCustomTab(TNotifyEvent onModify)
    : FNormalDrawingOptions([this](TDrawingOptions*) { Modified(); }),
      FActiveDrawingOptions([this](TDrawingOptions*) { Modified(); }),
      FOnModify(std::move(onModify)) {}

void TCustomTab::Modified() {
  if (FOnModify) FOnModify(this);
}

void TCustomTab::SetCaption(const QString& value) {
  if (value == FCaption) return;
  FCaption = value;
  Modified();
}

void TCustomTab::SetIsSelectable(bool value) {
  if (value == FIsSelectable) return;
  FIsSelectable = value;
  Modified();
}

void TCustomTab::SetIsMarked(bool value) {
  if (value == FIsMarked) return;
  FIsMarked = value;
  Modified();
}

void TCustomTab::SetIsVisible(bool value) {
  if (value == FIsVisible) return;
  FIsVisible = value;
  Modified();
}

// --- The strip --------------------------------------------------------------

TframeCustomTabs::TframeCustomTabs(QWidget* parent) : TfrVrkFrame(parent) {
  const QPalette& colours = palette();
  FDefaultNormalDrawingOptions.SetColor(colours.color(QPalette::Button));
  FDefaultNormalDrawingOptions.SetTextColor(colours.color(QPalette::ButtonText));
  FDefaultActiveDrawingOptions.SetColor(colours.color(QPalette::Highlight));
  FDefaultActiveDrawingOptions.SetTextColor(colours.color(QPalette::HighlightedText));
  FDefaultActiveDrawingOptions.SetFontStyles(fsBold);
  FBackgroundColor = colours.color(QPalette::Button);
  // Without tracking, Qt sends move events only while a button is held, and hovering would
  // highlight nothing.
  setMouseTracking(true);
  // Every pixel is painted from the cache: no background erase, no flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TframeCustomTabs::~TframeCustomTabs() = default;

int TframeCustomTabs::AddTab(const QString& caption) {
  auto tab = std::make_unique<TCustomTab>([this](TCustomTab*) { InvalidateTabs(); });
  tab->SetCaption(caption);
  // The defaults are copied, so changing them later leaves existing tabs as they are.
  tab->NormalDrawingOptions().Assign(FDefaultNormalDrawingOptions);
  tab->ActiveDrawingOptions().Assign(FDefaultActiveDrawingOptions);
  tab->SetIsSelectable(true);
  FTabs.push_back(std::move(tab));
  InvalidateTabs();
  return TabsCount() - 1;
}

int TframeCustomTabs::AddTab(const QString& caption, const QColor& color) {
  const int index = AddTab(caption);
  // Normal and active state share the given colour; only the text colour and font style then still
  // set the active tab apart, apart from its outline and sheen.
  FTabs.back()->NormalDrawingOptions().SetColor(color);
  FTabs.back()->ActiveDrawingOptions().SetColor(color);
  return index;
}

// Being unselectable is what makes a separator: it is drawn at the fixed separator width, is not
// highlighted under the mouse and cannot become active.
int TframeCustomTabs::AddSeparatorTab(const QColor& color) {
  const int index = AddTab(QString(), color);
  FTabs.back()->SetIsSelectable(false);
  return index;
}

void TframeCustomTabs::ClearTabs() {
  FTabs.clear();
  FTabRegions.clear();
  InvalidateTabs();
}

void TframeCustomTabs::SetActiveTabIndex(int value) {
  // Requests out of range, for the current tab or for an unselectable one are ignored silently.
  // The callback that can refuse a change is not asked here, only after a user's click.
  if (value < 0 || value >= TabsCount() || value == FActiveTabIndex ||
      !FTabs[static_cast<std::size_t>(value)]->IsSelectable())
    return;
  FActiveTabIndex = value;
  FHighlightedTabIndex = -1;
  InvalidateTabs();
}

void TframeCustomTabs::SetCaption(const QString& value) {
  if (value == FCaption) return;
  FCaption = value;
  InvalidateTabs();
}

void TframeCustomTabs::SetTabSpacing(int value) {
  if (value == FTabSpacing) return;
  FTabSpacing = value;
  InvalidateTabs();
}

void TframeCustomTabs::SetSeparatorWidth(int value) {
  if (value == FSeparatorWidth) return;
  FSeparatorWidth = value;
  InvalidateTabs();
}

void TframeCustomTabs::SetBackgroundColor(const QColor& value) {
  if (value == FBackgroundColor) return;
  FBackgroundColor = value;
  InvalidateTabs();
}

// Cheap to call repeatedly: Qt merges pending updates, so the several changes made while adding a
// tab lead to one redraw.
void TframeCustomTabs::InvalidateTabs() {
  FBitmapValid = false;
  update();
}

void TframeCustomTabs::EnsureDrawn() {
  // A pixmap without width or height is null and cannot be painted on, hence at least one pixel
  // each way.
  const QSize size(std::max(width(), 1), std::max(height(), 1));
  if (FBitmapValid && FBitmap.size() == size) return;
  FBitmap = QPixmap(size);
  QPainter painter(&FBitmap);
  PaintTabs(painter);
  FBitmapValid = true;
}

void TframeCustomTabs::paintEvent(QPaintEvent*) {
  EnsureDrawn();
  QPainter(this).drawPixmap(0, 0, FBitmap);
}

void TframeCustomTabs::resizeEvent(QResizeEvent* event) {
  FBitmapValid = false;
  TfrVrkFrame::resizeEvent(event);
}

void TframeCustomTabs::PaintBackground(QPainter& painter) {
  if (FTransparentBackground && parentWidget() != nullptr) {
    // Captured once: what the parent shows behind the strip.
    if (FBackgroundBitmap.isNull()) FBackgroundBitmap = parentWidget()->grab(geometry());
    painter.drawPixmap(0, 0, FBackgroundBitmap);
    return;
  }
  painter.save();
  painter.fillRect(QRect(0, -1, width(), height() + 1), FBackgroundColor);
  painter.restore();
}

int TframeCustomTabs::GetCaptionWidth(const QString& text) const {
  // Measured in bold whatever the tab's style, so a tab keeps its width when it becomes active and
  // its text turns bold.
  QFont bold;
  bold.setBold(true);
  return TabCaptionWidth(QFontMetrics(bold).horizontalAdvance(text));
}

void TframeCustomTabs::DrawTabText(QPainter& painter, const QString& text, TFontStyles styles, const QColor& color,
                                   const QRectF& rectangle) {
  QFont font(this->font().family(), -1);
  // The point size is not positive when the widget's font was set in pixels; 9 points are used
  // then.
  font.setPointSizeF(this->font().pointSizeF() > 0 ? this->font().pointSizeF() : 9);
  font.setBold((styles & fsBold) != 0);
  font.setItalic((styles & fsItalic) != 0);
  font.setUnderline((styles & fsUnderline) != 0);
  font.setStrikeOut((styles & fsStrikeOut) != 0);
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  painter.setPen(Opaque(color));
  painter.drawText(rectangle, Qt::AlignCenter, text);
  painter.restore();
}

void TframeCustomTabs::PaintTabs(QPainter& painter) {
  PaintBackground(painter);
  // PaintTab relies on this width, so it is set before the loop. A spacing of 2 gives a pen of 4,
  // and drawing starts at x = 4, leaving room for the outline.
  FPenWidth = 2 * FTabSpacing;
  double x = FPenWidth;
  if (!FCaption.isEmpty()) {
    const int w = GetCaptionWidth(FCaption);
    DrawTabText(painter, FCaption, font().bold() ? TFontStyles{fsBold} : TFontStyles{0},
                palette().color(QPalette::WindowText), QRectF(x, FTabSpacing, w, height() - FTabSpacing));
    x += w + 1;
  }
  // Must be emptied before the loop: PaintTab takes an empty list to mean that no tab has been
  // drawn yet.
  FTabRegions.clear();
  // Stays empty when the active tab is hidden or there is none.
  std::function<void()> activeOutline;
  for (int i = 0; i < TabsCount(); ++i) {
    if (!FTabs[static_cast<std::size_t>(i)]->IsVisible()) continue;
    x += PaintTab(painter, i, x, activeOutline);
  }
  // The active outline lies on top of both neighbours.
  if (activeOutline) activeOutline();
}

int TframeCustomTabs::PaintTab(QPainter& painter, int index, double x, std::function<void()>& activeOutline) {
  painter.save();
  TCustomTab& tab = *FTabs[static_cast<std::size_t>(index)];
  const int w = tab.IsSelectable() ? GetCaptionWidth(tab.Caption()) : FSeparatorWidth;
  const double b = QFontMetrics(QFont()).boundingRect("Wq").height();
  TDrawingOptions& options = index == FActiveTabIndex ? tab.ActiveDrawingOptions() : tab.NormalDrawingOptions();
  const double d = height() / 2.0;
  const double e = height() - FPenWidth / 2.0;
  // False only for the first visible tab of a strip without a caption, which has nothing to its
  // left.
  const bool notch = !(FTabRegions.empty() && FCaption.isEmpty());

  const TTabPolygons polygons = CalcTabPolygons(x, b, w, d, e, notch, FTabSpacing);
  FDistanceBetweenTabs = polygons.DistanceBetweenTabs;
  const QPainterPath outer = CreatePolygonPath(polygons.Outer);
  const QPainterPath inner = CreatePolygonPath(polygons.Inner);

  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(inner, Opaque(options.Color()));
  // Drawn before the sheen, which therefore lightens the text as well.
  DrawTabText(painter, tab.Caption(), options.FontStyles(), options.TextColor(), inner.boundingRect());

  // A sheen bright at the top of the active and the hovered tab and at the
  // bottom of the others.
  QPointF top(0, 0);
  QPointF bottom(0, e + FPenWidth);
  const bool highlighted = index == FHighlightedTabIndex && tab.IsSelectable();
  if (index != FActiveTabIndex && !highlighted) std::swap(top, bottom);
  QLinearGradient sheen(top, bottom);
  sheen.setColorAt(0, QColor(255, 255, 255, 125));
  sheen.setColorAt(1, QColor(255, 255, 255, 0));
  painter.fillPath(inner, sheen);
  painter.restore();

  FTabRegions.push_back({index, outer});
  if (index == FActiveTabIndex) {
    const QColor color = Opaque(options.Color());
    const double penWidth = FPenWidth;
    const double gradientBottom = e + FPenWidth;
    // The painter is held by reference, so this must run before PaintTabs returns. The rest is
    // copied because the locals of this call are gone by then. The outline darkens from full
    // lightness at the top to 70 percent at the bottom.
    activeOutline = [&painter, outer, color, penWidth, gradientBottom]() {
      QLinearGradient gradient(QPointF(0, 0), QPointF(0, gradientBottom));
      gradient.setColorAt(0, ScaleLightness(color, 1.0));
      gradient.setColorAt(1, ScaleLightness(color, 0.7));
      QPen pen(QBrush(gradient), penWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
      painter.save();
      painter.setRenderHint(QPainter::Antialiasing);
      painter.strokePath(outer, pen);
      painter.restore();
    };
  }
  // The advance to the next tab: with b = 16, w = 60 and a distance of 10, it starts 66 further
  // right.
  return static_cast<int>(std::nearbyint(b + w - FDistanceBetweenTabs));
}

int TframeCustomTabs::TabIndexAt(const QPointF& point) {
  EnsureDrawn();
  // Regions are in tab order, so where outlines overlap the lower index wins. Hidden tabs have no
  // region and cannot be hit.
  for (const TTabRegion& region : FTabRegions)
    if (region.Path.contains(point)) return region.TabIndex;
  return -1;
}

// Null for a hidden tab or an unknown index. The pointer leads into the region list and is valid
// only until the next redraw or ClearTabs.
const QPainterPath* TframeCustomTabs::TabOutline(int tabIndex) {
  EnsureDrawn();
  for (const TTabRegion& region : FTabRegions)
    if (region.TabIndex == tabIndex) return &region.Path;
  return nullptr;
}

QString TframeCustomTabs::TabsAndPositionsAsText() {
  EnsureDrawn();
  QString text;
  for (int i = 0; i < TabsCount(); ++i) {
    // Hidden tabs are still listed, with centre 0. Bounds starting at 10 with a width of 61 give
    // 10 + 30 = 40.
    int centre = 0;
    if (const QPainterPath* outline = TabOutline(i)) {
      const QRect bounds = outline->boundingRect().toAlignedRect();
      centre = bounds.left() + bounds.width() / 2;
    }
    text += QString("%1\t%2\r\n").arg(centre).arg(FTabs[static_cast<std::size_t>(i)]->Caption());
  }
  return text;
}

void TframeCustomTabs::SetHighlightedTabIndex(int value) {
  if (value == FHighlightedTabIndex) return;
  FHighlightedTabIndex = value;
  InvalidateTabs();
}

void TframeCustomTabs::mouseMoveEvent(QMouseEvent* event) {
  const int index = TabIndexAt(event->position());
  // Off the tabs the highlight falls back to the active tab, which has the bright sheen anyway.
  // Moving within one tab changes nothing and causes no redraw.
  SetHighlightedTabIndex(index >= 0 ? index : FActiveTabIndex);
}

void TframeCustomTabs::leaveEvent(QEvent*) { SetHighlightedTabIndex(FActiveTabIndex); }

// Each press overwrites the flag, so pressing another button while the left one is held cancels
// the click.
void TframeCustomTabs::mousePressEvent(QMouseEvent* event) { FPressedInside = event->button() == Qt::LeftButton; }

void TframeCustomTabs::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      FPressedInside && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  FPressedInside = false;
  if (!click) return;
  const int index = TabIndexAt(event->position());
  // Checked before the callback so that it is not asked about a change that would be ignored.
  if (index < 0 || index == FActiveTabIndex || !FTabs[static_cast<std::size_t>(index)]->IsSelectable()) return;
  // Returning false keeps the current tab; without a callback the change goes ahead.
  // SetActiveTabIndex checks the index again, which covers a callback that removes tabs.
  if (FOnBeforeUserTabChange && !FOnBeforeUserTabChange(this, index)) return;
  SetActiveTabIndex(index);
}

}  // namespace vrk::app
