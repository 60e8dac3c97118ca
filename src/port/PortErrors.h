#pragma once
// Port backends report refusals and lost devices here; the window installs a handler that shows
// them to the user. Without a handler the text goes to standard error.

#include <functional>
#include <string>

using TPortErrorHandler = std::function<void(const std::string& Text)>;

// Returns the previous handler.
TPortErrorHandler SetPortErrorHandler(TPortErrorHandler Handler);
void ReportPortError(const std::string& Text);
