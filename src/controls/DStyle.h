#pragma once
// The program's widget style: Fusion, with a narrower combo-box arrow so that the fields of the
// fixed layouts show their whole text.

#include <QProxyStyle>

class TDStyle : public QProxyStyle {
public:
  TDStyle();
  static constexpr int ComboArrowWidth = 14;
  QRect subControlRect(ComplexControl Control, const QStyleOptionComplex* Option, SubControl Sub,
                       const QWidget* Widget) const override;
};
