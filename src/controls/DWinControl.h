#pragma once
// Base of the program's self-drawn controls: the picture is built in a back buffer by Fill, only
// when something asked for it (Invalidate or a resize), and painting copies the buffer to the
// screen. So repaints requested by the system cost a copy, not a redraw.

#include <QImage>
#include <QWidget>

class TDWinControl : public QWidget {
  Q_OBJECT
public:
  explicit TDWinControl(QWidget* Parent = nullptr);

  QImage& Bitmap() { return FBitmap; }
  // The back buffer at the control's size, for drawing into it from outside.
  QImage& SizedBitmap();
  // The picture must be rebuilt: Fill runs at the next paint.
  void Invalidate();
  bool IsFocused() const { return FFocused; }
  bool NeedFill() const { return FNeedFill; }

protected:
  // Gives the back buffer the control's size (filled with the control colour when the size
  // changed) and clears the fill request; descendants draw after calling it.
  virtual void Fill();
  virtual QColor ControlColor() const;

  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  // A new size clears the buffer to the control colour; the same size keeps the picture.
  void ResizeBitmap();
  QImage FBitmap;
  bool FNeedFill = true;
  bool FFocused = false;
};
