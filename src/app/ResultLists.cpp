/*
 * Helpers for the result lists: appending fields' texts as lines, and writing a whole list to a
 * text file the user picks.
 */
#include "app/ResultLists.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "frame/File.h"
#include "frame/FileDialog.h"
#include "frame/Files.h"

void AddFieldsToList(QPlainTextEdit* List, std::initializer_list<const QLineEdit*> Fields) {
  for (const QLineEdit* Field : Fields) List->appendPlainText(Field->text());
}

void SaveListAs(QPlainTextEdit* List, QFileDialog& Dialog) {
  // The proposed name is the list's object name in the user's folder; a list named MemoI gives
  // "MemoI.txt".
  std::string Name = ShortDir(UserAppDir + List->objectName().toStdString() + ".txt");
  if (!ExecuteFileDialog(Dialog, Name)) return;
  TFile File;
  // If the file cannot be opened, the save ends without a message.
  if (!File.Open(ExpandDir(Name), fmRewrite, FileFlagSequentialScan)) return;
  // Every line of the list, an empty list giving an empty file.
  if (!List->document()->isEmpty())
    for (QTextBlock Line = List->document()->begin(); Line.isValid(); Line = Line.next())
      File.Writeln(Line.text().toStdU16String());
  File.Truncate();
  File.Close(true, false);
}
