/*
 * Leaves every control to Fusion except combo boxes, whose arrow is pinned to the frame's right
 * edge at ComboArrowWidth pixels, with the edit field ending before it.
 */
#include "controls/DStyle.h"

#include <QStyleFactory>
#include <QStyleOptionComplex>

TDStyle::TDStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

QRect TDStyle::subControlRect(ComplexControl Control, const QStyleOptionComplex* Option, SubControl Sub,
                              const QWidget* Widget) const {
  const QRect Base = QProxyStyle::subControlRect(Control, Option, Sub, Widget);
  if (Control != CC_ComboBox) return Base;
  const QRect Frame = Option->rect;
  // A frame whose right is 199 gets the arrow at x 186 to 199 and the field ending at 184.
  if (Sub == SC_ComboBoxArrow) return QRect(Frame.right() - ComboArrowWidth + 1, Base.top(), ComboArrowWidth, Base.height());
  if (Sub == SC_ComboBoxEditField) {
    QRect Field = Base;
    Field.setRight(Frame.right() - ComboArrowWidth - 1);
    return Field;
  }
  return Base;
}
