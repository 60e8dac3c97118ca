#include "frame/FileDialog.h"

#include <QFileDialog>

#include "frame/Files.h"

namespace {
TFileDialogRunner DialogRunner;
}

QStringList NameFilters(const std::string& Filter) {
  const QStringList Parts = QString::fromStdString(Filter).split('|');
  QStringList Filters;
  for (qsizetype i = 0; i + 1 < Parts.size(); i += 2) {
    QString Description = Parts[i];
    // Qt reads the patterns from the parentheses: they are written there in its form.
    if (const qsizetype Open = Description.lastIndexOf(" ("); Open >= 0 && Description.endsWith(')'))
      Description.truncate(Open);
    QString Patterns = Parts[i + 1];
    Filters << Description + " (" + Patterns.replace(';', ' ') + ")";
  }
  return Filters;
}

QFileDialog* CreateFileDialog(QWidget* Parent, const QString& ObjectName, bool Save, const std::string& Filter) {
  auto* Dialog = new QFileDialog(Parent);
  Dialog->setObjectName(ObjectName);
  Dialog->setOption(QFileDialog::DontUseNativeDialog);
  Dialog->setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  Dialog->setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  Dialog->setNameFilters(NameFilters(Filter));
  Dialog->setSizeGripEnabled(true);
  return Dialog;
}

TFileDialogRunner SetFileDialogRunner(TFileDialogRunner Runner) {
  std::swap(Runner, DialogRunner);
  return Runner;
}

bool ExecuteFileDialog(QFileDialog& Dialog, std::string& Name) {
  const std::string Full = ExpandDir(Name);
  Dialog.setDirectory(QString::fromStdString(ExistingDirOfFullName(ExtractFilePath(Full))));
  Dialog.selectFile(QString::fromStdString(ExtractFileName(Full)));
  const bool Confirmed = DialogRunner ? DialogRunner(Dialog) : Dialog.exec() == QDialog::Accepted;
  if (!Confirmed || Dialog.selectedFiles().isEmpty()) return false;
  Name = ShortDir(Dialog.selectedFiles().first().toStdString());
  return true;
}
