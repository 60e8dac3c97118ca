/*
 * Tests how typed and stored text is read into durations, dates, times and date-times, checking
 * both the values and how failures show. DurationFromText keeps its result within a minimum and
 * maximum and writes problems into a TParserMessages list when one is given. Stored-form readers
 * (ifIO) give zero and report to the message history or to a given logger. Display-form readers
 * (ifDisplay) follow the global DisplayForms and throw EConvertError. Fixtures reset the message
 * history and restore DisplayForms so settings do not pass from one test to the next, and a final
 * test feeds generated strings to every reader.
 */
#include "services/InputFormat.h"

#include <gtest/gtest.h>

#include "services/RecordingLog.h"
#include "services/Msg.h"
#include "services/MessageScope.h"
#include "numeric/DParser.h"
#include "numeric/OutputFormat.h"
#include "numeric/RegionalScope.h"

namespace {
// Gathers each message's text so that a whole list can be compared with one vector.
std::vector<std::string> Texts(const TParserMessages& Messages) {
  std::vector<std::string> Result;
  for (size_t i = 0; i < Messages.Count(); ++i) Result.push_back(Messages[i].Text);
  return Result;
}

TEST(DurationFromText, SecondsMinutesAndHoursGiveMilliseconds) {
  // Each text is read with minimum 0, default 1234 and maximum 100000000, so "" gives the default.
  // A fraction is of seconds and is rounded: "0.0004" is 0.4 ms and gives 0, while "0.0006" gives
  // 1. With four parts, "1:2:3:4" is 86400000 + 7200000 + 180000 + 4000 = 93784000.
  const std::pair<const char*, uint32_t> Cases[] = {
      {"90", 90000}, {"1:30", 90000}, {"2:00:00", 7200000}, {"0.5", 500}, {"", 1234},
      {"1 :30", 90000}, {"1 : 2 : 3 : 4", 93784000}, {"0.0004", 0}, {"0.0006", 1},
      // Four parts are days, hours, minutes and seconds, with blanks or without.
      {"1:00:00:00", 86400000}, {"1 : 00 : 00 : 00", 86400000}, {"1:2:3:4", 93784000}, {"1:30.5", 90500},
  };
  for (const auto& [Text, Ms] : Cases) {
    TParserMessages Messages;
    EXPECT_EQ(DurationFromText(Text, 0, 1234, 100000000, false, &Messages), Ms) << Text;
    // None of these texts may raise a message.
    EXPECT_EQ(Messages.Count(), 0u) << Text << ": " << Messages.ToString();
  }
}

TEST(DurationFromText, OutOfRangeAndBadTextsAreReportedAndStillGiveAValue) {
  TParserMessages Messages;
  // "2:00" is 120000 ms, above the maximum of 60000, so the result is held to 60000 and the
  // message names the value as read.
  EXPECT_EQ(DurationFromText("2:00", 0, 0, 60000, false, &Messages), 60000u);
  EXPECT_EQ(Texts(Messages), std::vector<std::string>{"Value 120000 out of range 0..60000"});
  Messages.Clear();
  // 100 ms lies below the minimum of 500, so the result is raised to the minimum, not to the
  // default of 1000.
  EXPECT_EQ(DurationFromText("0.1", 500, 1000, 60000, false, &Messages), 500u);
  EXPECT_EQ(Texts(Messages), std::vector<std::string>{"Value 100 out of range 500..60000"});
  Messages.Clear();
  // Text with no number gives the default of 7 and a parser message.
  EXPECT_EQ(DurationFromText("abc", 0, 7, 60000, false, &Messages), 7u);
  EXPECT_EQ(Texts(Messages)[0], "Expression expected but '' found");
  Messages.Clear();
  EXPECT_EQ(DurationFromText("  ", 0, 7, 60000, false, &Messages), 7u);  // blanks are no number either
  EXPECT_EQ(Texts(Messages)[0], "Expression expected but '' found");
  Messages.Clear();
  // The leading number is still used (5 s = 5000 ms) while the leftover text is reported.
  EXPECT_EQ(DurationFromText("5 x", 0, 7, 60000, false, &Messages), 5000u);
  EXPECT_EQ(Texts(Messages)[0], "Line too long, unused chars");
  Messages.Clear();
  // 1e30 seconds is held to a maximum that fills 32 bits instead of wrapping around.
  EXPECT_EQ(DurationFromText("1e30", 0, 7, 4294967295u, false, &Messages), 4294967295u);  // no 32-bit overflow
  // Without a list nothing is raised.
  EXPECT_EQ(DurationFromText("2:00", 0, 0, 60000, false, nullptr), 60000u);
  // With a null list the default is still given for text that is no number.
  EXPECT_EQ(DurationFromText("x", 0, 3, 60000, false, nullptr), 3u);
}

TEST(DurationFromText, RegionalDecimalSeparatorWhenAsked) {
  TRegionalSettings Comma;
  Comma.DecimalSeparator = ",";
  Comma.ThousandSeparator = ".";
  // The scope makes comma the decimal separator and period the thousand separator for these two
  // calls.
  TRegionalScope Scope(Comma);
  // Asked to use the regional separator, "1,5" is 1.5 s.
  EXPECT_EQ(DurationFromText("1,5", 0, 0, 100000, true, nullptr), 1500u);
  EXPECT_EQ(DurationFromText("1,5", 0, 0, 100000, false, nullptr), 15000u);  // "," groups digits
}

// The history scope empties the message history before and after each test; ChristmasEve is the
// day most cases expect.
struct DateFromTextTest : ::testing::Test {
  TMessageHistoryScope History;
  const double ChristmasEve = EncodeDate(2010, 12, 24);
};

TEST_F(DateFromTextTest, StoredFormsOfOneDay) {
  // Each listed form, including blanks and signs between the parts, must read as the same day.
  for (const char* Text : {"12/24/2010", "2010-12-24", "2010:12:24", "24.12.2010", "101224", "20101224", "24.62.2010",
                           "12/ +24/2010", "12/--24/2010", " 2010 - 12 - 24"})
    EXPECT_EQ(DateFromText(Text, ifIO), ChristmasEve) << Text;
  // Two-digit years are split into centuries: "99" gives 1999 and "29" gives 2029.
  EXPECT_EQ(DateFromText("991224", ifIO), EncodeDate(1999, 12, 24));
  EXPECT_EQ(DateFromText("291224", ifIO), EncodeDate(2029, 12, 24));
  // These texts give 0, and the next line checks that they raise no message.
  for (const char* Text : {"", "2010122", "Christmas", "24 12 2010"}) EXPECT_EQ(DateFromText(Text, ifIO), 0) << Text;
  EXPECT_TRUE(MessageHistory.empty());
}

TEST_F(DateFromTextTest, ImpossibleDateIsReportedOnceAndReadsAsZero) {
  // An impossible day gives 0 and exactly one error record, whose text keeps a placeholder that
  // ReplaceParams fills.
  EXPECT_EQ(DateFromText("31.02.2010", ifIO), 0);
  ASSERT_EQ(MessageHistory.size(), 1u);
  EXPECT_EQ(MessageHistory[0].MsgType, mlError);
  EXPECT_EQ(ReplaceParams(MessageHistory[0].Text, MessageHistory[0].Param), "Invalid date '31.02.2010'.");
  // To a given logger it is a warning, and the user is not asked.
  TRecordingLog Logger;
  MessageHistory.clear();
  // With a logger, each bad text gives one warning line there and nothing in the history; "12/24"
  // fails because the stored form needs a year.
  for (const char* Text : {"29.02.2010", "2010-13-01", "0000-01-01", "12/24"}) EXPECT_EQ(DateFromText(Text, ifIO, &Logger), 0) << Text;
  EXPECT_TRUE(MessageHistory.empty());
  ASSERT_EQ(Logger.Lines.size(), 4u);
  EXPECT_EQ(Logger.Lines[0], std::make_pair(std::string("Invalid date '29.02.2010'."), mlWarning));
  // The same day of a leap year reads normally.
  EXPECT_EQ(DateFromText("29.02.2012", ifIO), EncodeDate(2012, 2, 29));
}

TEST_F(DateFromTextTest, DateAndTimeTogether) {
  // 12:34:56.5 is 45296500 ms; dividing by the milliseconds of a day gives the fraction of the
  // day.
  const double HalfPastNoon = 45296500.0 / 86400000.0;
  EXPECT_DOUBLE_EQ(DateTimeFromText("2010-12-24 12:34:56.5", ifIO), ChristmasEve + HalfPastNoon);
  EXPECT_EQ(DateTimeFromText("2010-12-24", ifIO), ChristmasEve);
  // Only the first line counts: 06:00:00 is 0.25 of a day, and the time after the line break is
  // not added.
  EXPECT_DOUBLE_EQ(DateTimeFromText("24.12.2010 06:00:00\r\n12:00:00", ifIO), ChristmasEve + 0.25);
}

TEST(TimeMsFromText, StoredTimesNeverFail) {
  // Letters are passed over, so "x1y:0z2" reads as 1:02 = 62000. A comma also marks the fraction,
  // "0.1234" gives 123, and "9000:00:00" gives the int32 maximum.
  const std::pair<const char*, int32_t> Cases[] = {
      {"12:34:56.5", 12 * 3600000 + 34 * 60000 + 56500}, {"5", 5000}, {"1:05", 65000}, {"", 0},
      {"12:34:56,25", 45296250}, {"0.1234", 123}, {"1.", 1000}, {"x1y:0z2", 62000}, {"1:2:3:4", 4 * 1000 + 3 * 60000 + 3 * 3600000},
      {"99999999999", 999999000}, {"9000:00:00", 2147483647},  // reading stops beyond 100000000
  };
  for (const auto& [Text, Ms] : Cases) EXPECT_EQ(TimeMsFromText(Text, ifIO), Ms) << Text;
  // TimeFromText gives a fraction of a day: 6 h is 0.25.
  EXPECT_DOUBLE_EQ(TimeFromText("6:00:00", ifIO), 0.25);
}

struct DisplayFormsTest : ::testing::Test {
  // Saved is copied from the global at construction and put back here, so each test may assign
  // DisplayForms freely.
  ~DisplayFormsTest() override { DisplayForms = Saved; }
  TDisplayForms Saved = DisplayForms;
};

TEST_F(DisplayFormsTest, DatesFollowTheLocalesOrder) {
  // Fields are date form, time form and the two designators; this locale puts the day first and
  // uses none.
  DisplayForms = {"dd.MM.yyyy", "HH:mm:ss", "", ""};
  EXPECT_EQ(DateFromText("24.12.2010", ifDisplay), EncodeDate(2010, 12, 24));
  // Blanks after the separators and a two-digit year are accepted in display mode.
  EXPECT_EQ(DateFromText(" 24. 12. 10", ifDisplay), EncodeDate(2010, 12, 24));
  // In display mode an impossible day, a month name or an empty text throws instead of giving 0.
  EXPECT_THROW(DateFromText("31.02.2010", ifDisplay), EConvertError);
  EXPECT_THROW(DateFromText("24 Dec 2010", ifDisplay), EConvertError);
  EXPECT_THROW(DateFromText("", ifDisplay), EConvertError);
  DisplayForms = {"M/d/yy", "h:mm AP", "AM", "PM"};
  EXPECT_EQ(DateFromText("12/24/2010", ifDisplay), EncodeDate(2010, 12, 24));
  // Without a year: the present one (the year read before or after, should it turn meanwhile).
  int Before = 0, After = 0, Month = 0, Day = 0;
  // The year is read before and after the call so that the check also holds if the year changes in
  // between.
  DecodeDate(LocalNow(), Before, Month, Day);
  const double WithoutYear = DateFromText("2/3", ifDisplay);
  DecodeDate(LocalNow(), After, Month, Day);
  EXPECT_TRUE(WithoutYear == EncodeDate(Before, 2, 3) || WithoutYear == EncodeDate(After, 2, 3)) << WithoutYear;
  // Under M/d/yy, "24/12" is month 24 and throws.
  EXPECT_THROW(DateFromText("24/12/2010", ifDisplay), EConvertError);
}

TEST_F(DisplayFormsTest, TimesWithSecondsFractionsAndDesignators) {
  DisplayForms = {"M/d/yy", "h:mm AP", "AM", "PM"};
  // "12:00 am" is midnight and "12:15 PM" is just after noon. A 24-hour text without a designator
  // still reads, and a bare "7" is hours.
  const std::pair<const char*, int32_t> Cases[] = {
      {"2:30 PM", 14 * 3600000 + 30 * 60000}, {"12:00 am", 0}, {"12:15 PM", 12 * 3600000 + 15 * 60000},
      {"14:30", 14 * 3600000 + 30 * 60000}, {"1:02:03.5", 3723500}, {"7", 7 * 3600000},
  };
  for (const auto& [Text, Ms] : Cases) EXPECT_EQ(TimeMsFromText(Text, ifDisplay), Ms) << Text;
  // Hour 24, PM after hour 12, minute 60, words and empty text throw.
  for (const char* Text : {"24:00", "13:00 PM", "1:60", "noon", ""}) EXPECT_THROW(TimeMsFromText(Text, ifDisplay), EConvertError) << Text;
  // 6 PM is 0.75 of a day added to the date.
  EXPECT_DOUBLE_EQ(DateTimeFromText("12/24/2010 6:00 PM", ifDisplay), EncodeDate(2010, 12, 24) + 0.75);
  DisplayForms = {"d. M. yyyy", "H:mm", "", ""};
  EXPECT_DOUBLE_EQ(DateTimeFromText("24. 12. 2010 6:00", ifDisplay), EncodeDate(2010, 12, 24) + 0.25);
  EXPECT_EQ(DateTimeFromText("24. 12. 2010", ifDisplay), EncodeDate(2010, 12, 24));
  // In display mode DateFromText also adds the time that follows the date.
  EXPECT_DOUBLE_EQ(DateFromText("24. 12. 2010 6:00", ifDisplay), EncodeDate(2010, 12, 24) + 0.25);
}
}  // namespace

