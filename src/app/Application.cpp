#include "app/Application.h"

#include <QApplication>

#include "controls/DStyle.h"
#include "frame/Msg.h"
#include "frame/MsgDlg.h"
#include "numeric/Functions.h"
#include "numeric/OutputFormat.h"
#include "port/Clock.h"
#include "port/PortErrors.h"

void InitStartTime() {
  InitPerformanceCounter();
  LoadRegionalSettings();
  RegisterStandardFunctions();
}

void InitApplicationLook(QApplication& App) {
  App.setApplicationName("Lintavo");
  App.setApplicationDisplayName("Lintavo");
  // The windows are laid out in fixed pixels: one style everywhere.
  App.setStyle(new TDStyle);
}

void InstallReportRoutes() {
  InstallMessageDialog();
  SetPortErrorHandler([](const std::string& Text) { ReportError(Text); });
}
