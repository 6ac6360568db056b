/*
 * Hands a panel's painting to a callback, and lets a thin bar between widgets change the size of
 * the one beside it. The bar keeps no pointer to that neighbour but looks it up by position
 * whenever it needs it. Drags, grip clicks and calls from code meet in SetSplitSize, which resizes
 * the neighbour, has the layout redone and then calls OnMoved. A mouse press records the start
 * size and upper limit that SetSplitSize goes on using until the next press.
 */
#include "views/gui/draw_panel.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace vrk::views {

TVrkDrawPanel::TVrkDrawPanel(QWidget* owner) : QWidget(owner) {}

// An empty function is allowed and gives the panel its ordinary background back. The tests below
// read the member because value has been moved from.
void TVrkDrawPanel::SetOnPaint(std::function<void(TVrkDrawPanel& sender)> value) {
  FOnPaint = std::move(value);
  // The owner covers every pixel: erasing first would only flicker.
  setAttribute(Qt::WA_OpaquePaintEvent, static_cast<bool>(FOnPaint));
  setAutoFillBackground(!FOnPaint);
}

void TVrkDrawPanel::paintEvent(QPaintEvent* event) {
  if (FOnPaint)
    FOnPaint(*this);
  else
    QWidget::paintEvent(event);
}

namespace {

// Draws a grip into a transparent image: a triangle whose tip touches the left or right edge at
// half height, with a column of small dots above and below it.
QImage GripImage(TArrowDirection direction) {
  QImage image(kGripWidth, kGripHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x60, 0x60, 0x60));
  const int mid = kGripHeight / 2;
  QPolygon arrow;
  if (direction == TArrowDirection::adLeft)
    arrow << QPoint(kGripWidth, mid - 4) << QPoint(0, mid) << QPoint(kGripWidth, mid + 4);
  else
    arrow << QPoint(0, mid - 4) << QPoint(kGripWidth, mid) << QPoint(0, mid + 4);
  p.drawPolygon(arrow);
  p.setBrush(QColor(0xA0, 0xA0, 0xA0));
  // Rows within 8 of the middle are left out so that no dot runs into the arrow, which reaches 4
  // rows to each side.
  for (int y = 10; y < kGripHeight - 10; y += 6)
    if (std::abs(y - mid) > 8) p.drawRect(1, y, 2, 2);
  return image;
}

}  // namespace

TVrkSplitter::TVrkSplitter(QWidget* owner, TSplitterAlign align) : QWidget(owner), FAlign(align) {
  // Index 0 points left and 1 right; IsOverGrip and paintEvent choose by the same rule.
  FGrips[0] = GripImage(TArrowDirection::adLeft);
  FGrips[1] = GripImage(TArrowDirection::adRight);
  const bool horizontal = align == TSplitterAlign::saTop || align == TSplitterAlign::saBottom;
  setCursor(horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
  if (horizontal)
    setFixedHeight(6);
  else
    setFixedWidth(6);
  // Without tracking, moves arrive only while a button is down, and neither the hand cursor nor
  // FPointer, which a click on the grip relies on, would follow the pointer.
  setMouseTracking(true);
}

QWidget* TVrkSplitter::FindControl() const {
  QWidget* parent = parentWidget();
  if (!parent) return nullptr;
  QPoint p;
  const QRect g = geometry();
  // The probe is the first pixel outside the bar. For a bar at x 200 and 6 wide it is x 199 when
  // left-aligned and x 206 when right-aligned.
  switch (FAlign) {
    case TSplitterAlign::saLeft: p = QPoint(g.left() - 1, g.top()); break;
    case TSplitterAlign::saRight: p = QPoint(g.left() + g.width(), g.top()); break;
    case TSplitterAlign::saTop: p = QPoint(g.left(), g.top() - 1); break;
    case TSplitterAlign::saBottom: p = QPoint(g.left(), g.top() + g.height()); break;
    case TSplitterAlign::saOther: return nullptr;
  }
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    // isVisibleTo asks whether the sibling would show together with the parent, so the search also
    // works before the parent itself is shown.
    if (!w || w == this || !w->isVisibleTo(parent) || !w->isEnabled() || w->isWindow()) continue;
    QRect r = w->geometry();
    // A collapsed neighbour still sits beside the splitter.
    const bool before = FAlign == TSplitterAlign::saLeft || FAlign == TSplitterAlign::saTop;
    // An empty rectangle contains no point, so it is stretched by the bar's thickness. With the
    // neighbour collapsed at x 0 and a 6 wide bar also at 0, the probe is x -1 and the stretched
    // rectangle covers -6 to -1.
    if (r.width() == 0) r = before ? r.adjusted(-width(), 0, 0, 0) : r.adjusted(0, 0, width(), 0);
    if (r.height() == 0) r = before ? r.adjusted(0, -height(), 0, 0) : r.adjusted(0, 0, 0, height());
    if (r.contains(p)) return w;
  }
  return nullptr;
}

