#include "frame/SoundsDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "frame/ExecuteFile.h"
#include "frame/Files.h"

std::vector<TSoundEvent> SoundEvents() {
  static const char* const Events[][2] = {
      {"Question", "Confirmation"}, {"Information message", "Information"}, {"Warning message", "Warning"},
      {"Error message", "Error"},   {"Fatal error", "FatalError"},          {"Program start", "Start"},
      {"Program end", "Finish"}};
  std::vector<TSoundEvent> Sounds;
  for (const auto& Event : Events) {
    const std::string Name = SoundsDir + Event[1] + ".wav";
    Sounds.push_back({Event[0], Name, FileExists(Name)});
  }
  return Sounds;
}

void OpenSoundsDialog(QWidget* Owner) {
  QDialog Dialog(Owner);
  Dialog.setObjectName("fSounds");
  Dialog.setWindowTitle("Sounds");
  auto* Folder = new QLabel("The sound files of these events belong in the folder " + QString::fromStdString(SoundsDir) +
                                ".\nSounds are optional: an event whose file is missing stays silent.",
                            &Dialog);
  auto* List = new QTreeWidget(&Dialog);
  List->setObjectName("ListSounds");
  List->setRootIsDecorated(false);
  List->setHeaderLabels({"Event", "File", "State"});
  for (const TSoundEvent& Sound : SoundEvents())
    List->addTopLevelItem(new QTreeWidgetItem({QString::fromStdString(Sound.Caption),
                                               QString::fromStdString(ExtractFileName(Sound.FileName)),
                                               Sound.Present ? "present" : "missing"}));
  for (int Column = 0; Column < 3; ++Column) List->resizeColumnToContents(Column);
  List->setMinimumWidth(List->header()->length() + 8);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Close, &Dialog);
  QPushButton* Open = Buttons->addButton("Open Folder", QDialogButtonBox::ActionRole);
  Open->setObjectName("ButtonOpenFolder");
  Open->setEnabled(DirectoryExists(SoundsDir));
  QObject::connect(Open, &QPushButton::clicked, &Dialog, [] { ExecuteFile(SoundsDir); });
  QObject::connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
  auto* Layout = new QVBoxLayout(&Dialog);
  Layout->addWidget(Folder);
  Layout->addWidget(List);
  Layout->addWidget(Buttons);
  Dialog.exec();
}
