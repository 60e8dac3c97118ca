#pragma once
// The standard error box: a message shown without stopping the program. Tests install a handler
// to see the texts instead of windows.

#include <QString>
#include <functional>

using TErrorBoxHandler = std::function<void(const QString& Text)>;

void ShowErrorBox(const QString& Text);
// An event handler for a signal: the text of an error that escapes Action (a refused number, a
// refused file) goes to the error box, and the program goes on.
std::function<void()> ErrorsToBox(std::function<void()> Action);
// Returns the previous handler; an empty handler restores the window.
TErrorBoxHandler SetErrorBoxHandler(TErrorBoxHandler Handler);
