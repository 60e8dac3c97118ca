/*
 * Pairs each message kind that has a sound with its sound event, and runs a modal dialog to switch
 * message sounds on or off and hear an event. The checkbox writes MessageSoundsOn as soon as it is
 * toggled, and the dialog has no cancel. The list shows the events SoundEvents returns, and Listen
 * plays the selected row's event.
 */
#include "frame/SoundsDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "services/MessageSounds.h"

std::vector<TSoundEvent> SoundEvents() {
  // Captions appear in this order; each event name comes from MessageSoundEvent for that level.
  static const std::pair<const char*, TMessageLevel> Kinds[] = {
      {"Question", mlConfirmation}, {"Information message", mlInformation}, {"Warning message", mlWarning},
      {"Error message", mlError},   {"Fatal error", mlFatalError}};
  std::vector<TSoundEvent> Sounds;
  for (const auto& [Caption, Level] : Kinds) Sounds.push_back({Caption, MessageSoundEvent(Level)});
  return Sounds;
}

void OpenSoundsDialog(QWidget* Owner) {
  QDialog Dialog(Owner);
  Dialog.setObjectName("fSounds");
  Dialog.setWindowTitle("Sounds");
  auto* On = new QCheckBox("&Play the desktop's event sound with each message", &Dialog);
  On->setObjectName("CheckBoxMessageSounds");
  On->setChecked(MessageSoundsOn);
  // Takes effect at once; closing the dialog does not undo it.
  QObject::connect(On, &QCheckBox::toggled, [](bool Checked) { MessageSoundsOn = Checked; });
  auto* Theme = new QLabel("The sounds come from the sound theme chosen on the desktop.", &Dialog);
  auto* List = new QTreeWidget(&Dialog);
  List->setObjectName("ListSounds");
  List->setRootIsDecorated(false);
  List->setHeaderLabels({"Message", "Sound event"});
  for (const TSoundEvent& Sound : SoundEvents())
    List->addTopLevelItem(new QTreeWidgetItem({QString::fromStdString(Sound.Caption), QString::fromStdString(Sound.Event)}));
  // The first row is selected, so Listen plays something straight away.
  List->setCurrentItem(List->topLevelItem(0));
  for (int Column = 0; Column < 2; ++Column) List->resizeColumnToContents(Column);
  // After the columns are sized to their contents, the header's total length plus 8 pixels keeps
  // both columns in view.
  List->setMinimumWidth(List->header()->length() + 8);
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Close, &Dialog);
  QPushButton* Play = Buttons->addButton("&Listen", QDialogButtonBox::ActionRole);
  Play->setObjectName("ButtonListen");
  // Plays the name shown in column 1 of the current row; does nothing when no row is current.
  QObject::connect(Play, &QPushButton::clicked, &Dialog, [List] {
    if (const QTreeWidgetItem* Item = List->currentItem()) PlaySoundEvent(Item->text(1).toStdString());
  });
  // The Close button has the reject role, so it emits rejected, which ends exec.
  QObject::connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
  auto* Layout = new QVBoxLayout(&Dialog);
  Layout->addWidget(On);
  Layout->addWidget(Theme);
  Layout->addWidget(List);
  Layout->addWidget(Buttons);
  // The dialog lives on the stack, and its child widgets are deleted with it when this returns.
  Dialog.exec();
}
