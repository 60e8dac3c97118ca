/*
 * paintEvent runs Fill only when FNeedFill is set by Invalidate, a resize or a focus change;
 * otherwise painting just copies the back buffer. The buffer is sized in device pixels and tagged
 * with the ratio, so it matches high-density screens.
 */
#include "controls/DWinControl.h"

#include <QPainter>

TDWinControl::TDWinControl(QWidget* Parent) : QWidget(Parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the back buffer covers everything: no erasing
}

void TDWinControl::Invalidate() {
  FNeedFill = true;
  update();
}

QColor TDWinControl::ControlColor() const { return palette().color(QPalette::Button); }

QImage& TDWinControl::SizedBitmap() {
  ResizeBitmap();
  return FBitmap;
}

void TDWinControl::Fill() {
  ResizeBitmap();
  FNeedFill = false;
}

void TDWinControl::ResizeBitmap() {
  const qreal Ratio = devicePixelRatioF();
  const QSize Pixels = size() * Ratio;
  // A 100x50 control at ratio 2 gets a 200x100 buffer; a change of ratio alone also rebuilds it.
  if (FBitmap.size() != Pixels || FBitmap.devicePixelRatio() != Ratio) {
    FBitmap = QImage(Pixels, QImage::Format_ARGB32_Premultiplied);
    FBitmap.setDevicePixelRatio(Ratio);
    FBitmap.fill(ControlColor());
  }
}

void TDWinControl::paintEvent(QPaintEvent*) {
  if (FNeedFill) Fill();
  QPainter Painter(this);
  if (FBitmap.isNull())
    Painter.fillRect(rect(), palette().color(QPalette::Mid));  // nothing drawn yet
  else
    Painter.drawImage(0, 0, FBitmap);
}

void TDWinControl::resizeEvent(QResizeEvent* Event) {
  // A resize only marks the buffer; the rebuild waits for the next paint.
  FNeedFill = true;
  QWidget::resizeEvent(Event);
}

void TDWinControl::focusInEvent(QFocusEvent* Event) {
  FFocused = true;
  // Focus changes redraw so a control can show whether it has focus.
  Invalidate();
  QWidget::focusInEvent(Event);
}

void TDWinControl::focusOutEvent(QFocusEvent* Event) {
  FFocused = false;
  Invalidate();
  QWidget::focusOutEvent(Event);
}
