#include "app/Application.h"

#include <QApplication>
#include <QStyleFactory>

#include "app/ErrorBox.h"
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
  App.setStyle(QStyleFactory::create("Fusion"));
  SetPortErrorHandler([](const std::string& Text) { ShowErrorBox(QString::fromStdString(Text)); });
}

QFont WindowFont() {
  // A sans font near 8 points, in pixels so that the fixed layouts hold at any screen resolution.
  QFont Font("Liberation Sans");
  Font.setStyleHint(QFont::SansSerif);
  Font.setPixelSize(11);
  return Font;
}
