#pragma once
// A tool bar that mirrors the menu: a 22 x 22 picture button on Panel for every item that has a
// picture and acts when chosen, the groups of each submenu divided by a thin line. The "Help"
// menu, "Exit", the "View..." items and the program's settings items stay in the menu only.

class QWidget;

void MirrorMenuToPanel(QWidget* Menu, QWidget* Panel);
