#pragma once
// What the program sets up on the application object before the main window is created.

class QApplication;
class QLocale;

// What runs before the program entry: the counter and its rate, the regional settings of the
// formatters, and the function catalogue of number entry.
void InitStartTime();
// The locale's date and time forms, for reading dates and times as the user writes them.
void LoadDisplayForms(const QLocale& Locale);
// Title and style.
void InitApplicationLook(QApplication& App);
// Reports go to the message dialog, the port's errors among them.
void InstallReportRoutes();