int TVrkSplitter::SplitSize() const {
  const QWidget* neighbour = FindControl();
  if (!neighbour) return 0;
  return FAlign == TSplitterAlign::saLeft || FAlign == TSplitterAlign::saRight ? neighbour->width()
                                                                               : neighbour->height();
}

void TVrkSplitter::SetSplitSize(int value) {
  value = HeldSplitSize(value, FMaxSize, FMinSize, FStartSize);
  QWidget* neighbour = FindControl();
  // Stopping on an unchanged size keeps OnMoved for real changes.
  if (!neighbour || value == SplitSize()) return;
  // Fixed sizes let the parent's layout place the neighbour and the rest.
  if (FAlign == TSplitterAlign::saLeft || FAlign == TSplitterAlign::saRight) {
    neighbour->setFixedWidth(value);
    neighbour->resize(value, neighbour->height());
  } else {
    neighbour->setFixedHeight(value);
    neighbour->resize(neighbour->width(), value);
  }
  // Activating the layout now, not at its next event, puts the bar in its new place before OnMoved
  // runs and before the next drag step measures from it.
  if (QWidget* parent = parentWidget(); parent && parent->layout()) parent->layout()->activate();
  update();
  if (OnMoved) OnMoved();
}

// Judged from the bar's position in the parent, not from the neighbour's size. A right-aligned bar
// 6 wide with minimum 30 in contents 500 wide is open up to x 464, as 464 + 6 + 30 = 500.
bool TVrkSplitter::Opened() const {
  switch (FAlign) {
    case TSplitterAlign::saLeft: return x() > FMinSize;
    case TSplitterAlign::saRight:
      return parentWidget() && parentWidget()->contentsRect().width() >= x() + width() + FMinSize;
    default: return true;
  }
}

void TVrkSplitter::SetOpened(bool value) {
  if (value == Opened()) return;
  if (value) {
    SetSplitSize(FOrigSize);
  } else {
    // Must be read before the collapse; afterwards the size is 0 and there would be nothing to
    // return to.
    FOrigSize = SplitSize();
    SetSplitSize(0);
  }
}

TArrowDirection TVrkSplitter::ArrowDirection() const { return views::ArrowDirection(Opened(), FAlign); }

void TVrkSplitter::SetShowGrip(bool value) {
  FShowGrip = value;
  update();
}

void TVrkSplitter::SetMinSize(int value) {
  FMinSize = value;
  // Raising the remembered size as well keeps a later reopening from asking for less than the new
  // minimum.
  FOrigSize = std::max(FOrigSize, value);
  if (SplitSize() < value) SetSplitSize(0);
}

void TVrkSplitter::SetBeveled(bool value) {
  FBeveled = value;
  update();
}

bool TVrkSplitter::IsOverGrip(int x, int y) const {
  const QImage& grip = FGrips[ArrowDirection() == TArrowDirection::adRight ? 1 : 0];
  return views::IsOverGrip(ShowGrip(), width(), height(), grip.width(), grip.height(), x, y);
}

