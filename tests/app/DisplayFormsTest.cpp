// Dates and times as the user writes them, with the forms a real locale gives.

#include <gtest/gtest.h>

#include <QLocale>

#include "app/Application.h"
#include "services/InputFormat.h"
#include "numeric/OutputFormat.h"

namespace {
TEST(DisplayForms, TakenFromTheLocale) {
  const TDisplayForms Saved = DisplayForms;
  LoadDisplayForms(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(DateFromText("24.12.2010", ifDisplay), EncodeDate(2010, 12, 24));
  EXPECT_DOUBLE_EQ(DateTimeFromText("24.12.10 18:00", ifDisplay), EncodeDate(2010, 12, 24) + 0.75);
  LoadDisplayForms(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(DateFromText("12/24/2010", ifDisplay), EncodeDate(2010, 12, 24));
  EXPECT_EQ(TimeMsFromText("6:00 PM", ifDisplay), 18 * 3600000);
  DisplayForms = Saved;
}
}  // namespace
