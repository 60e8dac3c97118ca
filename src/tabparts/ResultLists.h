#pragma once
// The lists of results on the measuring tabs: "Add" copies fields into a list, "Save As..."
// writes a list as a text file, one result per line.

#include <initializer_list>

class QFileDialog;
class QLineEdit;
class QPlainTextEdit;
class QString;

// A list holds lines each ended by a line break, as a list of lines does: an empty list has no
// line, and an empty line added to it is one. A last line typed without a break counts too.
void AddLineToList(QPlainTextEdit* List, const QString& Line);
// Appends the text of every field as a line of its own, also an empty one.
void AddFieldsToList(QPlainTextEdit* List, std::initializer_list<const QLineEdit*> Fields);
// Proposes the list's name with ".txt" in the user's folder; writes the lines when confirmed.
void SaveListAs(QPlainTextEdit* List, QFileDialog& Dialog);
