#pragma once
// What the program sets up on the application object before the main window is created.

class QApplication;

// What runs before the program entry: the counter and its rate, the regional settings of the
// formatters, and the function catalogue of number entry.
void InitStartTime();
// Title, style, the message dialog and the port error reports.
void InitApplicationLook(QApplication& App);