namespace {
// Texts of digits, separators, signs, blanks and a few letters, as a hurried hand types them.
TEST(InputFormatText, AnyTextGivesAValueInItsRangeOrARefusal) {
  // Some characters appear more than once so that they are drawn more often.
  const std::string Alphabet = "0123456789999:::..,,//--++  \t\rAPMamx$e";
  uint32_t Seed = 12345;
  // A linear congruential generator with a fixed seed makes the same 20000 texts on each run, so a
  // failure repeats.
  auto Next = [&Seed] { return Seed = Seed * 1103515245u + 12345u; };
  TRecordingLog Logger;
  const TDisplayForms Saved = DisplayForms;
  DisplayForms = {"M/d/yy", "h:mm AP", "AM", "PM"};
  for (int i = 0; i < 20000; ++i) {
    std::string Text;
    // Lengths run from 0 to 23; shifting by 8 drops the low bits, which repeat in short cycles in
    // such a generator.
    for (uint32_t Length = Next() % 24; Length > 0; --Length) Text += Alphabet[(Next() >> 8) % Alphabet.size()];
    TParserMessages Messages;
    // Whatever the text, the result must lie between the minimum of 100 and the maximum of
    // 1000000.
    const uint32_t Ms = DurationFromText(Text, 100, 500, 1000000, false, &Messages);
    EXPECT_TRUE(Ms >= 100 && Ms <= 1000000) << Text;
    const int32_t Time = TimeMsFromText(Text, ifIO);
    EXPECT_GE(Time, 0) << Text;
    // The logger takes the invalid-date warnings so they do not fill the message history.
    const double Date = DateFromText(Text, ifIO, &Logger);
    EXPECT_TRUE(Date == 0 || (Date >= EncodeDate(1, 1, 1) && Date <= EncodeDate(9999, 12, 31))) << Text;
    // Display readers may refuse with EConvertError; only values they do return are checked for
    // their range.
    try {
      const double Shown = DateTimeFromText(Text, ifDisplay);
      EXPECT_TRUE(Shown >= EncodeDate(1, 1, 1) && Shown < EncodeDate(9999, 12, 31) + 1) << Text;
      const int32_t Of = TimeMsFromText(Text, ifDisplay);
      EXPECT_TRUE(Of >= 0 && Of < 86400000) << Text;
    } catch (const EConvertError&) {
    }
  }
  // Restored by hand because this test has no fixture to do it.
  DisplayForms = Saved;
}
}  // namespace
