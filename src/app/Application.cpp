/*
 * Sets up the program in three parts: the start-up state (timing, regional settings, the locale's
 * display forms, the function catalogue), the application's name and style, and the routes that
 * reports, sounds and port errors take.
 */
#include "app/Application.h"

#include <QApplication>
#include <QLocale>

#include "controls/DStyle.h"
#include "frame/DesktopSounds.h"
#include "services/MessageSounds.h"
#include "services/Msg.h"
#include "frame/MsgDlg.h"
#include "numeric/Functions.h"
#include "services/InputFormat.h"
#include "numeric/OutputFormat.h"
#include "clock/Clock.h"
#include "port/PortErrors.h"

void InitStartTime() {
  InitPerformanceCounter();
  LoadRegionalSettings();
  LoadDisplayForms(QLocale::system());
  RegisterStandardFunctions();
}

void LoadDisplayForms(const QLocale& Locale) {
  // All four forms are replaced together, taken from the given locale's short date form, short
  // time form and AM and PM texts.
  DisplayForms = {Locale.dateFormat(QLocale::ShortFormat).toStdString(),
                  Locale.timeFormat(QLocale::ShortFormat).toStdString(), Locale.amText().toStdString(),
                  Locale.pmText().toStdString()};
}

void InitApplicationLook(QApplication& App) {
  App.setApplicationName("Lintavo");
  App.setApplicationDisplayName("Lintavo");
  // The windows are laid out in fixed pixels: one style everywhere.
  App.setStyle(new TDStyle);
}

void InstallReportRoutes() {
  InstallMessageDialog();
  SetSoundPlayer(PlayDesktopSound);
  SetPortErrorHandler([](const std::string& Text) { ReportError(Text); });
}
