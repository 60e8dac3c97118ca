#pragma once
// Files of the program that other programs may change while it runs. The window layer runs
// CheckWatchedFiles when the program is activated; the question to the user is a seam.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using TFileChangeEvent = std::function<void(const std::string& FileName)>;

struct TWatchedFile {
  int64_t LastWriteTime = 0;  // nanoseconds since the epoch; 0 when the file did not exist
  std::string FileName;
  bool Changed = false;
  TFileChangeEvent OnChangeEx;
};

// raUnanswered: the question was closed without an answer (its countdown ran out).
enum TReloadAnswer { raYes, raYesToAll, raNo, raNoToAll, raUnanswered };

// The file's last-write time, 0 when it does not exist.
int64_t FileWriteTime(const std::string& Name);
void WatchFile(const std::string& Name, TFileChangeEvent OnChangeEx);
// Removes the first entry of that name.
void UnwatchFile(const std::string& Name);
const std::vector<TWatchedFile>& WatchedFiles();
// True when the first entry of that name has a time and the file now has another one: a change
// that the user has not answered the reload question about yet.
bool WatchedFileChanged(const std::string& Name);

// Asks whether a changed file is to be reloaded; Text is the question. A question closed without an
// answer skips the file in this check and leaves its change to be offered again. Without one, no
// file is reloaded. Each Set routine returns the previous handler.
using TReloadQuestion = std::function<TReloadAnswer(const std::string& Text)>;
TReloadQuestion SetReloadQuestion(TReloadQuestion Ask);
// Formats a last-write time for the question; without one, the user's regional date and time form.
using TWriteTimeFormat = std::function<std::string(int64_t WriteTime)>;
TWriteTimeFormat SetWriteTimeFormat(TWriteTimeFormat Format);
// Reports an error that a reload handler raised; without one, the error is dropped.
using TReloadErrorReport = std::function<void(const std::string& Message)>;
TReloadErrorReport SetReloadErrorReport(TReloadErrorReport Report);

// Goes through the list once; an activation during a check makes it run once more afterwards.
void CheckWatchedFiles();
