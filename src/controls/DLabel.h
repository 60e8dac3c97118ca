#pragma once
// A self-drawn label for captions and read-only value panels: bevels, a gradient face and an
// optional text shadow. Instrument loops write captions at every refresh, so writing the text it
// already shows costs nothing.

#include <QPointer>

#include "controls/DWinControl.h"

enum class TBevelCut { bvNone, bvLowered, bvRaised };
enum class TTextLayout { tlTop, tlCenter, tlBottom };

class TDLabel : public TDWinControl {
  Q_OBJECT
public:
  // Pixels between the face's edge and the caption on the left and right.
  static constexpr int CaptionInset = 1;

  explicit TDLabel(QWidget* Parent = nullptr);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& Text);

  void SetAlignment(Qt::Alignment Horizontal);
  void SetLayout(TTextLayout Layout);
  void SetBevelOuter(TBevelCut Cut);
  void SetBevelInner(TBevelCut Cut);
  void SetBevelWidth(int Width);
  void SetBorderWidth(int Width);
  void SetBorderSunken(bool On);  // the 3D border outside everything
  void SetColor(const QColor& Color);  // an invalid colour leaves the face unpainted
  void SetFontShadow(int Offset);
  void SetFontAngle(int Degrees);
  void SetTransparent(bool On);
  void SetWordWrap(bool On);
  // Typing the caption's accelerator ("&x") focuses this control while it is enabled.
  void SetFocusControl(QWidget* Control);

  Qt::Alignment Alignment() const { return FAlignment; }
  TBevelCut BevelOuter() const { return FBevelOuter; }
  int FontShadow() const { return FFontShadow; }
  QWidget* FocusControl() const { return FFocusControl; }

protected:
  void Fill() override;
  QColor ControlColor() const override;
  bool event(QEvent* Event) override;

private:
  template <typename T>
  void Change(T& Field, const T& Value);
  void UpdateShortcut();

  QString FCaption;
  Qt::Alignment FAlignment = Qt::AlignLeft;
  TTextLayout FLayout = TTextLayout::tlCenter;
  TBevelCut FBevelOuter = TBevelCut::bvRaised;
  TBevelCut FBevelInner = TBevelCut::bvNone;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  bool FBorderSunken = false;
  QColor FColor;
  int FFontShadow = 0;
  int FFontAngle = 0;
  bool FTransparent = false;
  bool FWordWrap = false;
  QPointer<QWidget> FFocusControl;
  int FShortcutId = 0;
};
