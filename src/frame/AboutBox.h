#pragma once
// The about box: the program's version, the statistics of all its runs and the system's basics.

#include <string>

class QWidget;

// The text of the box, section by section.
std::string AboutText();
// Shows the box modally, owned by Owner (the main window).
void ShowAboutBox(QWidget* Owner);
