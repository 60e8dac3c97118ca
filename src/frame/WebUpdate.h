#pragma once
// The check for a newer version: a small text file on the maker's web site holds the current
// version number; when it is newer than ours the user may open the release archive in the web
// browser, which downloads it. Nothing downloaded here is ever run.

#include <functional>
#include <stdexcept>
#include <string>

class QAction;
class QThread;

// A download that failed; what() is the reason (no connection, HTTP status, time limit, ...).
class EDownloadError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Fetches Url into FileName, following redirects (never from HTTPS to plain HTTP). A file of that
// name is deleted first; when that fails nothing is downloaded. Raises EDownloadError on any
// failure, also when the whole transfer takes longer than the time limit or grows beyond
// MaxBytes. Runs a local event loop on the calling thread until done.
void DownloadFile(const std::string& Url, const std::string& FileName, int64_t MaxBytes = 16 << 20);
// The limit of one whole download in milliseconds; returns the previous one (tests shorten it).
int SetDownloadTimeLimit(int Milliseconds);

// The version text of WebFolder + "version.txt", trimmed of blanks and line breaks; "?" after a
// warning when it cannot be had.
std::string GetWebVersion(const std::string& WebFolder);
// +1 when WebVersion is newer, -1 when OwnVersion is newer, 0 when they are equal. A version text
// is major.minor.release.build, the build ending at a "+"; missing parts and the parts from the
// first one that is not a number on are 0.
int CompareVersions(const std::string& WebVersion, const std::string& OwnVersion);

// The product's web folder (a setting of the build, ending with "/"); empty when the build has
// none.
std::string UpdateWebFolder();
// The whole check against WebFolder: a warning when the version cannot be had or ours is newer,
// the offer to open the release archive when the web's is newer, and (Interactive only) the
// information that ours is the latest. Without a web folder, Interactive says so; a silent check
// only logs it. The dialogs are always shown on the user-interface thread; called on another
// thread, the check waits for their answers.
void CheckForUpdate(bool Interactive, const std::string& WebFolder = UpdateWebFolder());

// "Check For Update..." of the menu: the interactive check on a worker thread, so the window stays
// responsive. MenuItem (may be null) is disabled until the check ends; Finished (may be empty)
// runs on the user-interface thread after it. The caller records "LastUpdate" before calling.
QThread* CheckForUpdateInBackground(QAction* MenuItem, std::function<void()> Finished = {},
                                    const std::string& WebFolder = UpdateWebFolder());
// At the program's end: waits for a running menu check (at most its download's time limit),
// showing none of its further messages.
void EndUpdateCheck();
