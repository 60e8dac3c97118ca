#pragma once
// The Escape key for running instruments, which process no window messages between their looks.
// A look asks whether the key is down now or was pressed since the last look. On X11 the server
// latches the presses for us (XInput2 raw key events on a connection of our own); without it
// (a Wayland session without XWayland, no DISPLAY) a look lets the window handle its pending
// events, and a press that reaches the window is latched. The program prefers X11 (XWayland in a
// Wayland session).

// What the desktop tells of the Escape key. Tests put a keyboard on the virtual clock in its place.
class TEscapeKeyboard {
public:
  virtual ~TEscapeKeyboard() = default;
  // A run begins, and presses from before it are forgotten; runs may nest.
  virtual void BeginRun() = 0;
  virtual void EndRun() = 0;
  // Pressed since the last question, or since the run began.
  virtual bool PressedSinceLastLook() = 0;
  virtual bool DownNow() = 0;
};

// The keyboard of the desktop, or the one a test has put in its place.
TEscapeKeyboard& EscapeKeyboard();
// Puts a keyboard in place of the desktop's (nullptr: the desktop's again); returns the previous
// one set. The caller keeps ownership.
TEscapeKeyboard* SetEscapeKeyboard(TEscapeKeyboard* Keyboard);

// The key is down, or was pressed since the last look.
bool EscapePressed();

// Watches Escape for the lifetime of one run.
class TEscapeWatch {
public:
  TEscapeWatch() : FKeyboard(EscapeKeyboard()) { FKeyboard.BeginRun(); }
  ~TEscapeWatch() { FKeyboard.EndRun(); }
  TEscapeWatch(const TEscapeWatch&) = delete;
  TEscapeWatch& operator=(const TEscapeWatch&) = delete;

private:
  TEscapeKeyboard& FKeyboard;
};
