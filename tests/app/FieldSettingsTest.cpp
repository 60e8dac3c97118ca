// The table of field settings that lintavo-cli shares with the window describes the window's
// fields as they are.

#include <QComboBox>

#include "MainWindowFixture.h"
#include "instruments/FieldSettings.h"
#include "numeric/DParser.h"

namespace {
using FieldSettingsTest = TMainWindowFixture;

TEST_F(FieldSettingsTest, EveryFieldStartsWithTheTablesText) {
  const std::pair<const TFieldSetting*, const char*> Controls[] = {
      {&FieldInterrupt, "ComboBoxInt"}, {&FieldUP, "ComboBoxUP"},     {&FieldUN, "ComboBoxUN"},
      {&FieldCrumb, "ComboBoxCrumb"},   {&FieldF, "ComboBoxF"},       {&FieldGR, "ComboBoxGR"},
      {&FieldGC, "ComboBoxGC"},         {&FieldSPP, "ComboBoxSPP"},   {&FieldGU, "ComboBoxGU"},
      {&FieldRU, "ComboBoxRU"},         {&FieldRC, "ComboBoxRC"},     {&FieldUC, "ComboBoxUC"},
      {&FieldUR, "ComboBoxUR"},         {&FieldUMax, "ComboBoxUMax"}, {&FieldUMin, "ComboBoxUMin"},
      {&FieldURC, "ComboBoxURC"},       {&FieldURB, "ComboBoxURB"},   {&FieldIn8Clock, "ComboBox3"},
      {&FieldOut8Clock, "ComboBoxOClock"}, {&FieldOut8Data, "ComboBoxOData"},
  };
  EXPECT_EQ(std::size(Controls) + 1, FieldSettings().size());  // and CR below
  for (const auto& [Setting, Name] : Controls) {
    auto* Field = Find<QComboBox>(Name);
    ASSERT_NE(Field, nullptr) << Name;
    EXPECT_EQ(Field->currentText().toStdString(), RegionalNumberText(Setting->Initial)) << Name;
    EXPECT_EQ(FindFieldSetting(Setting->Key), Setting);
  }
  // R2 of Get C has no text of its own; the options file gives it the table's.
  EXPECT_EQ(FindFieldSetting("CR")->Initial, std::string("1000000"));
}
}  // namespace
