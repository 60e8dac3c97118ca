#pragma once
// The open and save dialogs of the program: Qt's own (non-native) file dialogs, so that they look
// alike everywhere and tests can drive them, with the program's filter text and stored names.

#include <QStringList>
#include <functional>
#include <string>

class QFileDialog;
class QWidget;

// "Text file (*.txt)|*.txt|All Files (*.*)|*.*" as Qt's name filters.
QStringList NameFilters(const std::string& Filter);
// A save dialog asks before it overwrites a file and gives a name typed without extension that
// of the chosen filter; both want an existing folder.
QFileDialog* CreateFileDialog(QWidget* Parent, const QString& ObjectName, bool Save, const std::string& Filter);

// Opens the dialog on the file of Name (a stored name) in the deepest folder of it that exists;
// when confirmed, Name becomes the stored name of the chosen file. True when confirmed.
bool ExecuteFileDialog(QFileDialog& Dialog, std::string& Name);

// How a dialog is run: modally by default; tests answer it without a window loop of their own.
using TFileDialogRunner = std::function<bool(QFileDialog& Dialog)>;
TFileDialogRunner SetFileDialogRunner(TFileDialogRunner Runner);
