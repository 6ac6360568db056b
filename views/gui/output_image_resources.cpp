/*
 * Draws the small mode pictures with QPainter and turns them into tool-bar pixmaps and mouse
 * cursors. A glyph index leads to a small image, and the constructor fills the lists from such
 * images once, for the single shared instance. Cursors are a second step: BuildManipulatorCursors
 * has to run before Cursor finds anything, as the constructor registers none. ApplyScreenCursor
 * looks numbers up in that instance and falls back to the normal arrow.
 */
#include "views/gui/output_image_resources.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <utility>

namespace vrk::views {

namespace {

// The glyph coordinates below are written out for a 20 x 20 canvas and do not scale with this
// value, so a new size needs new drawing code too.
constexpr int kIconSize = 20;
const QColor kGlyphColor(0x20, 0x4A, 0x87);

// The head is a triangle 4 long and 6 wide, built from the unit vector u of the direction and its
// normal n. For tip (10, 2) and from (10, 10), u is (0, -1) and n is (1, 0), which gives the
// corners (10, 2), (13, 6) and (7, 6).
void DrawArrowHead(QPainter& p, QPointF tip, QPointF from) {
  const QPointF d = tip - from;
  const double len = std::hypot(d.x(), d.y());
  // Equal points have no direction, and the division below would be by zero.
  if (len <= 0) return;
  const QPointF u = d / len, n(-u.y(), u.x());
  QPolygonF head;
  head << tip << tip - 4 * u + 3 * n << tip - 4 * u - 3 * n;
  p.drawPolygon(head);
}

// Simple line pictures of the modes; the index names what the picture is
// for (the mode's ImageIndex on the tool bar).
void DrawModeGlyph(QPainter& p, int index) {
  p.setRenderHint(QPainter::Antialiasing);
  // Start state for each glyph: thin pen, solid fill. A case may leave pen and brush changed,
  // because GlyphImage uses a new painter for each picture.
  p.setPen(QPen(kGlyphColor, 1.6));
  p.setBrush(kGlyphColor);
  const QPointF c(10, 10);
  switch (index) {
    case 0: {  // rotate
      p.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: 300
      // degrees starting at 30 leave a gap of 60 degrees on the right.
      p.drawArc(QRectF(3, 3, 14, 14), 30 * 16, 300 * 16);
      p.setBrush(kGlyphColor);
      DrawArrowHead(p, QPointF(16.5, 6), QPointF(13, 2.5));
      break;
    }
    case 1: {  // pan
      for (const QPointF d : {QPointF(0, -8), QPointF(0, 8), QPointF(-8, 0), QPointF(8, 0)}) {
        p.drawLine(c, c + d);
        DrawArrowHead(p, c + d, c);
      }
      break;
    }
    case 2:
    case 11:
    case 12: {  // zoom in, zoom out, reset view
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(2, 2, 11, 11));
      p.setPen(QPen(kGlyphColor, 3));
      p.drawLine(QPointF(12, 12), QPointF(18, 18));
      p.setPen(QPen(kGlyphColor, 1.6));
      // The bar is common to all three: 2 adds the upright and becomes a plus, 11 stays a minus,
      // 12 gets a frame.
      p.drawLine(QPointF(5, 7.5), QPointF(10, 7.5));
      if (index == 2) p.drawLine(QPointF(7.5, 5), QPointF(7.5, 10));
      if (index == 12) p.drawRect(QRectF(4.5, 4.5, 6, 6));
      break;
    }
    case 6: p.drawLine(QPointF(2, 16), QPointF(18, 4)); break;  // scan line
    case 7: {                                                   // partial geometry: a block with one half hidden
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(3.5, 3.5, 13, 13));
      p.setBrush(kGlyphColor);
      QPolygonF half;
      half << QPointF(3.5, 3.5) << QPointF(16.5, 3.5) << QPointF(3.5, 16.5);
      p.drawPolygon(half);
      break;
    }
    case 8:
    case 17: {  // structure selection: a beam between two nodes
      p.setPen(QPen(kGlyphColor, 3));
      p.drawLine(QPointF(4, 15), QPointF(16, 5));
      p.setPen(QPen(kGlyphColor, 1));
      // The nodes are filled white and drawn after the beam, so that they cover its ends.
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(4, 15), 2.5, 2.5);
      p.drawEllipse(QPointF(16, 5), 2.5, 2.5);
      break;
    }
    case 9:
    case 21: {  // distance, ruler
      p.drawLine(QPointF(2, 14), QPointF(18, 14));
      // x takes 2, 6, 10, 14 and 18; of these 2, 10 and 18 leave remainder 2 and get the long
      // tick, 6 and 14 the short one.
      for (int x = 2; x <= 18; x += 4) p.drawLine(QPointF(x, 14), QPointF(x, x % 8 == 2 ? 8 : 11));
      break;
    }
    case 16: {  // hint
      p.setBrush(QColor(0xFF, 0xF5, 0xC0));
      p.drawRoundedRect(QRectF(2, 3, 16, 11), 2, 2);
      p.drawLine(QPointF(6, 14), QPointF(4, 18));
      break;
    }
    case 19:
    case 20: {  // rectangle selections
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(index == 19 ? QColor(0, 0x80, 0) : QColor(0xFF, 0, 0), 1.6, Qt::DashLine));
      p.drawRect(QRectF(2.5, 4.5, 15, 11));
      break;
    }
    case 10: {  // curve-point selection: a node with a plus
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(8, 12), 3, 3);
      p.drawLine(QPointF(15, 2), QPointF(15, 8));
      p.drawLine(QPointF(12, 5), QPointF(18, 5));
      break;
    }
    case 25:
    case 33: {  // centre lines: a poly-line through points (automatic: dashed)
      p.setBrush(Qt::NoBrush);
      if (index == 33) p.setPen(QPen(kGlyphColor, 1.6, Qt::DashLine));
      QPolygonF line;
      line << QPointF(2, 16) << QPointF(8, 8) << QPointF(13, 12) << QPointF(18, 3);
      p.drawPolyline(line);
      // Back to a solid pen, or the point circles of 33 would be dashed as well.
      p.setPen(QPen(kGlyphColor, 1));
      p.setBrush(Qt::white);
      for (const QPointF point : line) p.drawEllipse(point, 1.6, 1.6);
      break;
    }
    case 26: {  // radii: a circle with its radius
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(10, 10), 7, 7);
      // The tip is about 6.95 from the centre, so it meets the circle of radius 7.
      DrawArrowHead(p, QPointF(16, 6.5), QPointF(10, 10));
      p.drawLine(QPointF(10, 10), QPointF(16, 6.5));
      break;
    }
    case 27: {  // draw cross section: a cut line with the arrows of its two ends
      p.setPen(QPen(kGlyphColor, 1.6, Qt::DashLine));
      p.drawLine(QPointF(4, 16), QPointF(16, 4));
      p.setPen(QPen(kGlyphColor, 1.6));
      // Both arrows run by (-3, -3), at right angles to the cut's (12, -12), and so point to the
      // same side of it.
      for (const auto& [end, tip] :
           {std::pair{QPointF(4, 16), QPointF(1, 13)}, std::pair{QPointF(16, 4), QPointF(13, 1)}}) {
        p.drawLine(end, tip);
        DrawArrowHead(p, tip, end);
      }
      break;
    }
    case 32: {  // import: a page with an arrow in
      p.setBrush(Qt::white);
      p.drawRect(QRectF(7.5, 2.5, 10, 15));
      // The line stops at 11, inside the head that spans 8 to 12, so its blunt end does not stick
      // out at the tip.
      p.drawLine(QPointF(1, 10), QPointF(11, 10));
      DrawArrowHead(p, QPointF(12, 10), QPointF(1, 10));
      break;
    }
    case 22: {  // the default mode: the arrow
      QPolygonF arrow;
      arrow << QPointF(5, 2) << QPointF(5, 17) << QPointF(9, 13) << QPointF(12, 19) << QPointF(14, 18)
            << QPointF(11, 12) << QPointF(16, 12);
      p.drawPolygon(arrow);
      break;
    }
    default: {  // a framed number for the pictures the views do not show
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 3, 3);
      QFont font = p.font();
      font.setPixelSize(9);
      p.setFont(font);
      p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QString::number(index));
      break;
    }
  }
}

