/*
 * Paints a two-pixel etched rule: a dark line above a light one, across the full width.
 */
#include "controls/DBevel.h"

#include <QPainter>

void TDBevel::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.setPen(palette().color(QPalette::Dark));
  Painter.drawLine(0, 0, width() - 1, 0);
  Painter.setPen(palette().color(QPalette::Light));
  Painter.drawLine(0, 1, width() - 1, 1);
}
