#pragma once
// The parameters every start of the program understands: "Help", "Minimized" and "Exit".

// Registers them in this order.
void RegisterCommonParams();

// Ends the program as "Exit" does: at once when the message loop runs, else it is never entered.
void RequestProgramExit();
// An "Exit" has been read and the program has not yet ended.
bool ProgramExitRequested();

class QWidget;
// Shows the main window and runs the message loop until the program ends; its exit code. After
// an "Exit" on the program's own command line it returns at once, the window never shown.
int RunMessageLoop(QWidget& MainWindow);
