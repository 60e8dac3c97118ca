/*
 * Shows a frameless, always-on-top start picture, either "Logo.*" from GraphDir or a generated
 * one, and then fades it out. A 20 ms timer drives each splash: after DisplayTime it starts a fade
 * that lowers the opacity linearly over FadeTime, then closes the window. A click, a mouse move of
 * MoveDistance, or a close request from the window system starts the fade early. ShownSplash
 * tracks one splash at a time and clears itself when the widget deletes itself on close. Show and
 * Hide also push and pop one wait cursor. Every time is read from a replaceable clock.
 */
#include "frame/Splash.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include "services/Files.h"
#include "services/ProjectInfo.h"

namespace {
// The timer starts on the first call; only differences between readings are used.
qint64 SystemMilliseconds() {
  static QElapsedTimer Timer;
  if (!Timer.isValid()) Timer.start();
  return Timer.elapsed();
}

TSplashClock SplashClock = SystemMilliseconds;
// Becomes null when the splash deletes itself after closing (WA_DeleteOnClose), so it never points
// to a deleted widget.
QPointer<TfSplash> ShownSplash;
// Ensures only one override cursor is pushed and popped, because Qt stacks override cursors.
bool WaitCursorSet = false;

QImage GeneratedPicture() {
  QImage Picture(512, 384, QImage::Format_RGB32);
  QPainter Painter(&Picture);
  QLinearGradient Background(0, 0, 0, Picture.height());
  Background.setColorAt(0, QColor(16, 40, 72));
  Background.setColorAt(1, QColor(4, 10, 20));
  Painter.fillRect(Picture.rect(), Background);
  // A square wave across the picture, as on a probe's timing diagram.
  Painter.setPen(QPen(QColor(80, 220, 120), 3));
  QPolygon Wave;
  // Nine steps with x = 32, 88, …, 480. Each adds a 56-pixel level segment at y 300 or 260,
  // alternating, and the polyline joins them with vertical edges. The last segment ends at 536,
  // past the edge, and is clipped.
  for (int x = 32, Level = 0; x <= 480; x += 56, Level ^= 1) Wave << QPoint(x, 300 - 40 * Level) << QPoint(x + 56, 300 - 40 * Level);
  Painter.drawPolyline(Wave);
  Painter.setPen(Qt::white);
  QFont Font = Painter.font();
  Font.setPixelSize(64);
  Font.setBold(true);
  Painter.setFont(Font);
  Painter.drawText(QRect(0, 70, 512, 90), Qt::AlignCenter, QString::fromStdString(ProjectInfo(piProductName)));
  Font.setPixelSize(18);
  Font.setBold(false);
  Painter.setFont(Font);
  Painter.drawText(QRect(0, 160, 512, 30), Qt::AlignCenter, QString::fromStdString(ProjectInfo(piFileDescription)));
  Painter.drawText(QRect(0, 190, 512, 30), Qt::AlignCenter,
                   "Version " + QString::fromStdString(ProjectInfo(piProductVersion)));
  Painter.setPen(QColor(40, 90, 150));
  Painter.drawRect(Picture.rect().adjusted(0, 0, -1, -1));
  return Picture;
}
}  // namespace

TSplashClock SetSplashClock(TSplashClock Clock) {
  std::swap(Clock, SplashClock);
  return Clock;
}

TfSplash::TfSplash(const QImage& Picture) : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
                                            FPicture(Picture), FShownAt(SplashClock()) {
  setObjectName("fSplash");
  setAttribute(Qt::WA_DeleteOnClose);
  // Tracking lets moves without a pressed button reach mouseMoveEvent.
  setMouseTracking(true);
  setFixedSize(FPicture.size());
  setWindowOpacity(StartOpacity / 255.0);
  if (const QScreen* Screen = QGuiApplication::primaryScreen())
    move(Screen->availableGeometry().center() - rect().center());
  FTimer.setInterval(20);
  connect(&FTimer, &QTimer::timeout, this, &TfSplash::Tick);
  FTimer.start();
}

