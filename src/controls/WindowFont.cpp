/*
 * Builds the window font; the sans style hint picks a similar face when Liberation Sans is
 * missing.
 */
#include "controls/WindowFont.h"

QFont WindowFont() {
  QFont Font("Liberation Sans");
  Font.setStyleHint(QFont::SansSerif);
  Font.setPixelSize(10);
  return Font;
}
