#pragma once
// Escape on an X server without processing window events: the server sends every key press to a
// connection of our own (XInput2 raw key events, which come whichever window has the keyboard),
// and a look reads what has arrived without waiting. "Down now" is the server's key map.

#include <memory>

#include "tabparts/EscapeKey.h"

struct _XDisplay;

// The keyboard of the X server DisplayName; nullptr when it cannot be reached or lacks XInput2.
std::unique_ptr<TEscapeKeyboard> OpenXInputKeyboard(const char* DisplayName);
// The name a connection was opened with, to open another one to the same server.
const char* DisplayNameOf(_XDisplay* Connection);
