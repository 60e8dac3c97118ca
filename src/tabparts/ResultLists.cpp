/*
 * Appends lines to plain text lists and writes a list out as a text file, treating the text as
 * lines that each end with a break.
 */
#include "tabparts/ResultLists.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "services/File.h"
#include "frame/FileDialog.h"
#include "services/Files.h"

void AddLineToList(QPlainTextEdit* List, const QString& Line) {
  const QTextDocument* Text = List->document();
  // characterCount includes the closing paragraph separator, so index count-2 is the last
  // character; a separator there means the text already ends with a break and no extra one is
  // needed.
  const bool Ended = Text->isEmpty() || Text->characterAt(Text->characterCount() - 2) == QChar::ParagraphSeparator;
  List->moveCursor(QTextCursor::End);
  List->insertPlainText((Ended ? "" : "\n") + Line + "\n");
}

void AddFieldsToList(QPlainTextEdit* List, std::initializer_list<const QLineEdit*> Fields) {
  for (const QLineEdit* Field : Fields) AddLineToList(List, Field->text());
}

void SaveListAs(QPlainTextEdit* List, QFileDialog& Dialog) {
  // The proposed name is the list's object name in UserAppDir, shortened for the dialog; a
  // cancelled dialog or a file that cannot be opened writes nothing.
  std::string Name = ShortDir(UserAppDir + List->objectName().toStdString() + ".txt");
  if (!ExecuteFileDialog(Dialog, Name)) return;
  TFile File;
  if (!File.Open(ExpandDir(Name), fmRewrite, FileFlagSequentialScan)) return;
  // Every line of the list; the empty block after the last line break is no line.
  for (QTextBlock Line = List->document()->begin(); Line.isValid(); Line = Line.next())
    if (Line.next().isValid() || !Line.text().isEmpty()) File.Writeln(Line.text().toStdU16String());
  File.Truncate();
  File.Close(true, false);
}
