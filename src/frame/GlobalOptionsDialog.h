#pragma once
// The "Global Options" dialog: one row per option, a check box, a spin box or a colour button,
// each change acting at once. Other parts of the program add rows of their own options.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "settings/GlobalOptions.h"

class QColor;
class QGridLayout;

// One row of the dialog. Value reads the option, Change sets it and does what the new value
// means; the row's control is named after Name.
struct TOptionRow {
  std::string Name;
  std::string Caption;
  TVisualStyle Style = vsCheck;
  int32_t Minimum = 0;
  int32_t Maximum = 0;
  std::function<int32_t()> Value;
  std::function<void(int32_t)> Change;
};

// Rows that follow the global options; a module adds its row once, at its start.
void AddGlobalOptionsRow(TOptionRow Row);
// Takes a module's row away again (the module ends).
void RemoveGlobalOptionsRow(const std::string& Name);
// The rows the dialog shows: the global option table, then the added rows.
std::vector<TOptionRow> GlobalOptionsRows();

class TfGlobalOptions : public QDialog {
  Q_OBJECT
public:
  explicit TfGlobalOptions(QWidget* Parent = nullptr);

private:
  void AddRow(QGridLayout* Grid, int Row, const TOptionRow& Option);
};

// Opens the dialog modally over the program's main window (the menu item and the first run).
void OpenGlobalOptions();

// Sets a global option and does at once what its new value means.
void ChangeGlobalOption(TGlobalOption Option, int32_t Value);
// What the shortcut, autostart and splash options do belongs to start-up, which installs it:
// the shortcut file or the autostart entry is made (On) or removed, the splash shown or closed.
// False when that could not be done; the option then keeps its value before the change.
using TSystemOptionHandler = std::function<bool(TGlobalOption Option, bool On)>;
TSystemOptionHandler SetSystemOptionHandler(TSystemOptionHandler Handler);  // returns the previous one

// The colour a colour value stands for: 0x00BBGGRR, or the desktop's button face for clBtnFace.
QColor ColorFromValue(int32_t Value);
int32_t ValueFromColor(const QColor& Color);
// Gives every window of the program the background colour of the option.
void ApplyWindowBackgroundColor();
