// The pictures of the main window's menus and tool bars and of the plot
// views' menus, drawn by the program: line pictures in the colour of the
// mouse-mode pictures, with the colour bands of the legend where a picture
// stands for a coloured plot. Every index of both lists has a picture of
// its own; the indices the program uses show what they stand for.
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "views/gui/output_image_resources.h"

namespace vrk::views {

namespace {

constexpr int kMenuIconSize = 20;
const QColor kMenuInk(0x20, 0x4A, 0x87);
const QColor kMenuPaper(0xFF, 0xFF, 0xFF);

// The legend's colours from low to high.
QColor BandColour(int band, int bands) {
  const double t = bands > 1 ? static_cast<double>(band) / (bands - 1) : 0;
  return QColor::fromHsvF(0.66 * (1 - t), 0.85, 0.95);
}

void MmArrowHead(QPainter& p, QPointF tip, QPointF from, double size = 4) {
  const QPointF d = tip - from;
  const double len = std::hypot(d.x(), d.y());
  if (len <= 0) return;
  const QPointF u = d / len, n(-u.y(), u.x());
  QPolygonF head;
  head << tip << tip - size * u + 0.75 * size * n << tip - size * u - 0.75 * size * n;
  p.save();
  p.setBrush(p.pen().color());
  p.drawPolygon(head);
  p.restore();
}

void MmArrow(QPainter& p, QPointF from, QPointF to, double size = 4) {
  p.drawLine(from, to);
  MmArrowHead(p, to, from, size);
}

// A small mesh of two rows of triangles: the model.
void MmMesh(QPainter& p, const QRectF& r) {
  p.save();
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
  const double w = r.width() / 3, h = r.height() / 2;
  for (int i = 1; i < 3; ++i) p.drawLine(QPointF(r.left() + i * w, r.top()), QPointF(r.left() + i * w, r.bottom()));
  p.drawLine(QPointF(r.left(), r.top() + h), QPointF(r.right(), r.top() + h));
  for (int i = 0; i < 3; ++i) {
    p.drawLine(QPointF(r.left() + i * w, r.top() + h), QPointF(r.left() + (i + 1) * w, r.top()));
    p.drawLine(QPointF(r.left() + i * w, r.bottom()), QPointF(r.left() + (i + 1) * w, r.top() + h));
  }
  p.restore();
}

// Colour bands from bottom to top in the rectangle.
void MmBands(QPainter& p, const QRectF& r, int bands) {
  p.save();
  p.setPen(Qt::NoPen);
  const double h = r.height() / bands;
  for (int i = 0; i < bands; ++i) {
    p.setBrush(BandColour(i, bands));
    p.drawRect(QRectF(r.left(), r.bottom() - (i + 1) * h, r.width(), h + 0.5));
  }
  p.restore();
}

// Curved level lines across the rectangle; coloured when "coloured".
void MmLevelLines(QPainter& p, const QRectF& r, bool coloured) {
  p.save();
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 4; ++i) {
    QPainterPath path;
    const double y = r.top() + (i + 0.5) * r.height() / 4;
    path.moveTo(r.left(), y + 2);
    path.cubicTo(r.left() + r.width() / 3, y - 3, r.left() + 2 * r.width() / 3, y + 4, r.right(), y - 1);
    p.setPen(QPen(coloured ? BandColour(3 - i, 4) : kMenuInk, 1.4));
    p.drawPath(path);
  }
  p.restore();
}

// A sheet of paper with a folded corner.
void MmPage(QPainter& p, const QRectF& r) {
  p.save();
  p.setBrush(kMenuPaper);
  QPolygonF page;
  page << r.topLeft() << QPointF(r.right() - 4, r.top()) << QPointF(r.right(), r.top() + 4) << r.bottomRight()
       << r.bottomLeft();
  p.drawPolygon(page);
  p.drawLine(QPointF(r.right() - 4, r.top()), QPointF(r.right() - 4, r.top() + 4));
  p.drawLine(QPointF(r.right() - 4, r.top() + 4), QPointF(r.right(), r.top() + 4));
  p.restore();
}

void MmTable(QPainter& p, const QRectF& r) {
  p.save();
  p.setBrush(kMenuPaper);
  p.drawRect(r);
  p.setBrush(QColor(0xC8, 0xD8, 0xF0));
  p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() / 4));
  for (int i = 2; i < 4; ++i)
    p.drawLine(QPointF(r.left(), r.top() + i * r.height() / 4), QPointF(r.right(), r.top() + i * r.height() / 4));
  p.drawLine(QPointF(r.left() + r.width() / 3, r.top()), QPointF(r.left() + r.width() / 3, r.bottom()));
  p.restore();
}

