// Every number the main window offers in a field, in its list or as its first text, must read
// back as the number it shows in the user's locale: the fields are read with the regional
// separators, so "1 000" would be 1 Hz where the comma groups and "13.5" would be 135 Ohm where
// the point does.

#include <gtest/gtest.h>

#include <QComboBox>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "numeric/DParser.h"
#include "numeric/RegionalScope.h"
#include "MainWindowFixture.h"

namespace {
struct TLocaleOfTest {
  TLocaleScope Locale{::testing::WithParamInterface<const char*>::GetParam()};
};

// The locale is loaded before the window is built.
class NumberItemsTest : public ::testing::WithParamInterface<const char*>, public TLocaleOfTest, public TMainWindowFixture {};

struct TField {
  std::optional<long double> Text;  // none: the field starts empty
  std::vector<long double> Items;
};

// Every editable field of the main window, with the numbers it shows.
const std::map<QString, TField> Fields = {
    {"ComboBoxInt", {{}, {0.1L, 1, 10, 25}}},
    {"ComboBoxUN", {-11.5L, {-11.5L}}},
    {"ComboBoxROut", {10000, {10000}}},
    {"ComboBoxUP", {11.5L, {11.5L}}},
    {"ComboBoxGA", {0x3FB, {0x3F8, 0x2F8, 0x3E8, 0x2E8}}},
    {"ComboBoxSA", {0x3FB, {0x3F8, 0x2F8, 0x3E8, 0x2E8}}},
    {"ComboBoxSD", {0, {0, 1, 2, 4, 8, 16, 32, 64, 128, 255}}},
    {"ComboBoxCrumb", {1, {10, 2, 1, 0.5L, 0.1L}}},
    {"ComboBoxGR", {13.5L, {}}},
    {"ComboBoxGC", {1e-6L, {}}},
    {"ComboBoxSPP", {3, {2, 3, 4, 5, 6, 7, 8}}},
    {"ComboBoxGU", {1, {}}},
    {"ComboBoxF", {10, {1, 10, 100, 1000, 10000, 100000, 1000000}}},
    {"ComboBoxRU", {2, {}}},
    {"ComboBoxRC", {1e-6L, {}}},
    {"ComboBoxUMax", {7.5L, {}}},
    {"ComboBoxUMin", {-7.5L, {}}},
    {"ComboBoxUC", {100e-9L, {}}},
    {"ComboBoxUR", {1e5L, {}}},
    {"ComboBoxURC", {1000, {}}},
    {"ComboBoxURB", {10000, {}}},
    {"ComboBoxCR", {{}, {}}},
    {"ComboBox3", {10000, {}}},
    {"ComboBoxOClock", {10000, {}}},
    {"ComboBoxOData", {170, {}}},
};

// As the window reads its fields; the ratio field has its ":" read as "/".
void ExpectReadsAs(const QComboBox* Field, QString Text, long double Expected) {
  const std::string Where = Field->objectName().toStdString() + " \"" + Text.toStdString() + "\"";
  if (Field->objectName() == "ComboBoxCrumb") Text.replace(':', '/');
  try {
    const long double Value = NumberFromText(Text.toStdString(), true, nullptr, -1e300L, 0, 1e300L);
    EXPECT_NEAR(Value, Expected, std::fabs(Expected) * 1e-15L) << Where;
  } catch (const EConvertError& Error) {
    ADD_FAILURE() << Where << " refused: " << Error.what();
  }
}

TEST_P(NumberItemsTest, EveryNumberInAFieldReadsAsTheNumberItShows) {
  ASSERT_TRUE(Locale.Loaded()) << GetParam();
  size_t Checked = 0;
  for (const QComboBox* Field : Main->findChildren<QComboBox*>()) {
    if (!Field->isEditable()) continue;  // the lists of ports, devices and signal types hold names
    const auto Expected = Fields.find(Field->objectName());
    ASSERT_NE(Expected, Fields.end()) << Field->objectName().toStdString() << " is missing from the table";
    ++Checked;
    const TField& Shown = Expected->second;
    if (Shown.Text)
      ExpectReadsAs(Field, Field->currentText(), *Shown.Text);
    else
      EXPECT_EQ(Field->currentText(), "") << Field->objectName().toStdString();
    ASSERT_EQ(size_t(Field->count()), Shown.Items.size()) << Field->objectName().toStdString();
    for (int i = 0; i < Field->count(); ++i) ExpectReadsAs(Field, Field->itemText(i), Shown.Items[size_t(i)]);
  }
  EXPECT_EQ(Checked, Fields.size());
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberItemsTest,
                         ::testing::Values("C", "en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "pt_PT.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& Info) {
                           return std::string(Info.param).substr(0, std::string(Info.param).find('.'));
                         });
}  // namespace
