/*
 * Draws a label into the back buffer of TDWinControl. Fill paints the background first, then
 * nested bevel rings from the outside in (sunken border, outer bevel, border gap, inner bevel),
 * then a vertical gradient face, and last the caption, rotated or shadowed if asked. Every setter
 * goes through Change, so only a real change of value asks for a redraw. The caption's mnemonic is
 * grabbed as a shortcut while a focus control is set, and event passes that key on to the control.
 */
#include "controls/DLabel.h"

#include <QKeySequence>
#include <QLinearGradient>
#include <QPainter>
#include <QShortcutEvent>

namespace {
// One bevel ring of Width pixels; returns the rectangle inside it.
QRect DrawBevel(QPainter& Painter, QRect Area, TBevelCut Cut, int Width, const QPalette& Palette) {
  if (Cut == TBevelCut::bvNone) return Area;
  const QColor Light = Palette.color(QPalette::Light);
  const QColor Dark = Palette.color(QPalette::Dark);
  // A raised ring is light on top and left and dark on bottom and right; a lowered ring swaps
  // them.
  const QColor& TopLeft = Cut == TBevelCut::bvRaised ? Light : Dark;
  const QColor& BottomRight = Cut == TBevelCut::bvRaised ? Dark : Light;
  // Each pass draws one ring and shrinks the area by a pixel on every side. The test stops early
  // on tiny areas: Width 3 on an area 4 pixels wide draws two rings (4 becomes 2, then 0) and
  // skips the third.
  for (int i = 0; i < Width && Area.width() > 1 && Area.height() > 1; ++i) {
    Painter.setPen(TopLeft);
    Painter.drawLine(Area.topLeft(), Area.topRight());
    Painter.drawLine(Area.topLeft(), Area.bottomLeft());
    Painter.setPen(BottomRight);
    Painter.drawLine(Area.bottomLeft(), Area.bottomRight());
    Painter.drawLine(Area.topRight(), Area.bottomRight());
    Area.adjust(1, 1, -1, -1);
  }
  return Area;
}
}  // namespace

TDLabel::TDLabel(QWidget* Parent) : TDWinControl(Parent) {
  resize(64, 64);
  FColor = palette().color(QPalette::Button);
}

template <typename T>
void TDLabel::Change(T& Field, const T& Value) {
  if (Field == Value) return;
  Field = Value;
  Invalidate();
}

void TDLabel::SetCaption(const QString& Text) {
  if (Text == FCaption) return;
  FCaption = Text;
  UpdateShortcut();
  Invalidate();
}

// Only the horizontal bits are kept; the vertical placement comes from the layout in Fill.
void TDLabel::SetAlignment(Qt::Alignment Horizontal) { Change(FAlignment, Horizontal & Qt::AlignHorizontal_Mask); }
void TDLabel::SetLayout(TTextLayout Layout) { Change(FLayout, Layout); }
void TDLabel::SetBevelOuter(TBevelCut Cut) { Change(FBevelOuter, Cut); }
void TDLabel::SetBevelInner(TBevelCut Cut) { Change(FBevelInner, Cut); }
void TDLabel::SetBevelWidth(int Width) { Change(FBevelWidth, Width); }
void TDLabel::SetBorderWidth(int Width) { Change(FBorderWidth, Width); }
void TDLabel::SetBorderSunken(bool On) { Change(FBorderSunken, On); }
void TDLabel::SetColor(const QColor& Color) { Change(FColor, Color); }
void TDLabel::SetFontShadow(int Offset) { Change(FFontShadow, Offset); }
void TDLabel::SetFontAngle(int Degrees) { Change(FFontAngle, Degrees); }
void TDLabel::SetWordWrap(bool On) { Change(FWordWrap, On); }

void TDLabel::SetTransparent(bool On) {
  // The attribute is set before Change, so the redraw already lets the widget beneath show
  // through.
  setAttribute(Qt::WA_OpaquePaintEvent, !On);
  Change(FTransparent, On);
}

