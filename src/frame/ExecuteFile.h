#pragma once
// Opening a document, folder or web address with the desktop's program for it, on a worker
// thread; a failure asks "&Retry"/"&Ignore" on the user-interface thread.

#include <functional>
#include <string>

class QThread;

// Returns the worker thread, which deletes itself when it ends.
QThread* ExecuteFile(const std::string& Target, const std::string& Parameters = {});

// What opens a target: xdg-open through Qt by default; tests put their own. True on success.
using TShellOpener = std::function<bool(const std::string& Target, const std::string& Parameters)>;
TShellOpener SetShellOpener(TShellOpener Opener);
