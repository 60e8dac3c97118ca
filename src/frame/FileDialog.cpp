#include "frame/FileDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>

#include "services/Files.h"

namespace {
TFileDialogRunner DialogRunner;

// The extension of a filter's first pattern when that names one ("dat" of "Any (*.dat *.txt)"),
// else none ("All Files (*.*)").
QString FilterSuffix(const QString& NameFilter) {
  const qsizetype Open = NameFilter.lastIndexOf('(');
  const QString First = NameFilter.mid(Open + 1).chopped(NameFilter.endsWith(')') ? 1 : 0).section(' ', 0, 0);
  if (Open < 0 || !First.startsWith("*.")) return {};
  const QString Suffix = First.mid(2);
  for (QChar C : {u'*', u'?', u'.', u'['})
    if (Suffix.contains(C)) return {};
  return Suffix;
}
}  // namespace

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
  // A name typed without extension gets that of the chosen filter, before the dialog asks
  // whether to replace an existing file.
  if (Save)
    QObject::connect(Dialog, &QFileDialog::filterSelected, Dialog,
                     [Dialog](const QString& Chosen) { Dialog->setDefaultSuffix(FilterSuffix(Chosen)); });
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
  if (Dialog.acceptMode() == QFileDialog::AcceptSave) Dialog.setDefaultSuffix(FilterSuffix(Dialog.selectedNameFilter()));
  const bool Confirmed = DialogRunner ? DialogRunner(Dialog) : Dialog.exec() == QDialog::Accepted;
  // A name confirmed while its completion list was open leaves the list on screen otherwise.
  for (QCompleter* Completer : Dialog.findChildren<QCompleter*>())
    if (Completer->popup()) Completer->popup()->hide();
  if (!Confirmed || Dialog.selectedFiles().isEmpty()) return false;
  Name = ShortDir(Dialog.selectedFiles().first().toStdString());
  return true;
}
