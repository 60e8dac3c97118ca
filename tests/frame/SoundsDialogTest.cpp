// The "Sounds" dialog and the desktop's event sounds themselves.

#include "frame/SoundsDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "HookScope.h"
#include "services/RecordingLog.h"
#include "frame/DesktopSounds.h"
#include "services/MessageSounds.h"

namespace {
// Acts on the dialog once it is open, then closes it.
void WithOpenDialog(const std::function<void(QDialog&)>& Act) {
  QTimer::singleShot(0, [Act] {
    auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(Dialog, nullptr);
    Act(*Dialog);
    Dialog->reject();
  });
  OpenSoundsDialog(nullptr);
}

TEST(SoundsDialogTest, TheSwitchAndTheListenButtonActAtOnce) {
  std::vector<std::string> Played;
  const THookScope<TSoundPlayer> Player(SetSoundPlayer, [&Played](const std::string& Event) { Played.push_back(Event); });
  WithOpenDialog([](QDialog& Dialog) {
    auto* Switch = Dialog.findChild<QCheckBox*>("CheckBoxMessageSounds");
    ASSERT_NE(Switch, nullptr);
    EXPECT_TRUE(Switch->isChecked());
    Switch->click();
    EXPECT_FALSE(MessageSoundsOn);
    auto* List = Dialog.findChild<QTreeWidget*>("ListSounds");
    ASSERT_EQ(List->topLevelItemCount(), 5);
    List->setCurrentItem(List->topLevelItem(2));
    EXPECT_EQ(List->topLevelItem(2)->text(1), "dialog-warning");
    Dialog.findChild<QPushButton*>("ButtonListen")->click();  // heard also while switched off
  });
  EXPECT_EQ(Played, std::vector<std::string>{"dialog-warning"});
  WithOpenDialog([](QDialog& Dialog) {
    EXPECT_FALSE(Dialog.findChild<QCheckBox*>("CheckBoxMessageSounds")->isChecked());
    Dialog.findChild<QCheckBox*>("CheckBoxMessageSounds")->click();
  });
  EXPECT_TRUE(MessageSoundsOn);
}

TEST(DesktopSoundsTest, PlayingWorksOrStaysSilentWithoutASoundDevice) {
  // The real library, on a machine that may have no sound device or theme: it returns at once.
  TRecordingLog Log;
  QElapsedTimer Took;
  Took.start();
  for (const TSoundEvent& Sound : SoundEvents()) PlayDesktopSound(Sound.Event);
  PlayDesktopSound("no-such-event-anywhere");
  EXPECT_LT(Took.elapsed(), 10000);
  for (const auto& [Line, Level] : Log.Lines) EXPECT_EQ(Level, mlDebug) << Line;
}
}  // namespace
