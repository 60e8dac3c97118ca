#pragma once
// The look of the program's menus below the menu bar: a 16 x 16 picture for each item, looked up
// by the item's name in GraphDir + "Images/", and items drawn by the program (the menu colour,
// as a soft gradient with the texture option, pictures greyed when disabled, radio and check
// marks, a frame round checked items, the shortcut right-aligned, captions with a light shadow).

#include <QProxyStyle>
#include <string>

class QAction;
class QImage;
class QWidget;

// The picture for an item name (ViewLogFile1: ViewLogFile.png, ViewLog.png, View.png, the first
// that exists), as 16 x 16 pixels; a null image when none exists.
QImage MenuPicture(const std::string& ItemName);

// Every item below the top level gets its picture (unless it has one) and the program's drawing.
void SetMenuPictures(QWidget* Menu);

class TMenuItemStyle : public QProxyStyle {
public:
  // Item sizes: 22 + caption + (shortcut + 8) + (8 with a submenu) + a margin wide, 5 + the height of "Wg"
  // high; a separator 5 + 6.
  QSize sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                         const QWidget* Widget) const override;
  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget) const override;
  int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override;
};
