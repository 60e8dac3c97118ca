#pragma once
// The two-way operations of the options file for windows, controls and menu items. Loading a
// control's setting fires none of its change signals. The section is the one given, or the
// window's or control's objectName.

#include <QAction>
#include <QString>
#include <cstdint>
#include <string>

#include "options/DIniFile.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTreeView;
class QWidget;
class TDButton;

// The key of a control: its name without the first of the prefixes "DBUTTON", "BUTTON",
// "COMBOBOX", "EDIT", "MEMO" that it starts with (any letter case; ComboBoxRU stores under RU);
// a name without one of them is taken like a menu item's name.
std::string ControlKey(const QString& Name);
// The key of a menu item: its name without trailing digits, and without an underscore before
// them (Zoom1 stores under Zoom, Sound_2 under Sound).
std::string MenuItemKey(const QString& Name);

// "WindowState" (sizeable windows), "Width" and "Height" (sizeable windows), "Left" and "Top";
// a minimized window is stored as normal, and a maximized one keeps its stored normal bounds.
// Without stored coordinates a loaded window is centred over the program's active window, or
// over the work area of its screen.
void RWFormPos(TDIniFile& Ini, QWidget* Form, bool Save);
// RWFormPos and "Visible" (shown by default).
void RWFormPosV(TDIniFile& Ini, QWidget* Form, bool Save);

// Column widths "Width0" ...; with movable columns also "Index0" ..., the column at each place.
void RWListView(TDIniFile& Ini, QTreeView* View, bool Save);
// Each item's selection as "Index0" ...
void RWListBox(TDIniFile& Ini, QListWidget* List, bool Save);

// A checkable menu item's check mark.
void RWBoolM(TDIniFile& Ini, const std::string& Section, QAction* Item, bool Save);
// The variable and the item's check mark together: stored from the item, loaded into both.
void RWBoolM(TDIniFile& Ini, const std::string& Section, QAction* Item, bool& Value, bool Save, bool SubMenu = false);
// A number under the item's key; with SubMenu, loading checks the sub-item of that index.
template <typename TInt>
void RWNumM(TDIniFile& Ini, const std::string& Section, QAction* Item, TInt& Value, bool Save, bool SubMenu = false);
// An enumeration under its type's key; loading checks the sub-item of that index.
void RWEnumM(TDIniFile& Ini, const std::string& Section, QAction* Item, const TEnumInfo& Info, uint8_t& Value, bool Save);
void RWMenuItem(TDIniFile& Ini, const std::string& Section, QAction* Item, bool Save);

// A drop-down list keeps its item index, an editable combo box its text.
void RWComboBox(TDIniFile& Ini, const std::string& Section, QComboBox* Box, bool Save);
void RWEdit(TDIniFile& Ini, const std::string& Section, QLineEdit* Edit, bool Save);
void RWButton(TDIniFile& Ini, const std::string& Section, TDButton* Button, bool Save);
void RWCheckBox(TDIniFile& Ini, const std::string& Section, QCheckBox* Box, bool Save);

// Checks the sub-item of the given index, when there is one.
void CheckSubItem(QAction* Item, int64_t Index);

template <typename TInt>
void RWNumM(TDIniFile& Ini, const std::string& Section, QAction* Item, TInt& Value, bool Save, bool SubMenu) {
  Ini.RWNum(Section, MenuItemKey(Item->objectName()), Value, Save);
  if (!Save && SubMenu) CheckSubItem(Item, int64_t(Value));
}