QImage GlyphImage(int index) {
  QImage image(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised memory; without the fill, the pixels around the glyph would
  // be random.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  DrawModeGlyph(painter, index);
  return image;
}

// The cursor icon k stands for the cursor 400 + k: 1 pan, 2 rotate, 3 zoom
// rectangle, 8 scan line, 9 distance, 10 point selection, 12 ruler.
int GlyphOfCursorIcon(int k) {
  switch (k) {
    case 1: return 1;
    case 2: return 0;
    case 3: return 2;
    case 8: return 6;
    case 9: return 9;
    case 12: return 21;
    // DrawModeGlyph has no case from 100 on, so these icons get the framed number: icon 4 shows
    // 104.
    default: return 100 + k;
  }
}

}  // namespace

TOutputImageResources& TOutputImageResources::Instance() {
  static TOutputImageResources instance;
  return instance;
}

TOutputImageResources::TOutputImageResources()
    : FMainMenuImages(DrawMainMenuImages()), FVisualizationMenuImages(DrawVisualizationMenuImages()) {
  for (int i = 0; i < kManipulationImageCount; ++i) FManipulationImages.push_back(QPixmap::fromImage(GlyphImage(i)));
  QImage nullIcon(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
  nullIcon.fill(Qt::transparent);
  // The blank image takes index 0, so that each icon pushed after it sits at its own cursor icon
  // number k.
  FManipulatorIcons.push_back(nullIcon);
  for (int k = 1; k < kManipulatorIconCount; ++k) FManipulatorIcons.push_back(GlyphImage(GlyphOfCursorIcon(k)));
}

QIcon TOutputImageResources::Icon(const std::vector<QPixmap>& list, int index) {
  // The range test comes before the cast, so -1 gives an empty icon and not a huge unsigned index.
  return index >= 0 && index < static_cast<int>(list.size()) ? QIcon(list[static_cast<std::size_t>(index)]) : QIcon();
}

QImage TOutputImageResources::ArrowImage() {
  QImage arrow(32, 32, QImage::Format_ARGB32_Premultiplied);
  arrow.fill(Qt::transparent);
  QPainter p(&arrow);
  p.setRenderHint(QPainter::Antialiasing, false);
  QPolygon shape;
  // Hot spot at the top-left pixel.
  shape << QPoint(0, 0) << QPoint(0, 16) << QPoint(4, 12) << QPoint(7, 18) << QPoint(9, 17) << QPoint(6, 11)
        << QPoint(11, 11);
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(Qt::black);
  p.drawPolygon(shape);
  return arrow;
}

// With two 20 x 20 images the result is 40 x 40 and the icon's corner is at (10, 20), just below
// the arrow, whose shape ends near row 18. A lower null image would let the icon overwrite the
// arrow's tail.
QImage TOutputImageResources::ComposeCursorImage(const QImage& nullIcon, const QImage& icon) {
  const int w = icon.width() + nullIcon.width(), h = icon.height() + nullIcon.height();
  QImage result(w, h, QImage::Format_ARGB32);
  result.fill(Qt::transparent);
  QPainter p(&result);
  // Source mode replaces pixels, alpha included, instead of blending, so where the icon is
  // transparent the result is too, even over the arrow.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  const QImage arrow = ArrowImage();
  p.drawImage(0, 0, arrow, 0, 0, std::min(w, arrow.width()), std::min(h, arrow.height()));
  // An icon without alpha keeps its colours and is opaque.
  p.drawImage(nullIcon.width() / 2, nullIcon.height(),
              icon.hasAlphaChannel() ? icon : icon.convertToFormat(QImage::Format_ARGB32));
  return result;
}

int TOutputImageResources::BuildManipulatorCursors(const std::vector<QImage>& icons) {
  // Holds the last number given out, not a quantity: it starts at 400 and stays there when the
  // list is empty. Clearing the map makes pointers from earlier Cursor calls invalid.
  FCursorCount = kFirstManipulatorCursor;
  FCursors.clear();
  if (icons.empty()) return FCursorCount;
  for (std::size_t k = 1; k < icons.size(); ++k) {
    if (icons[k].isNull()) continue;  // no picture, no cursor, no number
    const QImage picture = ComposeCursorImage(icons[0], icons[k]);
    // Counted up only for icons that exist, so later numbers close up: if icon 2 is null, icon 3
    // becomes 402. Number 400 + k therefore matches icon k only while no earlier icon is null.
    ++FCursorCount;
    FCursors.emplace(FCursorCount, QCursor(QPixmap::fromImage(picture), 0, 0));
  }
  return FCursorCount;
}

// The pointer leads into the map and holds until the next BuildManipulatorCursors.
const QCursor* TOutputImageResources::Cursor(int number) const {
  const auto it = FCursors.find(number);
  return it == FCursors.end() ? nullptr : &it->second;
}

void ApplyScreenCursor(QWidget& widget, int number) {
  // Number 0 is settled without touching the instance, so it does not cause the pictures to be
  // drawn.
  const QCursor* cursor = number == 0 ? nullptr : TOutputImageResources::Instance().Cursor(number);
  if (cursor)
    widget.setCursor(*cursor);
  else
    widget.setCursor(Qt::ArrowCursor);
}

}  // namespace vrk::views
