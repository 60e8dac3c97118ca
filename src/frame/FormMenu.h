#pragma once
// The common menu of a form, once the form exists: its first menu bar (else its first pop-up
// menu) gets the common items, menu pictures and the program's drawing of menu items; a form with
// a panel "PanelTool" also gets the menu as picture buttons there.

class QWidget;

void SetupFormMenu(QWidget* Form);
