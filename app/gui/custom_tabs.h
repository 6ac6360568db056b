#pragma once
// TframeCustomTabs: a strip of tabs drawn as arrows pointing right, each
// nesting into the notch of the next, like the steps of a wizard. An
// optional caption stands at the left. A click on a selectable tab makes it
// active after the owner's veto event agrees. The strip is drawn into a
// cached pixmap after a change or a resize; other repaints only copy it.

#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/gui/vrk_frame.h"

namespace vrk::app {

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// How a tab looks in one state. Setters report a change through the event
// only when the value changes; Assign always reports.
class TDrawingOptions {
 public:
  using TNotifyEvent = std::function<void(TDrawingOptions* sender)>;
  explicit TDrawingOptions(TNotifyEvent onModify = {}) : FOnModify(std::move(onModify)) {}

  QColor Color() const { return FColor; }
  void SetColor(const QColor& value);
  QColor TextColor() const { return FTextColor; }
  void SetTextColor(const QColor& value);
  TFontStyles FontStyles() const { return FFontStyles; }
  void SetFontStyles(TFontStyles value);
  void Assign(const TDrawingOptions& source);

 private:
  void Modified();

  TNotifyEvent FOnModify;
  QColor FColor;
  QColor FTextColor;
  TFontStyles FFontStyles = 0;
};

class TCustomTab {
 public:
  using TNotifyEvent = std::function<void(TCustomTab* sender)>;
  explicit TCustomTab(TNotifyEvent onModify);

  TDrawingOptions& NormalDrawingOptions() { return FNormalDrawingOptions; }
  TDrawingOptions& ActiveDrawingOptions() { return FActiveDrawingOptions; }
  // The caption, followed by " *" while the tab is marked.
  QString Caption() const { return FIsMarked ? FCaption + " *" : FCaption; }
  void SetCaption(const QString& value);
  bool IsSelectable() const { return FIsSelectable; }
  void SetIsSelectable(bool value);
  bool IsMarked() const { return FIsMarked; }
  void SetIsMarked(bool value);
  bool IsVisible() const { return FIsVisible; }
  void SetIsVisible(bool value);

 private:
  void Modified();

  TDrawingOptions FNormalDrawingOptions;
  TDrawingOptions FActiveDrawingOptions;
  QString FCaption;
  bool FIsSelectable = false;
  TNotifyEvent FOnModify;
  bool FIsMarked = false;
  bool FIsVisible = true;
};

class TframeCustomTabs : public runtime::gui::TfrVrkFrame {
 public:
  // Asked before a click changes the active tab; false keeps the old one.
  using TNotifyEventWithVeto = std::function<bool(TframeCustomTabs* sender, int newActiveTabIndex)>;

  explicit TframeCustomTabs(QWidget* parent = nullptr);
  ~TframeCustomTabs() override;

  // A selectable tab with the default looks (and the colour in both states);
  // answers its index.
  int AddTab(const QString& caption);
  int AddTab(const QString& caption, const QColor& color);
  // A tab without caption that cannot be selected, SeparatorWidth wide.
  int AddSeparatorTab(const QColor& color);
  int AddSeparatorTab() { return AddSeparatorTab(FDefaultSeparatorColor); }
  void ClearTabs();
  TCustomTab* GetCustomTab(int i) const { return FTabs.at(static_cast<std::size_t>(i)).get(); }
  int TabsCount() const { return static_cast<int>(FTabs.size()); }

  int ActiveTabIndex() const { return FActiveTabIndex; }
  // Only an existing selectable tab other than the active one becomes active;
  // anything else is ignored.
  void SetActiveTabIndex(int value);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& value);
  int TabSpacing() const { return FTabSpacing; }
  void SetTabSpacing(int value);
  int SeparatorWidth() const { return FSeparatorWidth; }
  void SetSeparatorWidth(int value);
  QColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(const QColor& value);
  bool TransparentBackground() const { return FTransparentBackground; }
  void SetTransparentBackground(bool value) { FTransparentBackground = value; }
  QColor DefaultSeparatorColor() const { return FDefaultSeparatorColor; }
  void SetDefaultSeparatorColor(const QColor& value) { FDefaultSeparatorColor = value; }
  TDrawingOptions& DefaultNormalDrawingOptions() { return FDefaultNormalDrawingOptions; }
  TDrawingOptions& DefaultActiveDrawingOptions() { return FDefaultActiveDrawingOptions; }
  void SetOnBeforeUserTabChange(TNotifyEventWithVeto handler) { FOnBeforeUserTabChange = std::move(handler); }

  // One line per tab, "<centre x>\t<caption>", each ending in CR LF; a tab
  // that is not drawn has centre 0.
  QString TabsAndPositionsAsText();
  // The tab whose outline holds the point, -1 for none.
  int TabIndexAt(const QPointF& point);
  // The outline of a drawn tab; nil for a tab not drawn. Draws first when the
  // cache is stale.
  const QPainterPath* TabOutline(int tabIndex);
  // Drops the cached drawing and schedules a repaint.
  void InvalidateTabs();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // An outline with the index of its tab: hidden tabs have none, so the
  // position in the list is not the tab's index.
  struct TTabRegion {
    int TabIndex;
    QPainterPath Path;
  };

  void EnsureDrawn();
  void PaintTabs(QPainter& painter);
  void PaintBackground(QPainter& painter);
  // Draws one tab at "x"; answers its advance and, for the active tab, the
  // outline still to be drawn over its neighbours.
  int PaintTab(QPainter& painter, int index, double x, std::function<void()>& activeOutline);
  void DrawTabText(QPainter& painter, const QString& text, TFontStyles styles, const QColor& color,
                   const QRectF& rectangle);
  int GetCaptionWidth(const QString& text) const;
  void SetHighlightedTabIndex(int value);

  std::vector<std::unique_ptr<TCustomTab>> FTabs;
  std::vector<TTabRegion> FTabRegions;
  int FActiveTabIndex = -1;
  int FHighlightedTabIndex = -1;
  TDrawingOptions FDefaultNormalDrawingOptions;
  TDrawingOptions FDefaultActiveDrawingOptions;
  QColor FDefaultSeparatorColor = Qt::black;
  QColor FBackgroundColor;
  int FTabSpacing = 2;
  int FSeparatorWidth = 0;
  TNotifyEventWithVeto FOnBeforeUserTabChange;
  QPixmap FBitmap;
  bool FBitmapValid = false;
  double FDistanceBetweenTabs = 0;
  int FPenWidth = 0;
  QPixmap FBackgroundBitmap;
  bool FTransparentBackground = false;
  QString FCaption;
  bool FPressedInside = false;
};

}  // namespace vrk::app