qint64 TfSplash::VisibleFor() const { return SplashClock() - FShownAt; }

void TfSplash::StartFade() {
  // A negative FFadeStart means not fading, so repeated triggers keep the first start time.
  if (!Fading()) FFadeStart = SplashClock();
}

void TfSplash::Tick() {
  // Once finished, later ticks do nothing.
  if (FFinished) return;
  if (!Fading()) {
    if (VisibleFor() >= DisplayTime) StartFade();
    return;
  }
  const qint64 Faded = SplashClock() - FFadeStart;
  if (Faded >= FadeTime) {
    FFinished = true;
    FTimer.stop();
    // FFinished is already set, so closeEvent accepts the close instead of restarting the fade.
    close();
    return;
  }
  // Linear fade from 240/255. Example: at 750 of 1500 ms the opacity is 240 × 750 / 1500 = 120,
  // which gives 120/255 ≈ 0.47.
  setWindowOpacity(double(StartOpacity) * double(FadeTime - Faded) / double(FadeTime) / 255.0);
}

void TfSplash::paintEvent(QPaintEvent*) { QPainter(this).drawImage(0, 0, FPicture); }

void TfSplash::mousePressEvent(QMouseEvent*) { StartFade(); }

void TfSplash::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint Position = Event->globalPosition().toPoint();
  // The first move seen fixes the origin; each axis is measured from it, so slow drifting also
  // adds up to MoveDistance.
  if (!FFirstMouse) FFirstMouse = Position;
  const QPoint Moved = Position - *FFirstMouse;
  if (std::abs(Moved.x()) >= MoveDistance || std::abs(Moved.y()) >= MoveDistance) StartFade();
}

void TfSplash::closeEvent(QCloseEvent* Event) {
  // Asked to close by the user or the window system: fade out first. The program's own closing
  // (also the application's quitting, which closes every window and stops when one refuses)
  // closes it at once.
  if (!FFinished && Event->spontaneous()) {
    Event->ignore();
    StartFade();
  }
}

QImage SplashPicture() {
  // A file that exists but cannot be decoded falls through to the next extension. The format is
  // read from the content, so a wrong extension still loads.
  for (const char* Extension : {"tiff", "tif", "tga", "ppm", "png", "gif", "jfif", "jpeg", "jpg", "bmp"}) {
    const QString Name = QString::fromStdString(GraphDir + "Logo.") + Extension;
    if (!QFileInfo::exists(Name)) continue;
    QImageReader Reader(Name);
    Reader.setDecideFormatFromContent(true);
    const QImage Picture = Reader.read();
    if (!Picture.isNull()) return Picture;
  }
  return GeneratedPicture();
}

void ShowSplashScreen(bool WaitCursor) {
  // A second call while a splash is shown does nothing, including to the cursor.
  if (ShownSplash) return;
  if (WaitCursor && !WaitCursorSet) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WaitCursorSet = true;
  }
  ShownSplash = new TfSplash(SplashPicture());
  ShownSplash->show();
  // Paints synchronously; processEvents without user input then lets the window appear.
  ShownSplash->repaint();  // before the message loop runs
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HideSplashScreen(bool Immediately) {
  // The cursor also comes back when the splash went away by itself already.
  if (WaitCursorSet) {
    QApplication::restoreOverrideCursor();
    WaitCursorSet = false;
  }
  TfSplash* Splash = ShownSplash;
  // A splash that is hidden or already gone needs nothing more.
  if (!Splash || !Splash->isVisible()) return;
  if (Immediately) {
    Splash->hide();
    // Hidden now, deleted from the event loop. Clearing ShownSplash at once makes SplashScreen
    // return null and allows a new splash.
    Splash->deleteLater();
    ShownSplash = nullptr;
  } else if (Splash->VisibleFor() >= TfSplash::DisplayTime) {
    Splash->StartFade();
  }
}

TfSplash* SplashScreen() { return ShownSplash; }
