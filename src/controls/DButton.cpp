/*
 * Paints and drives a custom push button. The mouse, Space and Return or Enter all end in Click,
 * which toggles FDown when FAutoChange is set and then emits Clicked. FPressedNow is the passing
 * pressed look while a press is held inside the button, FDown the lasting one, and paintEvent
 * shades the face from both. Buttons at most 22 pixels each way get square corners and no mask;
 * larger ones get rounded corners and, at every resize, a mask cut to that outline.
 */
#include "controls/DButton.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int SmallButtonSize = 22;

QPainterPath Outline(const QRectF& Area, bool Small) {
  QPainterPath Path;
  // The corner ellipse of a larger button is half its shorter side.
  const qreal Radius = Small ? 0 : std::min(Area.width(), Area.height()) / 4;
  Path.addRoundedRect(Area, Radius, Radius);
  return Path;
}
}  // namespace

TDButton::TDButton(QWidget* Parent) : QWidget(Parent) {
  FColor = palette().color(QPalette::Button);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  // 75 × 25 exceeds the small limit, so a new button starts rounded and masked.
  resize(75, 25);
}

void TDButton::SetDown(bool Value) {
  // Setting the same value skips the repaint.
  if (Value == FDown) return;
  FDown = Value;
  update();
}

void TDButton::SetCaption(const QString& Text) {
  if (Text == FCaption) return;
  FCaption = Text;
  update();
}

void TDButton::SetHighlight(THighlight Value) {
  FHighlight = Value;
  update();
}

void TDButton::SetColor(const QColor& Color) {
  FColor = Color;
  update();
}

void TDButton::Click() {
  // A disabled button ignores every click, including Return and a released Space.
  if (!isEnabled()) return;
  if (FAutoChange) {
    FDown = !FDown;
    update();
  }
  emit Clicked();
}

void TDButton::SetPressedNow(bool Value) {
  if (Value == FPressedNow) return;
  FPressedNow = Value;
  update();
}

bool TDButton::IsSmall() const { return width() <= SmallButtonSize && height() <= SmallButtonSize; }

void TDButton::resizeEvent(QResizeEvent* Event) {
  if (IsSmall())
    clearMask();
  else
    setMask(QRegion(Outline(QRectF(rect()), false).toFillPolygon().toPolygon()));
  QWidget::resizeEvent(Event);
}

void TDButton::mousePressEvent(QMouseEvent* Event) {
  // Any other mouse button goes on to QWidget.
  if (Event->button() != Qt::LeftButton) return QWidget::mousePressEvent(Event);
  FMouseHeld = true;
  SetPressedNow(true);
}

// Two quick clicks are two clicks: the second press of a double click counts as a press.
void TDButton::mouseDoubleClickEvent(QMouseEvent* Event) { mousePressEvent(Event); }

void TDButton::mouseMoveEvent(QMouseEvent* Event) {
  // Dragging out keeps the hold but drops the pressed look; dragging back brings it back.
  if (FMouseHeld) SetPressedNow(rect().contains(Event->position().toPoint()));
}

void TDButton::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || !FMouseHeld) return QWidget::mouseReleaseEvent(Event);
  FMouseHeld = false;
  // Read before the reset; a release outside the button gives no click.
  const bool Inside = rect().contains(Event->position().toPoint());
  SetPressedNow(false);
  if (Inside) Click();
}

void TDButton::enterEvent(QEnterEvent* Event) {
  FHot = true;
  // Coming back in with the button still held shows the press again.
  FPressedNow = FMouseHeld;
  update();
  QWidget::enterEvent(Event);
}

void TDButton::leaveEvent(QEvent* Event) {
  FHot = false;
  FPressedNow = false;
  update();
  QWidget::leaveEvent(Event);
}