// The room left for the neighbour, never negative. Contents 800 wide, a bar of 6 and one other
// sibling with minimum width 100 leave 694.
int TVrkSplitter::MaxSizeOfParent() const {
  const QWidget* parent = parentWidget();
  if (!parent) return 1 << 30;
  const bool across = FAlign == TSplitterAlign::saLeft || FAlign == TSplitterAlign::saRight;
  int size = across ? parent->contentsRect().width() - width() : parent->contentsRect().height() - height();
  const QWidget* neighbour = FindControl();
  // What the other visible siblings need at least.
  for (const QObject* child : parent->children()) {
    const auto* w = qobject_cast<const QWidget*>(child);
    // The neighbour is left out because SetSplitSize fixes its size: its minimum is then its
    // present size and would count against itself.
    if (!w || w == this || w == neighbour || !w->isVisibleTo(parent) || w->isWindow()) continue;
    size -= across ? w->minimumWidth() : w->minimumHeight();
  }
  return std::max(size, 0);
}

void TVrkSplitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  // FSizing stays false until a move arrives, which is how the release tells a click from a drag.
  FPressed = true;
  FStartPos = event->position().toPoint();
  FStartSize = SplitSize();
  FMaxSize = MaxSizeOfParent();
}

void TVrkSplitter::mouseMoveEvent(QMouseEvent* event) {
  FPointer = event->position().toPoint();
  if (ShowGrip())
    setCursor(IsOverGrip(FPointer.x(), FPointer.y())
                  ? Qt::PointingHandCursor
                  : (FAlign == TSplitterAlign::saTop || FAlign == TSplitterAlign::saBottom ? Qt::SplitVCursor
                                                                                           : Qt::SplitHCursor));
  const bool leftHeld = event->buttons() & Qt::LeftButton;
  if (leftHeld && FPressed && !FSizing) FSizing = true;
  // SetSplitSize moves the bar and runs OnMoved, so another move event may come in before it
  // returns; the flag turns a nested one away.
  if (FUpdating) return;
  if (FSizing && !leftHeld) {
    FSizing = false;
    return;
  }
  if (!FSizing) return;
  FUpdating = true;
  // The splitter moves with its neighbour: measure from where it stands now.
  const QPoint global = event->globalPosition().toPoint();
  const QPoint local = mapFromGlobal(global);
  // Pressed at local x 3 and now at 13, the pointer is ten pixels ahead. Once the bar has
  // followed, the same pointer reads 3 again and adds nothing.
  SetSplitSize(DraggedSplitSize(FAlign, SplitSize(), FStartPos.x(), FStartPos.y(), local.x(), local.y()));
  FUpdating = false;
}

void TVrkSplitter::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Has to be tested before FSizing is cleared, or the end of a drag over the grip would count
    // as a click.
    if (!FSizing && IsOverGrip(FPointer.x(), FPointer.y())) SetOpened(!Opened());
    FSizing = false;
    FPressed = false;
  }
  QWidget::mouseReleaseEvent(event);
}

void TVrkSplitter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (FBeveled) {
    const bool across = FAlign == TSplitterAlign::saLeft || FAlign == TSplitterAlign::saRight;
    // The frame is made longer than the bar so that its short ends fall outside and are clipped,
    // leaving only lines along the bar. On an upright bar 6 wide the light lines land in columns 2
    // and 5, the dark ones in 0 and 3.
    QRect r = across ? rect().adjusted(1, -2, -1, 2) : rect().adjusted(-2, 1, 2, -1);
    r.translate(1, 1);
    p.setPen(palette().light().color());
    p.drawRect(r.adjusted(0, 0, -1, -1));
    r.translate(-2, -2);
    p.setPen(palette().dark().color());
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  if (ShowGrip()) {
    const QImage& grip = FGrips[ArrowDirection() == TArrowDirection::adRight ? 1 : 0];
    p.drawImage((width() - grip.width()) / 2, (height() - grip.height()) / 2, grip);
  }
}

}  // namespace vrk::views