void MmMagnifier(QPainter& p, int mark) {
  p.save();
  p.setBrush(kMenuPaper);
  p.drawEllipse(QRectF(2, 2, 11, 11));
  p.setPen(QPen(kMenuInk, 3));
  p.drawLine(QPointF(12, 12), QPointF(18, 18));
  p.setPen(QPen(kMenuInk, 1.6));
  if (mark != 0) p.drawLine(QPointF(5, 7.5), QPointF(10, 7.5));
  if (mark == 1) p.drawLine(QPointF(7.5, 5), QPointF(7.5, 10));
  if (mark == 2) p.drawRect(QRectF(4.5, 4.5, 6, 6));
  p.restore();
}

// A plot line over an axis pair: curves and charts.
void MmChart(QPainter& p, const QRectF& r) {
  p.save();
  p.setBrush(Qt::NoBrush);
  p.drawLine(r.bottomLeft(), r.topLeft());
  p.drawLine(r.bottomLeft(), r.bottomRight());
  QPainterPath path;
  path.moveTo(r.left() + 1, r.bottom() - 2);
  path.cubicTo(r.left() + r.width() / 3, r.top(), r.left() + 2 * r.width() / 3, r.bottom(), r.right(), r.top() + 2);
  p.setPen(QPen(QColor(0xD0, 0x30, 0x30), 1.6));
  p.drawPath(path);
  p.restore();
}

// A diagram of values along a beam: distributions.
void MmDistribution(QPainter& p, bool filled, bool wire, bool envelope) {
  p.save();
  p.setPen(QPen(kMenuInk, 2));
  p.drawLine(QPointF(3, 17), QPointF(17, 17));
  QPolygonF shape;
  shape << QPointF(3, 17) << QPointF(3, 9) << QPointF(8, 5) << QPointF(13, 8) << QPointF(17, 12) << QPointF(17, 17);
  p.setPen(QPen(kMenuInk, 1));
  if (filled) {
    QLinearGradient gradient(0, 17, 0, 5);
    gradient.setColorAt(0, BandColour(0, 3));
    gradient.setColorAt(0.5, BandColour(1, 3));
    gradient.setColorAt(1, BandColour(2, 3));
    p.setBrush(gradient);
  } else {
    p.setBrush(wire ? Qt::NoBrush : QBrush(QColor(0xA0, 0xC0, 0xE8)));
  }
  p.drawPolygon(shape);
  if (wire)
    for (int x = 6; x <= 15; x += 3) p.drawLine(QPointF(x, 17), QPointF(x, 8));
  if (envelope) {
    p.setPen(QPen(QColor(0xD0, 0x30, 0x30), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    QPolygonF outer;
    outer << QPointF(3, 7) << QPointF(8, 2.5) << QPointF(13, 5.5) << QPointF(17, 9.5);
    p.drawPolyline(outer);
  }
  p.restore();
}

void MmPrincipalCross(QPainter& p, QPointF c, double a, double b, double angle, const QColor& colour) {
  p.save();
  p.setPen(QPen(colour, 1.5));
  const QPointF u(std::cos(angle), std::sin(angle)), n(-std::sin(angle), std::cos(angle));
  p.drawLine(c - a * u, c + a * u);
  p.drawLine(c - b * n, c + b * n);
  p.restore();
}

// A framed figure for pictures the program does not show: distinct per
// index, never blank.
void MmNumbered(QPainter& p, int index) {
  p.save();
  p.setBrush(QColor(0xE8, 0xEE, 0xF8));
  p.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 3, 3);
  QFont font = p.font();
  font.setPixelSize(9);
  p.setFont(font);
  p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QString::number(index));
  p.restore();
}

