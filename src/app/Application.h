#pragma once
// What the program sets up on the application object before the main window is created.

#include <QFont>

class QApplication;

// Title, style and the port error reports.
void InitApplicationLook(QApplication& App);
// The font of the program's windows.
QFont WindowFont();