void TDButton::keyPressEvent(QKeyEvent* Event) {
  // Printable text is emitted as KeyPress before the button's own handling, even for Space.
  if (!Event->text().isEmpty() && Event->text()[0].isPrint()) emit KeyPress(Event->text());
  // Auto-repeated Space presses are ignored, so holding Space gives a single click, on release.
  if (Event->key() == Qt::Key_Space && !Event->isAutoRepeat()) {
    FSpaceHeld = true;
    SetPressedNow(true);
  } else if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    Click();
  } else {
    QWidget::keyPressEvent(Event);
  }
}

void TDButton::keyReleaseEvent(QKeyEvent* Event) {
  // FSpaceHeld is required, so a release whose press went to another widget does not click.
  if (Event->key() == Qt::Key_Space && !Event->isAutoRepeat() && FSpaceHeld) {
    FSpaceHeld = false;
    SetPressedNow(false);
    Click();
  } else {
    QWidget::keyReleaseEvent(Event);
  }
}

void TDButton::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::EnabledChange) {
    // Enabling or disabling drops any held press, so no click follows the change.
    FMouseHeld = FSpaceHeld = false;
    FPressedNow = false;
    update();
  }
  QWidget::changeEvent(Event);
}

void TDButton::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);
  const bool Sunken = FDown || FPressedNow;
  const QPalette& Pal = palette();
  // The half-pixel inset puts a one-pixel pen on pixel centres.
  const QRectF Area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QPainterPath Shape = Outline(Area, IsSmall());

  // Down is unmistakable: a darker face tinted with the selection colour, shadow at the top.
  QColor Face = FColor;
  if (FDown) {
    const QColor Tint = Pal.color(QPalette::Highlight);
    // Three parts face to one part highlight: a face of (200,200,200) with a highlight of
    // (0,120,215) gives (150,180,204), then darkened by 15%.
    Face = QColor((Face.red() * 3 + Tint.red()) / 4, (Face.green() * 3 + Tint.green()) / 4,
                  (Face.blue() * 3 + Tint.blue()) / 4).darker(115);
  } else if (FPressedNow) {
    Face = Face.darker(112);
  }
  QLinearGradient Gradient(Area.topLeft(), Area.bottomLeft());
  Gradient.setColorAt(0, Sunken ? Face.darker(115) : Face.lighter(112));
  Gradient.setColorAt(1, Sunken ? Face.lighter(105) : Face.darker(108));
  Painter.fillPath(Shape, Gradient);

  Painter.setPen(QPen(Pal.color(QPalette::Shadow), 1));
  Painter.drawPath(Shape);
  const QRectF Inner = Area.adjusted(1, 1, -1, -1);
  Painter.setPen(QPen(Sunken ? Pal.color(QPalette::Dark) : Pal.color(QPalette::Light), 1));
  Painter.drawPath(Outline(Inner, IsSmall()));

  if (FHot && isEnabled() && FHighlight != THighlight::hlNone) {
    const QColor Hot = Pal.color(QPalette::Highlight);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Hot);
    // The hot bar is 2 pixels high near the bottom edge, inset by the corner radius so it clears
    // the rounded corners.
    const qreal Inset = IsSmall() ? 2 : std::min(Area.width(), Area.height()) / 4;
    Painter.drawRect(QRectF(Area.left() + Inset, Area.bottom() - 3, Area.width() - 2 * Inset, 2));
  }

  QRect TextArea = rect().adjusted(3, 2, -3, -2);
  // Sunken text shifts one pixel right and down.
  if (Sunken) TextArea.translate(1, 1);
  Painter.setPen(Pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  QFont Font = font();
  Font.setBold(FDown);
  Painter.setFont(Font);
  Painter.drawText(TextArea, Qt::AlignCenter | Qt::TextShowMnemonic, FCaption);

  if (hasFocus()) {
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setPen(QPen(Pal.color(QPalette::ButtonText), 1, Qt::DotLine));
    Painter.setBrush(Qt::NoBrush);
    // Larger buttons inset the focus rectangle more, to stay inside the corners: 75 × 25 gives
    // 25/6 + 2 = 6.
    const int Inset = IsSmall() ? 3 : std::min(width(), height()) / 6 + 2;
    Painter.drawRect(rect().adjusted(Inset, 3, -Inset - 1, -4));
  }
}
