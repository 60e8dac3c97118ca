/*
 * Checks text formatting of scaled integers, masks, reals, byte sizes, durations, dates and
 * half-even rounding. The formatters read process-wide state: RegionalSettings for separators and
 * sign placement, plus the NumeralBase and UseDigitGrouping switches. Tests pin regional settings
 * with TRegionalScope and set the switches back before returning, so later tests see the defaults.
 * Out-of-range inputs are expected to produce a fixed out-of-range text or unknown.
 */
#include "numeric/OutputFormat.h"

#include <gtest/gtest.h>

#include <limits>

#include "numeric/ProcessLocale.h"
#include "numeric/RegionalScope.h"

namespace {
// Places counts the implied decimals in Value, so 6 turns 1234567 into 1.234567. A negative count
// allows up to that many decimals and drops trailing zeros: at -2, 150 gives 1.5 and 100 gives 1.
// Style 0 never groups; style 1 groups, and the expectations treat style 7 like 1.
TEST(FormatScaledInt64, PlacesStylesAndRounding) {
  struct TCase {
    int32_t Places;
    uint8_t Style;
    int64_t Value;
    const char* Text;
  };
  const TCase Cases[] = {
      {6, 1, 1234567, "1.234,567"}, {6, 0, 1234567, "1.234567"}, {0, 1, 1234567, "1,234,567"},
      {3, 0, 5, "0.005"},           {-2, 0, 150, "1.5"},         {-2, 0, 100, "1"},
      {2, 0, 0, "0.00"},            {0, 0, 0, "0"},              {0, 1, 0, "0"},
      {0, 1, 123456, "123,456"},    {0, 1, -1234, "-1,234"},     {-3, 1, -1500, "-1.5"},
      {0, 7, 1234, "1,234"},        {0, 0, -42, "-42"},          {-6, 0, 1, "0.000001"},
      {0, 0, std::numeric_limits<int64_t>::max(), "Out of 64-bit range"},
      {3, 1, std::numeric_limits<int64_t>::min(), "Out of 64-bit range"},
      {0, 1, std::numeric_limits<int64_t>::min() + 1, "-9,223,372,036,854,775,807"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(FormatScaledInt64(Case.Places, Case.Style, Case.Value), Case.Text)
        << Case.Places << " " << int(Case.Style) << " " << Case.Value;
}

// Style 2 follows RegionalSettings: LeadingZero 0 drops the zero before the comma, and
// NegativeFormat 0 encloses the value in brackets. The table shows formats 1 to 4 placing the sign
// and a space, and 9 falling back to a plain leading minus.
TEST(FormatScaledInt64, RegionalStyleFollowsTheSettings) {
  TRegionalSettings S = GermanSettings();
  S.LeadingZero = 0;
  S.NegativeFormat = 0;
  TRegionalScope Pinned(S);
  EXPECT_EQ(FormatScaledInt64(1, 2, 5), ",5");
  EXPECT_EQ(FormatScaledInt64(0, 2, -5), "(5)");
  EXPECT_EQ(FormatScaledInt64(3, 2, 1234567), "1.234,567");
  RegionalSettings.LeadingZero = 1;
  EXPECT_EQ(FormatScaledInt64(1, 2, 5), "0,5");
  const std::pair<int, const char*> Formats[] = {{1, "-5"}, {2, "- 5"}, {3, "5-"}, {4, "5 -"}, {9, "-5"}};
  for (const auto& [Format, Text] : Formats) {
    RegionalSettings.NegativeFormat = Format;
    EXPECT_EQ(FormatScaledInt64(0, 2, -5), Text) << Format;
  }
}

// NumeralBase and UseDigitGrouping are globals, so each is set back before the next checks.
// Int64ToDigits drops the sign: -5 in base 2 is 101.
TEST(FormatScaledInt64, BaseAndGroupingSwitches) {
  NumeralBase = 16;
  EXPECT_EQ(FormatScaledInt64(0, 0, 255), "FF");
  EXPECT_EQ(FormatInt64Masked("00000000", 0x12AB), "000012AB");
  NumeralBase = 10;
  UseDigitGrouping = false;
  EXPECT_EQ(FormatScaledInt64(0, 1, 1234567), "1234567");
  EXPECT_EQ(FormatReal(2, 1234.5L), "1234.5");
  UseDigitGrouping = true;
  EXPECT_EQ(Int64ToDigits(2, -5), "101");
  EXPECT_EQ(Int64ToDigits(36, 35), "Z");
  EXPECT_EQ(Int64ToDigits(10, 0), "0");
}

// By the expectations, 0 forces a digit, # pads with a space, + always shows the sign, and - shows
// it only for negatives, a space otherwise. Surplus digits are cut from the left, so 123 in 00 is
// 23. A mask comma is blanked where no digit precedes it, the point sets two implied decimals, and
// other characters such as x and y are dropped.
TEST(FormatInt64Masked, MaskCharacters) {
  const std::tuple<const char*, int64_t, const char*> Cases[] = {
      {"00", 7, "07"},      {"###", 7, "  7"},     {"+#", 7, "+7"},         {"-#", -7, "-7"},
      {"-#", 7, " 7"},      {"0000", 2011, "2011"}, {"00", 123, "23"},       {"#,###", 1234, "1,234"},
      {"#,###", 12, "   12"}, {"0.00", 5, "0.05"},  {"#.##", 5, " .05"},     {"x0y", 3, "3"},
  };
  for (const auto& [Mask, Value, Text] : Cases) EXPECT_EQ(FormatInt64Masked(Mask, Value), Text) << Mask << " " << Value;
  EXPECT_EQ(FormatInt64Masked("00", std::numeric_limits<int64_t>::max()), "Out of 64-bit range");
}

// FormatReal prints only the decimals the value needs. Its first argument picks the style as in
// FormatScaledInt64: 1 groups and 2 follows the regional settings.
TEST(FormatReal, AsManyDecimalsAsNeeded) {
  EXPECT_EQ(FormatReal(0, 2.5L), "2.5");
  EXPECT_EQ(FormatReal(1, 1000), "1,000");
  EXPECT_EQ(FormatReal(0, -0.125L), "-0.125");
  EXPECT_EQ(FormatReal(0, 0), "0");
  EXPECT_EQ(FormatReal(0, 1e-6L), "0.000001");
  TRegionalScope Pinned(GermanSettings());
  EXPECT_EQ(FormatReal(2, 1234.5L), "1.234,5");
  // No 64-bit integer holds these: the out-of-range text, never a crash.
  EXPECT_EQ(FormatReal(0, 1e30L), "Out of 64-bit range");
  EXPECT_EQ(FormatReal(0, std::numeric_limits<long double>::quiet_NaN()), "Out of 64-bit range");
  EXPECT_EQ(FormatReal(0, -std::numeric_limits<long double>::infinity()), "Out of 64-bit range");
}

// Sizes step by 1024: 1536 is 1.5 KiB, and 10239 is 9.999 KiB, rounded to 10. One byte takes the
// singular, and both int64 extremes round to 8 EiB with their sign.
TEST(FormatByteSize, UnitsAndRounding) {
  const std::pair<int64_t, const char*> Cases[] = {
      {1, "1 byte"},         {0, "0 bytes"},      {1023, "1023 bytes"},   {1536, "1.5 KiB"},
      {1024, "1 KiB"},       {10239, "10 KiB"},    {10 * 1024, "10 KiB"},  {150 * 1024, "150 KiB"},
      {1048576, "1 MiB"},    {-2048, "-2 KiB"},    {int64_t(5) << 40, "5 TiB"},
      {int64_t(1) << 60, "1 EiB"}, {std::numeric_limits<int64_t>::max(), "8 EiB"},
      {std::numeric_limits<int64_t>::min(), "-8 EiB"},
  };
  for (const auto& [Value, Text] : Cases) EXPECT_EQ(FormatByteSize(0, Value), Text) << Value;
  // Style 1 groups the byte count.
  EXPECT_EQ(FormatByteSize(1, 1023), "1,023 bytes");
}

// By the expectations, kind 0 gives seconds until 60000 ms, kind 1 drops empty leading parts, 2
// always shows hours, 3 pads hours to two digits, 4 names years, weeks and days, and 5 keeps
// minutes and seconds only. Zero decimals truncate, so 59999 ms is 59. Negative decimals drop
// trailing zeros: 1250 with -2 is 1.25. Pad right-aligns to eight characters, and hours cap at
// 999:59:59.999.
TEST(FormatDuration, KindsDecimalsAndPadding) {
  struct TCase {
    uint8_t Kind;
    int32_t Decimals;
    bool Pad;
    int64_t Value;
    const char* Text;
  };
  const TCase Cases[] = {
      {0, 3, false, 1234, "1.234"},
      {1, 3, false, 3723456, "1:02:03.456"},
      {1, 0, false, 123456, "2:03"},
      {2, 0, false, 123456, "0:02:03"},
      {3, 0, false, 123456, "00:02:03"},
      {4, 0, false, 90061000, "1 day; 1:01:01"},
      {0, -2, false, 1005, "1"},
      {0, -2, false, 1250, "1.25"},
      {0, -3, false, 1200, "1.2"},
      {0, 2, false, 1000, "1.00"},
      {0, 1, false, 1000, "1.0"},
      {0, -1, false, 1050, "1"},
      {0, 0, false, 59999, "59"},
      {0, 0, false, 60000, "1:00"},
      {1, 0, true, 5000, "    0:05"},
      {1, 0, true, 3725000, " 1:02:05"},
      {1, 0, false, 360000000, "100:00:00"},
      {4, 0, false, 2 * 604800000LL + 86400000LL, "2 weeks; 1 day; 0:00:00"},
      {4, 0, false, 366LL * 86400000, "1 year; 1 day; 0:00:00"},
      {1, 0, false, -61000, "-1:01"},
      {1, 3, false, 4294967295000LL, "999:59:59.999"},
      {5, 0, false, 3723000, "02:03"},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(FormatDuration(C.Kind, C.Decimals, C.Pad, C.Value, 0), C.Text) << int(C.Kind) << " " << C.Value;
  TRegionalScope Pinned(GermanSettings());
  // With German settings and a last argument of 2, the parts join with a semicolon and no space,
  // and the milliseconds follow a decimal comma.
  EXPECT_EQ(FormatDuration(4, 3, false, 90061500, 2), "1 day;1:01:01,500");
}

// The sign is dropped before splitting: -3723456 ms is 1 h 2 min 3 s 456 ms. The int64 minimum is
// capped at 999 hours and 999 ms.
TEST(SplitMilliseconds, PartsAndTheCap) {
  const TTimeParts Parts = SplitMilliseconds(-3723456);
  EXPECT_EQ(Parts.Hours, 1u);
  EXPECT_EQ(Parts.Minutes, 2u);
  EXPECT_EQ(Parts.Seconds, 3u);
  EXPECT_EQ(Parts.Milliseconds, 456u);
  const TTimeParts Capped = SplitMilliseconds(std::numeric_limits<int64_t>::min());
  EXPECT_EQ(Capped.Hours, 999u);
  EXPECT_EQ(Capped.Milliseconds, 999u);
}

// Dates count days with 1899-12-30 as 0, so 2000-01-01 is 36526, and the time of day is the
// fraction. A zero date or date-time renders as empty. An empty short date format, or a date far
// out of range, renders as unknown.
TEST(FormatDates, IsoPlainAndRegional) {
  EXPECT_EQ(FormatDateText(0, 0), "");
  EXPECT_EQ(FormatDateText(0, EncodeDate(2011, 3, 1)), "2011-03-01");
  EXPECT_EQ(FormatIsoDate(7, 1, 2), "0007-01-02");
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
  int Y, M, D;
  DecodeDate(EncodeDate(2024, 2, 29), Y, M, D);
  EXPECT_EQ((std::tuple{Y, M, D}), (std::tuple{2024, 2, 29}));

  const double Moment = EncodeDate(2011, 3, 1) + (13 * 3600 + 4 * 60 + 5.25) / 86400.0;
  EXPECT_EQ(FormatTimeText(2, 0, Moment - EncodeDate(2011, 3, 1)), "13:04:05.25");
  EXPECT_EQ(FormatDateTimeText(0, 1, Moment), "2011-03-01 13:04:05");
  EXPECT_EQ(FormatDateTimeText(0, 1, 0), "");

  TRegionalScope Pinned(GermanSettings());
  EXPECT_EQ(FormatDateText(2, EncodeDate(2011, 3, 1)), "01.03.2011");
  EXPECT_EQ(FormatDateTimeText(0, 2, Moment), "01.03.2011 13:04:05");
  RegionalSettings.ShortDateFormat.clear();
  EXPECT_EQ(FormatDateText(2, EncodeDate(2011, 3, 1)), "unknown");
  EXPECT_EQ(FormatDateText(0, 1e12), "unknown");
}

// Rounding to whole milliseconds comes before the date is split off. 0.4 ms before midnight rounds
// up to 2 March 00:00:00. 0.6 ms before rounds to 23:59:59.999, stays on 1 March, and cuts whole
// seconds at 59.
TEST(FormatDateTimeText, RoundingToTheMillisecondCarriesIntoTheDate) {
  const double SecondOfMarch = EncodeDate(2011, 3, 2);
  const double JustBefore = SecondOfMarch - 0.0004 / 86400;  // 0.4 ms before: 2 March once rounded
  const double Earlier = SecondOfMarch - 0.0006 / 86400;     // 0.6 ms before: still 1 March
  TRegionalScope Pinned(GermanSettings());
  EXPECT_EQ(FormatDateTimeText(0, 2, JustBefore), "02.03.2011 00:00:00");
  EXPECT_EQ(FormatDateTimeText(0, 2, Earlier), "01.03.2011 23:59:59");
  EXPECT_EQ(FormatDateTimeText(3, 1, JustBefore), "2011-03-02 00:00:00.000");
  EXPECT_EQ(FormatDateTimeText(3, 1, Earlier), "2011-03-01 23:59:59.999");
}

// At most fifteen significant digits; very small or large values take E form with no plus or
// padding; the decimal separator comes from RegionalSettings.
TEST(FormatFloatGeneral, FifteenDigitsAndTheRegionalPoint) {
  EXPECT_EQ(FormatFloatGeneral(0.1L), "0.1");
  EXPECT_EQ(FormatFloatGeneral(1e-7L), "1E-7");
  EXPECT_EQ(FormatFloatGeneral(1e20L), "1E20");
  EXPECT_EQ(FormatFloatGeneral(1.0L / 3), "0.333333333333333");
  TRegionalScope Pinned(GermanSettings());
  EXPECT_EQ(FormatFloatGeneral(2.5L), "2,5");
}

// A German process locale does not reach the output: the separator stays the point of the default
// regional settings.
TEST(FormatFloatGeneral, TheSeparatorIsTheRegionalOneWhateverTheProcessLocale) {
  TProcessLocale Comma("de_DE.UTF-8");
  EXPECT_EQ(FormatFloatGeneral(2.5L), "2.5");
  EXPECT_EQ(FormatFloatGeneral(1.5e30L), "1.5E30");
}

// LoadRegionalSettings overwrites the global settings, so the test saves them and restores them at
// the end. An unknown locale name leaves them as they were.
TEST(RegionalSettings, LoadedFromTheCLocaleWithDefaultsWhereItIsSilent) {
  const TRegionalSettings Saved = RegionalSettings;
  LoadRegionalSettings("C");
  EXPECT_EQ(RegionalSettings.DecimalSeparator, ".");
  EXPECT_EQ(RegionalSettings.ThousandSeparator, ",");  // the locale gives none: the comma, ungrouped
  EXPECT_EQ(RegionalSettings.IntegerGroupSize, 0);
  EXPECT_EQ(RegionalSettings.NegativeSign, "-");
  EXPECT_EQ(RegionalSettings.ListSeparator, ";");
  EXPECT_EQ(RegionalSettings.TimeSeparator, ":");
  EXPECT_EQ(RegionalSettings.LeadingZero, 1);
  LoadRegionalSettings("no_such_locale");  // refused: the defaults stand
  EXPECT_EQ(RegionalSettings.DecimalSeparator, ".");
  RegionalSettings = Saved;
}

// Exact halves go to the even neighbour, negatives included, so -1.5 gives -2. Other values go to
// the nearest integer, so -2.6 gives -3.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  const std::pair<long double, long double> Cases[] = {{0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {-0.5L, 0}, {-1.5L, -2}, {2.4L, 2}, {-2.6L, -3}};
  for (const auto& [X, Rounded] : Cases) EXPECT_EQ(RoundHalfEven(X), Rounded) << double(X);
}
}  // namespace