void DrawMainMenuGlyph(QPainter& p, int index) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kMenuInk, 1.4));
  p.setBrush(Qt::NoBrush);
  switch (index) {
    case 0:
    case 4: {  // the input program: a model with an arrow back
      MmMesh(p, QRectF(2.5, 8.5, 12, 9));
      p.setPen(QPen(index == 0 ? QColor(0, 0x80, 0) : QColor(0x80, 0, 0x80), 1.8));
      MmArrow(p, QPointF(17, 9), QPointF(11, 3));
      break;
    }
    case 5: MmChart(p, QRectF(3, 3, 14, 14)); break;  // curves manager
    case 6: {                                         // open project: a folder
      p.setBrush(QColor(0xF0, 0xD0, 0x70));
      QPolygonF folder;
      folder << QPointF(2, 5) << QPointF(7, 5) << QPointF(9, 7) << QPointF(17, 7) << QPointF(17, 16) << QPointF(2, 16);
      p.drawPolygon(folder);
      p.setBrush(QColor(0xF8, 0xE0, 0x90));
      QPolygonF flap;
      flap << QPointF(4, 9) << QPointF(19, 9) << QPointF(17, 16) << QPointF(2, 16);
      p.drawPolygon(flap);
      break;
    }
    case 7: {  // save chart: a disk with a curve
      p.setBrush(QColor(0xA0, 0xB8, 0xE0));
      p.drawRect(QRectF(2.5, 2.5, 15, 15));
      p.setBrush(kMenuPaper);
      p.drawRect(QRectF(5.5, 2.5, 9, 6));
      MmChart(p, QRectF(5, 10, 10, 6));
      break;
    }
    case 8: {  // copy: two pages
      MmPage(p, QRectF(2.5, 2.5, 10, 12));
      MmPage(p, QRectF(7.5, 5.5, 10, 12));
      break;
    }
    case 9: {  // print: a printer
      MmPage(p, QRectF(5.5, 1.5, 9, 7));
      p.setBrush(QColor(0xC0, 0xC8, 0xD8));
      p.drawRoundedRect(QRectF(1.5, 8.5, 17, 7), 1.5, 1.5);
      MmPage(p, QRectF(5.5, 12.5, 9, 6));
      break;
    }
    case 10: {  // store the view: a disk with a model
      p.setBrush(QColor(0xA0, 0xB8, 0xE0));
      p.drawRect(QRectF(2.5, 2.5, 15, 15));
      p.setBrush(kMenuPaper);
      p.drawRect(QRectF(5.5, 2.5, 9, 6));
      MmMesh(p, QRectF(5.5, 10.5, 9, 6));
      break;
    }
    case 11: MmMagnifier(p, 0); break;
    case 12: {  // reset view: the model framed by four corner arrows
      MmMesh(p, QRectF(6.5, 7, 7, 6));
      for (const QPointF corner : {QPointF(2, 2), QPointF(18, 2), QPointF(2, 18), QPointF(18, 18)}) {
        const QPointF towards = corner + (QPointF(10, 10) - corner) * 0.32;
        MmArrow(p, towards, corner, 3);
      }
      break;
    }
    case 13: {  // scale factor: a small and a large arrow
      MmArrow(p, QPointF(3, 16), QPointF(8, 11), 3);
      p.setPen(QPen(kMenuInk, 2.2));
      MmArrow(p, QPointF(7, 17), QPointF(17, 5), 5);
      break;
    }
    case 14: MmTable(p, QRectF(2.5, 3.5, 15, 13)); break;  // table
    case 15: {                                             // a list of steps
      for (int i = 0; i < 4; ++i) {
        p.drawEllipse(QPointF(4, 4.5 + i * 4), 1.2, 1.2);
        p.drawLine(QPointF(7, 4.5 + i * 4), QPointF(17, 4.5 + i * 4));
      }
      break;
    }
    case 16: {  // a list of phases: blocks in a row
      for (int i = 0; i < 3; ++i) {
        p.setBrush(BandColour(i, 3));
        p.drawRect(QRectF(2.5 + i * 5, 16.5 - (i + 2) * 3, 4, (i + 2) * 3));
      }
      break;
    }
    case 17: {  // arrows
      for (const QPointF start : {QPointF(3, 16), QPointF(8, 16), QPointF(13, 16)})
        MmArrow(p, start, start + QPointF(4, -10 + start.x() / 3), 3.5);
      break;
    }
    case 18: MmLevelLines(p, QRectF(2, 3, 16, 14), true); break;   // coloured contour lines
    case 19: MmLevelLines(p, QRectF(2, 3, 16, 14), false); break;  // contour lines
    case 20: MmBands(p, QRectF(2, 2, 16, 16), 5); break;           // shadings
    case 21: {                                                     // gradient with lines
      QLinearGradient gradient(0, 18, 0, 2);
      gradient.setColorAt(0, BandColour(0, 2));
      gradient.setColorAt(0.5, QColor::fromHsvF(0.33, 0.85, 0.95));
      gradient.setColorAt(1, BandColour(1, 2));
      p.fillRect(QRectF(2, 2, 16, 16), gradient);
      MmLevelLines(p, QRectF(2, 3, 16, 14), false);
      break;
    }
    case 22:
    case 47:
    case 54:
    case 55: {  // principal directions: crosses; coloured, or at the centres
      const bool coloured = index == 54 || index == 55;
      const bool centre = index == 47 || index == 55;
      if (centre) MmMesh(p, QRectF(2.5, 2.5, 15, 15));
      const QPointF centres[] = {QPointF(6, 6), QPointF(14, 6), QPointF(6, 14), QPointF(14, 14)};
      for (int i = 0; i < 4; ++i)
        MmPrincipalCross(p, centres[i], 3.5, 2, 0.4 + 0.3 * i, coloured ? BandColour(i, 4) : kMenuInk);
      break;
    }
    case 24: {  // stress-point colouring: coloured dots
      for (int i = 0; i < 9; ++i) {
        p.setBrush(BandColour(i % 5, 5));
        p.drawEllipse(QPointF(4 + (i % 3) * 6, 4 + (i / 3) * 6), 2.2, 2.2);
      }
      break;
    }
    case 25: {  // plots inside shrunk elements
      MmBands(p, QRectF(4, 4, 12, 12), 4);
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(1.5, 1.5, 17, 17));
      break;
    }
    case 26:
    case 64: {  // principal boxes on a grid
      for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(5.5 + (i % 2) * 9, 5.5 + (i / 2) * 9);
        p.rotate(20 + 15 * i);
        p.setBrush(index == 64 ? BandColour(i, 4) : QBrush(Qt::NoBrush));
        p.drawRect(QRectF(-3, -2, 6, 4));
        p.restore();
      }
      break;
    }
    case 27: {  // glyphs on a grid
      for (int i = 0; i < 9; ++i) {
        p.setBrush(BandColour(i % 3, 3));
        p.drawEllipse(QPointF(4 + (i % 3) * 6, 4 + (i / 3) * 6), 2.5, 1.5);
      }
      break;
    }
    case 30: {  // display units: a ruler with "m"
      p.drawRect(QRectF(2.5, 11.5, 15, 5));
      for (int x = 5; x <= 15; x += 3) p.drawLine(QPointF(x, 11.5), QPointF(x, 14));
      QFont font = p.font();
      font.setPixelSize(10);
      font.setBold(true);
      p.setFont(font);
      p.drawText(QRectF(0, 0, 20, 11), Qt::AlignCenter, "m");
      break;
    }
    case 33: {  // export to file: a page with an arrow out
      MmPage(p, QRectF(2.5, 2.5, 11, 15));
      p.setPen(QPen(QColor(0, 0x80, 0), 1.8));
      MmArrow(p, QPointF(9, 10), QPointF(18, 10), 4);
      break;
    }
    case 34: {  // cross-section curves: a cut line over the model and a curve
      MmMesh(p, QRectF(2.5, 9.5, 15, 8));
      p.setPen(QPen(QColor(0xD0, 0x30, 0x30), 1.6));
      p.drawLine(QPointF(2, 13), QPointF(18, 13));
      MmChart(p, QRectF(3, 1.5, 14, 7));
      break;
    }
    case 38: MmDistribution(p, false, false, true); break;  // distribution envelope
    case 39: MmDistribution(p, true, false, false); break;  // (coloured) distribution
    case 40:
    case 41: {  // deformations: the mesh and its deformed outline
      MmMesh(p, QRectF(2.5, 4.5, 15, 11));
      p.setPen(QPen(QColor(0xD0, 0x30, 0x30), 1.6));
      QPainterPath path;
      path.moveTo(2.5, 6.5);
      path.cubicTo(7, 10.5, 13, 10.5, 17.5, 6.5);
      p.drawPath(path);
      if (index == 41) {
        p.setPen(QPen(kMenuInk, 1, Qt::DotLine));
        p.drawLine(QPointF(1, 18.5), QPointF(19, 18.5));
      }
      break;
    }
    case 43: {  // distribution in a plane
      MmDistribution(p, false, false, false);
      p.setPen(QPen(kMenuInk, 1, Qt::DotLine));
      p.drawRect(QRectF(1.5, 1.5, 17, 17));
      break;
    }
    case 44: {  // plastic points: red squares and white triangles in the mesh
      MmMesh(p, QRectF(2.5, 3.5, 15, 13));
      p.setPen(QPen(Qt::black, 0.8));
      p.setBrush(QColor(0xE0, 0x20, 0x20));
      p.drawRect(QRectF(4, 5, 3.5, 3.5));
      p.drawRect(QRectF(12, 11, 3.5, 3.5));
      p.setBrush(Qt::white);
      QPolygonF triangle;
      triangle << QPointF(10, 4.5) << QPointF(13, 8.5) << QPointF(7, 8.5);
      p.drawPolygon(triangle);
      break;
    }
    case 45: {  // labels: numbers at points
      QFont font = p.font();
      font.setPixelSize(7);
      p.setFont(font);
      p.drawEllipse(QPointF(4, 15), 1.2, 1.2);
      p.drawEllipse(QPointF(12, 8), 1.2, 1.2);
      p.drawText(QPointF(5.5, 14), "1.2");
      p.drawText(QPointF(8, 6.5), "3.4");
      break;
    }
    case 46: {  // settings: a gear
      p.setBrush(QColor(0xC0, 0xC8, 0xD8));
      QPainterPath gear;
      for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8, r = i % 2 == 0 ? 8 : 6;
        const QPointF point(10 + r * std::cos(a), 10 + r * std::sin(a));
        if (i == 0)
          gear.moveTo(point);
        else
          gear.lineTo(point);
      }
      gear.closeSubpath();
      p.drawPath(gear);
      p.setBrush(kMenuPaper);
      p.drawEllipse(QPointF(10, 10), 2.5, 2.5);
      break;
    }
    case 48: {  // iso surfaces: nested closed bands
      for (int i = 0; i < 3; ++i) {
        p.setBrush(BandColour(i, 3));
        const double inset = 2 + i * 3;
        p.drawEllipse(QRectF(inset, inset, 20 - 2 * inset, 20 - 2 * inset));
      }
      break;
    }
    case 49: {  // rotate
      p.drawArc(QRectF(3, 3, 14, 14), 30 * 16, 300 * 16);
      MmArrowHead(p, QPointF(16.5, 6), QPointF(13, 2.5));
      break;
    }
    case 50: {  // pan
      const QPointF c(10, 10);
      for (const QPointF d : {QPointF(0, -8), QPointF(0, 8), QPointF(-8, 0), QPointF(8, 0)}) MmArrow(p, c, c + d, 3.5);
      break;
    }
    case 51: MmMagnifier(p, -1); break;  // zoom out
    case 52: MmMagnifier(p, 1); break;   // zoom in (zoom window)
    case 53: MmMagnifier(p, 2); break;   // reset the zoom
    case 57:
    case 58: {  // duplicate model view: two windows with a model
      p.setBrush(kMenuPaper);
      p.drawRect(QRectF(1.5, 1.5, 12, 10));
      p.drawRect(QRectF(6.5, 7.5, 12, 10));
      if (index == 58) {
        QPolygonF box;
        box << QPointF(9, 15) << QPointF(9, 11) << QPointF(12, 9.5) << QPointF(16, 9.5) << QPointF(16, 13.5)
            << QPointF(13, 15);
        p.drawPolygon(box);
      } else {
        MmMesh(p, QRectF(8.5, 10, 8, 5.5));
      }
      break;
    }
    case 59: MmDistribution(p, false, true, true); break;   // wireframe distribution envelope
    case 60: MmDistribution(p, false, true, false); break;  // wireframe distribution
    case 62:
    case 68: {  // structural forces in volume plates or piles
      MmMesh(p, QRectF(2.5, 2.5, 15, 15));
      p.setBrush(QColor(0x40, 0x40, 0x40));
      if (index == 62)
        p.drawRect(QRectF(9, 2.5, 2, 15));
      else
        p.drawRect(QRectF(8.5, 2.5, 3, 12));
      p.setPen(QPen(QColor(0xD0, 0x30, 0x30), 1.6));
      MmArrow(p, QPointF(13, 6), QPointF(18, 6), 3);
      break;
    }
    case 65: {  // arrows on a grid
      for (int i = 0; i < 4; ++i) {
        const QPointF start(3 + (i % 2) * 9, 9 + (i / 2) * 8);
        MmArrow(p, start, start + QPointF(5, -5), 3);
      }
      break;
    }
    case 66: {  // extreme values: a table with up and down marks
      MmTable(p, QRectF(2.5, 5.5, 11, 12));
      p.setPen(QPen(QColor(0xD0, 0x30, 0x30), 1.6));
      MmArrow(p, QPointF(16.5, 9), QPointF(16.5, 2), 3);
      p.setPen(QPen(QColor(0x20, 0x60, 0xD0), 1.6));
      MmArrow(p, QPointF(16.5, 11), QPointF(16.5, 18), 3);
      break;
    }
    case 67: {  // Arias duration: an accelerogram with a time span
      QPainterPath wave;
      wave.moveTo(1, 10);
      for (int x = 2; x <= 19; ++x) wave.lineTo(x, 10 + ((x % 2) ? -1 : 1) * (x > 5 && x < 14 ? 6 : 2));
      p.drawPath(wave);
      p.setPen(QPen(QColor(0xD0, 0x30, 0x30), 1.2));
      p.drawLine(QPointF(5, 2), QPointF(5, 18));
      p.drawLine(QPointF(14, 2), QPointF(14, 18));
      break;
    }
    default: MmNumbered(p, index); break;
  }
}

