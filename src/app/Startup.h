#pragma once
// Start-up and shut-down of the program around its main window: the single-instance guard, the
// main log, the options file with the common settings, the splash picture, the automatic update
// check, the first-run actions and the order in which all of it ends.

#include <memory>
#include <string>
#include <vector>

class QWidget;

// Before the main window exists. False when another instance runs: the command line has been
// handed to it and the program ends at once with exit code 1, nothing created, nothing saved.
// Minimal sets up only the options file and the common settings (no guard, log, splash or
// update check).
bool InitApplication(bool Minimal);
// After the main window exists: the command line, the common menu, the first-run actions, the
// system's state in the global options, the end of the splash.
void AfterCreateMainForm(QWidget& Form);
// After the message loop: saves the common settings, destroys the main window (which saves its
// own options), then the options file (written when changed) and last the main log.
void FinishApplication(std::unique_ptr<QWidget> MainForm);

// The process's arguments, the program's name first: QCoreApplication's, unless tests put others
// (an empty list gives back the process's own).
std::vector<std::string> ProgramArguments();
void SetProgramArguments(std::vector<std::string> Arguments);

// Whether the splash shows at start: the option is on and the command line does not contain
// "-Minimized" (a case-sensitive search of the text, as the autostart entry writes it).
bool SplashAtStart(bool OptionOn, const std::vector<std::string>& Arguments);
// Whether the automatic update check is due: more than PeriodDays days since LastUpdate.
bool UpdateCheckDue(double Now, double LastUpdate, int PeriodDays);
