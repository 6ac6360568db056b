#pragma once
// Two small controls of the plot view form. TVrkDrawPanel: a panel whose
// painting is done by its owner through OnPaint (rulers, legend, bottom
// panel); with OnPaint assigned it never erases its background.
// TVrkSplitter: a bar that resizes its neighbour (the sibling on its
// aligned side) by dragging, and collapses and reopens it when its grip,
// a small arrow in its middle, is clicked. Below the minimum size a drag
// from an open neighbour snaps it shut and one from a closed neighbour
// snaps it open at the minimum. The neighbour belongs to the parent.

#include <QImage>
#include <QWidget>
#include <functional>

#include "views/mousemodes/splitter_geometry.h"

namespace vrk::views {

class TVrkDrawPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TVrkDrawPanel(QWidget* owner = nullptr);
  void SetOnPaint(std::function<void(TVrkDrawPanel& sender)> value);
  bool HasOnPaint() const { return static_cast<bool>(FOnPaint); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void(TVrkDrawPanel& sender)> FOnPaint;
};

class TVrkSplitter : public QWidget {
  Q_OBJECT

 public:
  explicit TVrkSplitter(QWidget* owner = nullptr, TSplitterAlign align = TSplitterAlign::saLeft);

  TSplitterAlign Align() const { return FAlign; }
  // The neighbour's width (left, right) or height (top, bottom); 0 without.
  int SplitSize() const;
  void SetSplitSize(int value);
  bool Opened() const;
  void SetOpened(bool value);
  TArrowDirection ArrowDirection() const;
  // Always false for a top- or bottom-aligned splitter.
  bool ShowGrip() const { return FShowGrip && (FAlign == TSplitterAlign::saLeft || FAlign == TSplitterAlign::saRight); }
  void SetShowGrip(bool value);
  int MinSize() const { return FMinSize; }
  void SetMinSize(int value);
  bool Beveled() const { return FBeveled; }
  void SetBeveled(bool value);
  bool IsOverGrip(int x, int y) const;
  // The sibling the splitter resizes: the first visible, enabled sibling
  // that covers the pixel just outside the splitter's aligned side.
  QWidget* FindControl() const;

  std::function<void()> OnMoved;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int MaxSizeOfParent() const;

  TSplitterAlign FAlign;
  QPoint FPointer;
  QImage FGrips[2];
  bool FShowGrip = true;
  int FMinSize = kDefaultSplitterMinSize;
  bool FBeveled = false;
  int FMaxSize = 1 << 30;
  int FOrigSize = 0;
  bool FSizing = false;
  bool FPressed = false;
  bool FUpdating = false;
  QPoint FStartPos;
  int FStartSize = 0;
};

}  // namespace vrk::views
