#include "app/EscapeKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QtGui/qguiapplication_platform.h>

#include "frame/Hook.h"

namespace {
bool Latched = false;
THook<bool()> Query;

class TEscapeFilter : public QObject {
protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) Latched = true;
    return false;
  }
};

bool EscapeDownOnDisplay(Display* Connection);

// The state of Escape as the X server knows it: it tells while our window has the keyboard.
bool EscapeDownOnX11() {
  if (!qGuiApp || QGuiApplication::platformName() != "xcb") return false;
  auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return X11 && X11->display() && EscapeDownOnDisplay(X11->display());
}
}  // namespace

void InstallEscapeWatch(QApplication& App) { App.installEventFilter(new TEscapeFilter); }

bool EscapePressed() {
  const bool Pressed = Latched || (Query ? Query.Call() : EscapeDownOnX11());
  Latched = false;
  return Pressed;
}

void LatchEscape() { Latched = true; }
void ClearEscape() { Latched = false; }

std::function<bool()> SetEscapeQuery(std::function<bool()> NewQuery) { return Query.Set(std::move(NewQuery)); }

// Xlib last: its macros (KeyPress, None, ...) clash with Qt's names above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {
bool EscapeDownOnDisplay(Display* Connection) {
  static const KeyCode Escape = XKeysymToKeycode(Connection, XK_Escape);
  if (Escape == 0) return false;
  char Keys[32];
  XQueryKeymap(Connection, Keys);
  return (Keys[Escape / 8] >> (Escape % 8)) & 1;
}
}  // namespace