// A block in the picture's corner view, and a cut through it: the plane's
// corners given in the picture, or a line.
void MmBlockWithCut(QPainter& p, const QPolygonF& cut) {
  QPolygonF front, top, side;
  front << QPointF(2.5, 8.5) << QPointF(12.5, 8.5) << QPointF(12.5, 17.5) << QPointF(2.5, 17.5);
  top << QPointF(2.5, 8.5) << QPointF(7.5, 3.5) << QPointF(17.5, 3.5) << QPointF(12.5, 8.5);
  side << QPointF(12.5, 8.5) << QPointF(17.5, 3.5) << QPointF(17.5, 12.5) << QPointF(12.5, 17.5);
  p.setBrush(Qt::NoBrush);
  for (const QPolygonF& face : {front, top, side}) p.drawPolygon(face);
  p.setPen(QPen(QColor(0xC0, 0x20, 0x60), 1.4));
  p.setBrush(QColor(0xE0, 0x60, 0x90, 0x90));
  if (cut.size() == 2)
    p.drawLine(cut[0], cut[1]);
  else
    p.drawPolygon(cut);
}

// The plot views' menu pictures: 1 an image report, 2 a table report,
// 24 a 2D model view, 25 a 3D model view, and the cross sections: 12
// vertical, 17 horizontal, 18 free, 29 a 2D line, 30 a 3D line; the rest
// numbered.
void DrawViewMenuGlyph(QPainter& p, int index) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kMenuInk, 1.4));
  p.setBrush(Qt::NoBrush);
  switch (index) {
    case 1: {  // an image report: a framed plot with colour bands
      MmBands(p, QRectF(3, 4, 14, 12), 4);
      p.drawRect(QRectF(2.5, 3.5, 15, 13));
      break;
    }
    case 2: MmTable(p, QRectF(2.5, 3.5, 15, 13)); break;
    case 24: MmMesh(p, QRectF(2.5, 5.5, 15, 10)); break;
    case 12: MmBlockWithCut(p, QPolygonF{{5, 6}, {15, 6}, {15, 15}, {5, 15}}); break;
    case 17: MmBlockWithCut(p, QPolygonF{{2.5, 13}, {7.5, 8}, {17.5, 8}, {12.5, 13}}); break;
    case 18: MmBlockWithCut(p, QPolygonF{{2.5, 9}, {12.5, 9}, {17.5, 12}, {7.5, 12}}); break;
    case 29: {
      MmMesh(p, QRectF(2.5, 5.5, 15, 10));
      p.setPen(QPen(QColor(0xC0, 0x20, 0x60), 2));
      p.drawLine(QPointF(10, 3), QPointF(10, 18));
      break;
    }
    case 30: MmBlockWithCut(p, QPolygonF{{10, 3}, {10, 18}}); break;
    case 25: {
      p.setBrush(QColor(0xC8, 0xD8, 0xF0));
      QPolygonF front, top, side;
      front << QPointF(2.5, 8.5) << QPointF(12.5, 8.5) << QPointF(12.5, 17.5) << QPointF(2.5, 17.5);
      top << QPointF(2.5, 8.5) << QPointF(7.5, 3.5) << QPointF(17.5, 3.5) << QPointF(12.5, 8.5);
      side << QPointF(12.5, 8.5) << QPointF(17.5, 3.5) << QPointF(17.5, 12.5) << QPointF(12.5, 17.5);
      p.drawPolygon(front);
      p.drawPolygon(top);
      p.drawPolygon(side);
      break;
    }
    default: MmNumbered(p, index); break;
  }
}

QImage MenuGlyphImage(void (*draw)(QPainter&, int), int index) {
  QImage image(kMenuIconSize, kMenuIconSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  draw(painter, index);
  return image;
}

}  // namespace

std::vector<QPixmap> DrawMainMenuImages() {
  std::vector<QPixmap> images;
  for (int i = 0; i < kMainMenuImageCount; ++i)
    images.push_back(QPixmap::fromImage(MenuGlyphImage(&DrawMainMenuGlyph, i)));
  return images;
}

std::vector<QPixmap> DrawVisualizationMenuImages() {
  std::vector<QPixmap> images;
  for (int i = 0; i < kVisualizationMenuImageCount; ++i)
    images.push_back(QPixmap::fromImage(MenuGlyphImage(&DrawViewMenuGlyph, i)));
  return images;
}

}  // namespace vrk::views
