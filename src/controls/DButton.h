#pragma once
// A self-drawn push button that can stay down. With AutoChange a click flips Down before OnClick
// runs, so the button works as a switch; the program sets Down with SetDown. Calling Click from
// the program acts exactly like a mouse click.

#include <QWidget>

enum class THighlight { hlNone, hlRect, hlBar, hlRectMov, hlBarHorz, hlBarVert, hlUnderlight };

class TDButton : public QWidget {
  Q_OBJECT
public:
  explicit TDButton(QWidget* Parent = nullptr);

  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool AutoChange() const { return FAutoChange; }
  void SetAutoChange(bool Value) { FAutoChange = Value; }
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& Text);
  THighlight Highlight() const { return FHighlight; }
  void SetHighlight(THighlight Value);
  void SetColor(const QColor& Color);

  // Ignored while disabled; flips Down when AutoChange is set, then emits Clicked.
  void Click();

  bool IsHot() const { return FHot; }
  bool IsPressedNow() const { return FPressedNow; }
  // Width and height both at most 22 pixels: such a button keeps square corners.
  bool IsSmall() const;

signals:
  void Clicked();
  // A character typed while the button has the focus (OnKeyPress).
  void KeyPress(const QString& Text);

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  void SetPressedNow(bool Value);

  bool FDown = false;
  bool FAutoChange = false;
  QString FCaption;
  THighlight FHighlight = THighlight::hlUnderlight;
  QColor FColor;
  bool FHot = false;
  bool FPressedNow = false;
  bool FMouseHeld = false;
  bool FSpaceHeld = false;
};
