/*
 * Paints one small picture per calculation state with QPainter and hands them out as pixmaps or
 * icons. The first valid request draws the whole set into a static array, and later requests share
 * those pixmaps. The icon lookup goes through the pixmap lookup, so both treat an index outside
 * the range alike.
 */
#include "app/gui/phase_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace vrk::app {
namespace {

QPixmap Draw(int status) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Leaves a margin of 1.5 on each side of the 16-pixel square, so the disc's centre is (8, 8),
  // which the clock hands start from.
  const QRectF disc(1.5, 1.5, 13, 13);
  const QPen white(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  switch (status) {
    case 0:  // not calculated: an empty ring
      painter.setPen(QPen(QColor(150, 150, 150), 1.5));
      // A pen straddles its outline: inset by 1 the ring starts at 2.5, and half the 1.5 pen
      // reaches out to 1.75, still inside the pixmap.
      painter.drawEllipse(disc.adjusted(1, 1, -1, -1));
      break;
    case 1: {  // marked for calculation: an arrow to the right
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(30, 110, 210));
      painter.drawEllipse(disc);
      painter.setBrush(Qt::white);
      painter.drawPolygon(QPolygonF({QPointF(6, 4.5), QPointF(11.5, 8), QPointF(6, 11.5)}));
      break;
    }
    case 2:  // failed: a cross
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(210, 40, 40));
      painter.drawEllipse(disc);
      painter.setPen(white);
      painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
      painter.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
      break;
    case 3: {  // calculated: a tick
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(40, 160, 60));
      painter.drawEllipse(disc);
      painter.setPen(white);
      QPainterPath tick;
      tick.moveTo(4.5, 8.5);
      tick.lineTo(7, 11);
      tick.lineTo(11.5, 5.5);
      // drawPath also fills an open path with the current brush, so the disc's brush is taken away
      // to leave only the stroke.
      painter.setBrush(Qt::NoBrush);
      painter.drawPath(tick);
      break;
    }
    case 4:  // calculated with warnings: an exclamation mark
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(230, 150, 20));
      painter.drawEllipse(disc);
      painter.setPen(white);
      painter.drawLine(QPointF(8, 4.5), QPointF(8, 8.5));
      // The round cap of the 2-wide pen turns this point into a dot.
      painter.drawPoint(QPointF(8, 11.5));
      break;
    default:  // calculating: clock hands
      painter.setPen(QPen(QColor(30, 110, 210), 1.5));
      painter.setBrush(Qt::white);
      painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
      painter.drawLine(QPointF(8, 8), QPointF(8, 4.5));
      painter.drawLine(QPointF(8, 8), QPointF(11, 9.5));
      break;
  }
  return pixmap;
}

const std::array<QPixmap, kPhaseCalculationImageCount>& Images() {
  // Built on the first call rather than at program start, because a QPixmap needs the GUI
  // application to exist.
  static const std::array<QPixmap, kPhaseCalculationImageCount> images = {Draw(0), Draw(1), Draw(2),
                                                                          Draw(3), Draw(4), Draw(5)};
  return images;
}

}  // namespace

QPixmap PhaseCalculationPixmap(int calcStatus) {
  // With six images, -1 and 6 both give a null pixmap, while 5 is the last index that reaches the
  // array.
  if (calcStatus < 0 || calcStatus >= kPhaseCalculationImageCount) return {};
  return Images()[static_cast<std::size_t>(calcStatus)];
}

QIcon PhaseCalculationIcon(int calcStatus) {
  const QPixmap pixmap = PhaseCalculationPixmap(calcStatus);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

}  // namespace vrk::app