void TDLabel::SetFocusControl(QWidget* Control) {
  FFocusControl = Control;
  // A shortcut is grabbed only while there is a control to focus, so it is recomputed here as
  // well.
  UpdateShortcut();
}

void TDLabel::UpdateShortcut() {
  // The old sequence is released first so a new caption never leaves two grabbed; id 0 means none.
  if (FShortcutId) releaseShortcut(FShortcutId);
  FShortcutId = 0;
  const QKeySequence Mnemonic = QKeySequence::mnemonic(FCaption);
  // A caption "&Gain" gives Alt+G; a caption without "&" gives an empty sequence and nothing is
  // grabbed.
  if (FFocusControl && !Mnemonic.isEmpty()) FShortcutId = grabShortcut(Mnemonic);
}

bool TDLabel::event(QEvent* Event) {
  // Only this label's own shortcut is consumed, even when the focus control is gone or disabled.
  if (Event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(Event)->shortcutId() == FShortcutId) {
    if (FFocusControl && FFocusControl->isEnabled()) FFocusControl->setFocus(Qt::ShortcutFocusReason);
    return true;
  }
  return TDWinControl::event(Event);
}

QColor TDLabel::ControlColor() const { return FTransparent ? QColor(Qt::transparent) : FColor; }

void TDLabel::Fill() {
  TDWinControl::Fill();
  QImage& Picture = Bitmap();
  // The whole buffer is cleared on every fill, so no part of a longer earlier caption remains.
  Picture.fill(FTransparent || !FColor.isValid() ? QColor(Qt::transparent) : FColor);
  QPainter Painter(&Picture);
  Painter.setFont(font());
  // QRect's right and bottom are inclusive, so the adjustment keeps the outer ring inside the
  // widget.
  QRect Area = rect().adjusted(0, 0, -1, -1);

  if (FBorderSunken) {
    Area = DrawBevel(Painter, Area, TBevelCut::bvLowered, 1, palette());
    Area = DrawBevel(Painter, Area, TBevelCut::bvLowered, 1, palette());
  }
  Area = DrawBevel(Painter, Area, FBevelOuter, FBevelWidth, palette());
  // The border width is a plain gap between the two bevels, left in the background colour.
  Area.adjust(FBorderWidth, FBorderWidth, -FBorderWidth, -FBorderWidth);
  Area = DrawBevel(Painter, Area, FBevelInner, FBevelWidth, palette());
  // The face covers only the area inside the bevels: 106 makes the top 6% lighter, 104 darkens the
  // bottom.
  if (!FTransparent && FColor.isValid()) {
    QLinearGradient Face(Area.topLeft(), Area.bottomLeft());
    Face.setColorAt(0, FColor.lighter(106));
    Face.setColorAt(1, FColor.darker(104));
    Painter.fillRect(Area, Face);
  }
  if (FCaption.isEmpty()) return;

  int Flags = static_cast<int>(FAlignment) | Qt::TextShowMnemonic;
  Flags |= FLayout == TTextLayout::tlTop ? Qt::AlignTop : FLayout == TTextLayout::tlBottom ? Qt::AlignBottom : Qt::AlignVCenter;
  if (FWordWrap) Flags |= Qt::TextWordWrap;
  QRect TextArea = Area.adjusted(CaptionInset, 0, -CaptionInset, 0);
  // Rotation is about the text area's centre, so the caption turns in place.
  if (FFontAngle != 0) {
    Painter.translate(TextArea.center());
    Painter.rotate(-FFontAngle);
    Painter.translate(-TextArea.center());
  }
  // The shadow goes down and right in the light colour, drawn first so the caption lies on top.
  if (FFontShadow > 0) {
    Painter.setPen(palette().color(QPalette::Light));
    Painter.drawText(TextArea.translated(FFontShadow, FFontShadow), Flags, FCaption);
  }
  Painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  Painter.drawText(TextArea, Flags, FCaption);
}
