#include "tabparts/EscapeKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QtGui/qguiapplication_platform.h>
#include <memory>
#include <utility>

#include "tabparts/XInputEscape.h"

namespace {
// Without X11 nothing tells of a key that the window has not handled: a look lets the window
// handle its pending events (so it also repaints and reacts, as with "Apply to Screen" down), and
// a press of Escape that reaches it is latched.
class TWindowEventKeyboard final : public QObject, public TEscapeKeyboard {
public:
  TWindowEventKeyboard() { QCoreApplication::instance()->installEventFilter(this); }
  void BeginRun() override { FLatched = false; }
  void EndRun() override {}
  bool PressedSinceLastLook() override {
    QCoreApplication::processEvents();
    return std::exchange(FLatched, false);
  }
  bool DownNow() override { return false; }

protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) FLatched = true;
    return false;
  }

private:
  bool FLatched = false;
};

std::unique_ptr<TEscapeKeyboard> OpenDesktopKeyboard() {
  if (QGuiApplication::platformName() == "xcb")
    if (auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); X11 && X11->display())
      if (auto Keyboard = OpenXInputKeyboard(DisplayNameOf(X11->display()))) return Keyboard;
  return std::make_unique<TWindowEventKeyboard>();
}

TEscapeKeyboard* Replacement = nullptr;
}  // namespace

TEscapeKeyboard& EscapeKeyboard() {
  if (Replacement) return *Replacement;
  static const std::unique_ptr<TEscapeKeyboard> Desktop = OpenDesktopKeyboard();
  return *Desktop;
}

TEscapeKeyboard* SetEscapeKeyboard(TEscapeKeyboard* Keyboard) { return std::exchange(Replacement, Keyboard); }

bool EscapePressed() {
  TEscapeKeyboard& Keyboard = EscapeKeyboard();
  const bool Down = Keyboard.DownNow();  // first: the answer brings the presses made before it
  return Keyboard.PressedSinceLastLook() || Down;
}
