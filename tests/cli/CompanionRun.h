#pragma once
// lintavo-cli (or lintavo) run as a real process in a private folder tree: its HOME, its
// configuration folder (where the options file of lintavo lies) and its temporary folder are fresh
// folders that go with the object. No display is passed on.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

struct TCompanionResult {
  int ExitCode = -1;
  std::string Out, Err;
};

class TCompanionRun {
public:
  TCompanionRun() {
    for (const char* Name : {"home", "config", "tmp"}) QDir(Root.path()).mkpath(Name);
    Environment = QProcessEnvironment::systemEnvironment();
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) Environment.remove(Name);
    Environment.insert("HOME", Folder("home"));
    Environment.insert("XDG_CONFIG_HOME", Folder("config"));
    Environment.insert("TMPDIR", Folder("tmp"));
  }
  QString Folder(const char* Name) const { return Root.path() + "/" + Name; }
  std::string OptionsFile() const { return Folder("config").toStdString() + "/Morbek/Lintavo/Lintavo.ini"; }
  // Writes the options file of lintavo.
  void WriteOptions(const std::string& Text) const;
  static QString Program(const char* Name = "lintavo-cli");
  std::unique_ptr<QProcess> Start(const std::vector<std::string>& Arguments, const char* Name = "lintavo-cli") const;
  TCompanionResult Run(const std::vector<std::string>& Arguments, const char* Name = "lintavo-cli") const;
  // Runs lintavo-cli with standard output and standard error on one terminal, as a user at a shell
  // sees it; what the terminal received in Out.
  TCompanionResult RunOnTerminal(const std::vector<std::string>& Arguments) const;

  QTemporaryDir Root;
  QProcessEnvironment Environment;
};

// The rows of a CSV text after its header line, split at the commas (the companion quotes none of
// the numbers it writes); the header in Header.
std::vector<std::vector<std::string>> CsvRows(const std::string& Text, std::vector<std::string>* Header = nullptr);
double Number(const std::string& Text);
