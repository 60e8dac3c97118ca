#include "app/ProbeFiles.h"

#include <QFileDialog>
#include <QMenu>

#include "frame/ErrorBox.h"
#include "frame/FileDialog.h"
#include "frame/Files.h"
#include "instruments/Probe.h"
#include "instruments/ProbeFile.h"

namespace {
const std::string ProbeFilter =
    AnyFilesFilter({"dat", "txt", "vcd"}, {"Probe recording", "Text, one line per record", "Value Change Dump"});

// A refused number in the file ends the command; its text goes to the error box.
std::function<void()> Guarded(std::function<void()> Command) {
  return [Command] {
    try {
      Command();
    } catch (const std::exception& Error) {
      ShowErrorBox(QString::fromStdString(Error.what()));
    }
  };
}
}  // namespace

TProbeFiles::TProbeFiles(QWidget* Parent, std::function<void()> Redraw)
    : QObject(Parent), ProbeFileName(ShortDir(UserAppDir + "Log.dat")), FParent(Parent), FRedraw(std::move(Redraw)) {
  setObjectName("ProbeFiles");
  File1 = new QMenu(Parent);
  File1->setObjectName("ProbeFile1");
  File1->setFont(Parent->font());  // a pop-up window does not take its parent's font by itself
  QAction* SaveAs1 = File1->addAction("Save As...", this, Guarded([this] { SaveAs1Click(); }));
  SaveAs1->setObjectName("SaveAs1");
  QAction* Open1 = File1->addAction("Open...", this, Guarded([this] { Open1Click(); }));
  Open1->setObjectName("Open1");
}

void TProbeFiles::SaveAs1Click() {
  if (!SaveDialog1) SaveDialog1 = CreateFileDialog(FParent, "ProbeSaveDialog1", true, ProbeFilter);
  if (!ExecuteFileDialog(*SaveDialog1, ProbeFileName)) return;
  SaveProbeFile(ExpandDir(ProbeFileName));
}

void TProbeFiles::Open1Click() {
  if (!OpenDialog1) OpenDialog1 = CreateFileDialog(FParent, "ProbeOpenDialog1", false, ProbeFilter);
  if (!ExecuteFileDialog(*OpenDialog1, ProbeFileName)) return;
  ClearProbeRecords();  // the viewer's Close: no records, no changes counted
  FRedraw();
  try {
    LoadProbeFile(ExpandDir(ProbeFileName));
  } catch (...) {
    FRedraw();
    throw;
  }
  FRedraw();
}
