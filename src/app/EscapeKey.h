#pragma once
// The Escape key for running instruments, which process no window messages between their looks:
// on X11 the key's state is asked of the X server; everywhere, an application event filter also
// latches every Escape press that the window does see. The program prefers X11 (XWayland in a
// Wayland session), so a loop can be stopped on every desktop it starts on.

#include <functional>

class QApplication;

// Watches the application's key events for Escape.
void InstallEscapeWatch(QApplication& App);
// The key is down now, or was pressed since the last question (which clears the latch).
bool EscapePressed();
// Marks a press, as the event filter does.
void LatchEscape();
void ClearEscape();
// Replaces the question to the platform (the X server); returns the previous one. Tests press
// Escape in the middle of a run this way.
std::function<bool()> SetEscapeQuery(std::function<bool()> Query);
