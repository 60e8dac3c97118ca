#pragma once
// Helpers that put a control of a window's layout table at its place, with its object name,
// caption and items, so the window code reads like the table.

#include <QRect>
#include <QStringList>

class QComboBox;
class QLabel;
class QWidget;
class TDBevel;
class TDButton;
class TDDropDownList;
class TDEdit;
class TDLabel;
class TDMemo;

TDLabel* AddCaptionLabel(QWidget* Parent, const char* Name, QRect Place, const QString& Caption, bool Shadow = false);
// Sunken, right-aligned and shadowed: shows what the program writes into it.
TDLabel* AddValueLabel(QWidget* Parent, const char* Name, QRect Place);
TDButton* AddButton(QWidget* Parent, const char* Name, QRect Place, const QString& Caption, bool AutoChange = false);
QComboBox* AddComboBox(QWidget* Parent, const char* Name, QRect Place, const QString& Text, const QStringList& Items);
TDDropDownList* AddDropDownList(QWidget* Parent, const char* Name, QRect Place);
TDEdit* AddEdit(QWidget* Parent, const char* Name, QRect Place);
TDEdit* AddReadOnlyEdit(QWidget* Parent, const char* Name, QRect Place);
TDMemo* AddMemo(QWidget* Parent, const char* Name, QRect Place);
TDBevel* AddDivider(QWidget* Parent, const char* Name, QRect Place);
QLabel* AddPicture(QWidget* Parent, const char* Name, QRect Place);
