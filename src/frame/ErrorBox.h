#pragma once
// The standard error box: a message shown without stopping the program. Tests install a handler
// to see the texts instead of windows.

#include <QString>
#include <functional>

using TErrorBoxHandler = std::function<void(const QString& Text)>;

void ShowErrorBox(const QString& Text);
// Returns the previous handler; an empty handler restores the window.
TErrorBoxHandler SetErrorBoxHandler(TErrorBoxHandler Handler);
