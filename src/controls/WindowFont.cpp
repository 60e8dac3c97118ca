#include "controls/WindowFont.h"

QFont WindowFont() {
  QFont Font("Liberation Sans");
  Font.setStyleHint(QFont::SansSerif);
  Font.setPixelSize(11);
  return Font;
}
