#pragma once
// The system asking the program to end (SIGTERM at log-out or shutdown, SIGINT from Ctrl+C in a
// terminal, SIGHUP when its terminal goes) ends it as "Exit" does, so the settings are stored and
// the log is closed. A second such signal while the first is still pending ends the process at
// once, so a program that cannot get to its end can still be stopped.

// Installs the handlers; needs the application object. Call once.
void EndOnTerminationSignals();

// Such a signal has come and the program is on its way to its end: running instruments stop at
// their next look, as on Escape, so that the end is not held up by a run.
bool ProgramEndRequested();
