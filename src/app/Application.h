#pragma once
// What the program sets up on the application object before the main window is created.

class QApplication;

// What runs before the program entry: the counter and its rate, the regional settings of the
// formatters, and the function catalogue of number entry.
void InitStartTime();
// Title and style.
void InitApplicationLook(QApplication& App);
// Reports go to the message dialog, the port's errors among them.
void InstallReportRoutes();
