#pragma once
// The start picture: "Logo.*" from the pictures folder (else a generated one), shown while the
// program starts and faded out afterwards.

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class TfSplash : public QWidget {
  Q_OBJECT
public:
  explicit TfSplash(const QImage& Picture);

  // Starts the fade-out unless it runs already.
  void StartFade();
  bool Fading() const { return FFadeStart >= 0; }
  // The milliseconds since the picture was shown.
  qint64 VisibleFor() const;
  // What the timer does: starts the fade-out after the display time and steps it.
  void Tick();

  static constexpr qint64 DisplayTime = 2000;  // ms before the fade-out starts by itself
  static constexpr qint64 FadeTime = 1500;
  static constexpr int StartOpacity = 240;  // of 255
  static constexpr int MoveDistance = 16;   // pixels of mouse movement that end the display

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  QImage FPicture;
  QTimer FTimer;
  qint64 FShownAt;
  qint64 FFadeStart = -1;
  bool FFinished = false;
  std::optional<QPoint> FFirstMouse;
};

// The picture: the first of GraphDir + "Logo." + tiff, tif, tga, ppm, png, gif, jfif, jpeg, jpg,
// bmp that can be read; else a generated picture of 512 x 384 pixels.
QImage SplashPicture();
// Shows the splash and paints it at once; WaitCursor shows the busy cursor until it is hidden.
void ShowSplashScreen(bool WaitCursor);
// Resets the cursor; then, with a splash shown, closes it at once (Immediately) or starts its
// fade-out when it has been shown for the display time (otherwise it fades out by itself then).
void HideSplashScreen(bool Immediately);
// The splash while it is shown, else null.
TfSplash* SplashScreen();

// The clock of the splash in milliseconds; tests put their own. Returns the previous one.
using TSplashClock = std::function<qint64()>;
TSplashClock SetSplashClock(TSplashClock Clock);
