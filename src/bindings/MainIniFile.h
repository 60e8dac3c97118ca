#pragma once
// The program's options file at run time: MainIni on its file, saved every SaveInterval
// milliseconds by a timer, checked for changes by other programs whenever the program becomes
// the active application, with the reload question in the message dialog.

#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "options/DIniFile.h"
#include "options/WatchList.h"

// The reload question with Yes, Yes to All, No and No to All; closed without an answer (or by its
// countdown) it is unanswered.
TReloadAnswer AskReloadInMessageDialog(const std::string& Text);
// The reload question in the message dialog and errors of a reload in the standard error box.
void InstallReloadQuestion();

// Drives a file's periodic save and checks the watched files on every activation of the
// application.
class TOptionsFileEvents : public QObject {
public:
  explicit TOptionsFileEvents(TDFile& File);
  QTimer Timer;

private:
  void TimerTick();
  TDFile& FFile;
};

// MainIni from creation to release; releasing it writes the file when its content changed.
class TMainIniFile {
public:
  explicit TMainIniFile(const std::string& FileName);
  ~TMainIniFile();
  TMainIniFile(const TMainIniFile&) = delete;
  TMainIniFile& operator=(const TMainIniFile&) = delete;
  TDIniFile Ini;
  TOptionsFileEvents Events;
};

// Start-up: MainIni on MainIniFileName. The caller frees it after the main window.
std::unique_ptr<TMainIniFile> InitMainIni();
