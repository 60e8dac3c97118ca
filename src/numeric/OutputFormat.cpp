/*
 * Turns numbers, byte sizes, durations and dates into text, and loads the regional settings that
 * Style 2 uses. LoadRegionalSettings fills the global RegionalSettings, and Style 2 takes
 * separators, the negative format and the date and time patterns from it. The globals NumeralBase
 * and UseDigitGrouping shape the number formatters. FormatScaledInt64 writes a 64-bit integer with
 * an implied decimal point, and FormatReal, FormatByteSize and the integer formatters all go
 * through it. Dates are whole days on the scale EncodeDate builds, with the time as the fraction
 * of a day.
 */
#include "numeric/OutputFormat.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

TRegionalSettings RegionalSettings;
uint8_t NumeralBase = 10;
bool UseDigitGrouping = true;

namespace {
constexpr char DigitChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int64_t MaxInt64 = std::numeric_limits<int64_t>::max();
constexpr int64_t MinInt64 = std::numeric_limits<int64_t>::min();

struct TSeparators {
  std::string Decimal, Group;
  int IntegerGroup, FractionGroup;
};

// Style 0 gives "." without grouping, Style 2 the regional separators and group sizes, and any
// other style "." and "," in threes. With UseDigitGrouping off, the group separator is dropped in
// every case.
TSeparators SeparatorsOf(uint8_t Style) {
  TSeparators S{".", ",", 3, 3};
  if (Style == 0) S.Group.clear();
  if (Style == 2)
    S = {RegionalSettings.DecimalSeparator, RegionalSettings.ThousandSeparator, RegionalSettings.IntegerGroupSize,
         RegionalSettings.FractionGroupSize};
  if (!UseDigitGrouping) S.Group.clear();
  return S;
}

// Subtracting in unsigned arithmetic keeps the minimum: -9223372036854775808 gives
// 9223372036854775808 without signed overflow.
uint64_t Magnitude(int64_t Value) { return Value < 0 ? 0 - static_cast<uint64_t>(Value) : Value; }

std::string Digits(uint8_t Base, uint64_t Value) {
  // A base outside 2 to 36 falls back to 10. Digits are inserted in front, and 0 still yields "0"
  // because the loop runs once.
  if (Base < 2 || Base > 36) Base = 10;
  std::string Text;
  do {
    Text.insert(Text.begin(), DigitChars[Value % Base]);
    Value /= Base;
  } while (Value != 0);
  return Text;
}

// The last two decimal digits: 5 gives "05" and 123 gives "23".
std::string TwoDigits(uint32_t Value) { return {char('0' + Value / 10 % 10), char('0' + Value % 10)}; }

// The first literal between two conversions of a strftime pattern: ":" in "%H:%M:%S".
std::string SeparatorOfPattern(const std::string& Pattern) {
  // For "%H:%M:%S" the match comes at i = 0, and the literal runs from index 2 up to the next "%"
  // at index 3.
  for (size_t i = 0; i + 2 < Pattern.size(); ++i)
    if (Pattern[i] == '%' && Pattern[i + 2] != '%') {
      const size_t End = Pattern.find('%', i + 2);
      if (End != std::string::npos && End > i + 2) return Pattern.substr(i + 2, End - i - 2);
    }
  return {};
}

std::string FormatWithPattern(const std::string& Pattern, int Year, int Month, int Day, int Hour, int Minute, int Second) {
  // An empty pattern, or strftime writing nothing or not fitting in 128 bytes, gives "unknown";
  // the tm fields not set here stay zero.
  if (Pattern.empty()) return "unknown";
  std::tm Parts{};
  Parts.tm_year = Year - 1900;
  Parts.tm_mon = Month - 1;
  Parts.tm_mday = Day;
  Parts.tm_hour = Hour;
  Parts.tm_min = Minute;
  Parts.tm_sec = Second;
  char Text[128];
  const size_t Length = std::strftime(Text, sizeof Text, Pattern.c_str(), &Parts);
  return Length == 0 ? "unknown" : std::string(Text, Length);
}

// Whole days since 1970-01-01 for a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t Y, unsigned M, unsigned D) {
  // January and February count as months 13 and 14 of the year before, so a leap day falls at the
  // end of the shifted year; the divisions by 400 and by 146097 below are floored for negative
  // values.
  Y -= M <= 2;
  const int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
  const unsigned YearOfEra = static_cast<unsigned>(Y - Era * 400);
  const unsigned DayOfYear = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const unsigned DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
  return Era * 146097 + static_cast<int64_t>(DayOfEra) - 719468;
}

void CivilFromDays(int64_t Z, int& Year, int& Month, int& Day) {
  Z += 719468;
  const int64_t Era = (Z >= 0 ? Z : Z - 146096) / 146097;
  const unsigned DayOfEra = static_cast<unsigned>(Z - Era * 146097);
  const unsigned YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
  const unsigned DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
  const unsigned MonthPart = (5 * DayOfYear + 2) / 153;
  Day = static_cast<int>(DayOfYear - (153 * MonthPart + 2) / 5 + 1);
  Month = static_cast<int>(MonthPart < 10 ? MonthPart + 3 : MonthPart - 9);
  Year = static_cast<int>(static_cast<int64_t>(YearOfEra) + Era * 400 + (Month <= 2));
}

// The Unix epoch is day 25569 of the date scale.
constexpr int64_t DaysFrom1899To1970 = 25569;
constexpr int64_t MsPerDay = 86400000;
}  // namespace

void LoadRegionalSettings(const char* LocaleName) {
  TRegionalSettings S;
  // Linux locales always write the leading zero and the sign in front.
  S.LeadingZero = 1;
  // An unknown locale name leaves every field at the TRegionalSettings defaults, apart from
  // LeadingZero.
  locale_t Locale = newlocale(LC_ALL_MASK, LocaleName, static_cast<locale_t>(0));
  if (Locale) {
    auto Item = [Locale](nl_item Name) { return std::string(nl_langinfo_l(Name, Locale)); };
    if (const std::string Decimal = Item(RADIXCHAR); !Decimal.empty()) S.DecimalSeparator = Decimal;
    // C, POSIX and a few others give none: "," then, as elsewhere, so that "1,000" is no 1.
    // Where the comma is the decimal separator, no thousands separator stays the honest answer.
    const std::string Thousand = Item(THOUSEP);
    if (!Thousand.empty() || S.DecimalSeparator == ",") S.ThousandSeparator = Thousand;
    const std::string Grouping = Item(GROUPING);
    // Only the first group size is used; an empty value, a non-positive size or CHAR_MAX gives 0,
    // which turns integer grouping off. FractionGroupSize is not touched here.
    S.IntegerGroupSize = Grouping.empty() || Grouping[0] <= 0 || Grouping[0] == CHAR_MAX ? 0 : Grouping[0];
    S.ShortDateFormat = Item(D_FMT);
    S.LongTimeFormat = Item(T_FMT);
    // The time separator comes from the time pattern, for example ":" from "%H:%M:%S"; if the
    // pattern has none, the default stays.
    if (const std::string Separator = SeparatorOfPattern(S.LongTimeFormat); !Separator.empty()) S.TimeSeparator = Separator;
    freelocale(Locale);
  }
  RegionalSettings = S;
}

std::string Int64ToDigits(uint8_t Base, int64_t Value) { return Digits(Base, Magnitude(Value)); }

// Only Style 2 follows NegativeFormat: 0 wraps the text in parentheses, 2 puts the sign and a
// space in front, 3 puts the sign behind, 4 puts a space and the sign behind, and any other value
// puts the sign in front.
void ApplyNegativeSign(std::string& Text, uint8_t Style) {
  if (Style != 2) {
    Text = "-" + Text;
    return;
  }
  const std::string& N = RegionalSettings.NegativeSign;
  switch (RegionalSettings.NegativeFormat) {
    case 0: Text = "(" + Text + ")"; break;
    case 2: Text = N + " " + Text; break;
    case 3: Text = Text + N; break;
    case 4: Text = Text + " " + N; break;
    default: Text = N + Text; break;
  }
}

std::string FormatScaledInt64(int32_t Places, uint8_t Style, int64_t Value) {
  // Both 64-bit extremes show OutOf64BitRange; FormatReal passes the maximum for values that do
  // not fit.
  if (Value == MinInt64 || Value == MaxInt64) return OutOf64BitRange;
  if (Style == 0 && NumeralBase == 10 && Places == 0) return std::to_string(Value);
  const TSeparators Sep = SeparatorsOf(Style);
  // Zero gives no digits, and the loop then reads '0' for every position left of the last digit.
  const std::string D = Value == 0 ? std::string() : Int64ToDigits(NumeralBase, Value);
  int64_t i = static_cast<int64_t>(D.size());
  // e is the position relative to the decimal point and reaches 0 where the point goes. A negative
  // Places hides trailing fraction zeros until the first nonzero digit. With Places -2, 150 gives
  // "1.5"; with Places 2, 5 gives "0.05"; with Places 0 no point is written.
  int64_t e = -std::abs(static_cast<int64_t>(Places));
  bool ShowZeros = Places >= 0;
  std::string Text;
  for (;;) {
    const char c = i >= 1 ? D[i - 1] : '0';
    if (c != '0') {
      Text.insert(Text.begin(), c);
      ShowZeros = true;
    } else if (ShowZeros) {
      Text.insert(Text.begin(), '0');
    }
    --i;
    ++e;
    if (i < 1 && e > 0) break;
    if (e == 0) {
      if (ShowZeros) Text.insert(0, Sep.Decimal);
      ShowZeros = true;
      if (i < 1) {
        // A leading zero goes before the separator unless the regional settings ask for none.
        if (Style != 2 || RegionalSettings.LeadingZero == 1) Text.insert(Text.begin(), '0');
        break;
      }
      continue;
    }
    // Digits are grouped by their distance from the point: 1234567 in Style 1 becomes "1,234,567".
    if (e < 0 && Sep.FractionGroup > 0 && ShowZeros && -e % Sep.FractionGroup == 0) Text.insert(0, Sep.Group);
    if (e > 0 && Sep.IntegerGroup > 0 && e % Sep.IntegerGroup == 0) Text.insert(0, Sep.Group);
  }
  if (Value < 0) ApplyNegativeSign(Text, Style);
  return Text;
}

std::string FormatInt32(int32_t Value, uint8_t Style) { return FormatScaledInt64(0, Style, Value); }
std::string FormatScaledInt32(int32_t Value, int32_t Places, uint8_t Style) { return FormatScaledInt64(Places, Style, Value); }
std::string FormatInt64(uint8_t Style, int64_t Value) { return FormatScaledInt64(0, Style, Value); }

// The mask is read right to left, and the digits of the magnitude are used from the least
// significant. A sign appears only through "+" or "-" in the mask, and other characters are
// dropped. Digits beyond the mask are lost: "00" with 123 gives "23".
std::string FormatInt64Masked(const std::string& Mask, int64_t Value) {
  if (Value == MinInt64 || Value == MaxInt64) return OutOf64BitRange;
  const std::string D = Int64ToDigits(NumeralBase, Value);
  int64_t d = static_cast<int64_t>(D.size());
  const size_t Point = Mask.find('.');
  // Without a "." in the mask, P is the largest size_t, so every position counts as left of the
  // point.
  const size_t P = Point == std::string::npos ? std::numeric_limits<size_t>::max() : Point;
  bool Started = false;
  std::string Text;
  for (size_t k = Mask.size(); k-- > 0;) {
    const char m = Mask[k];
    char Out = 0;
    switch (m) {
      case '0':
      case '#':
        if (d >= 1) {
          const char Digit = D[d - 1];
          // Right of the point, a "#" blanks zeros until the first nonzero digit from the right.
          if (Digit == '0' && m == '#' && k > P && !Started) {
            Out = ' ';
          } else {
            Out = Digit;
            Started = true;
          }
        } else if (m == '0') {
          Out = '0';
          Started = true;
        } else {
          // A "#" past the last digit is blank left of the point; right of the point it is blank
          // until a digit has been written.
          Out = k < P || !Started ? ' ' : '0';
        }
        --d;
        break;
      case '.': Out = Started ? '.' : ' '; break;
      // A "," shows only while digits remain to its left.
      case ',': Out = d > 0 ? ',' : ' '; break;
      case ' ': Out = ' '; break;
      case '+': Out = Value < 0 ? '-' : '+'; break;
      case '-': Out = Value < 0 ? '-' : ' '; break;
      default: break;
    }
    if (Out) Text.insert(Text.begin(), Out);
  }
  return Text;
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2 because floor -3 is
// odd. NaN stays NaN.
long double RoundHalfEven(long double X) {
  const long double Lower = std::floor(X);
  const long double Diff = X - Lower;
  if (Diff < 0.5L) return Lower;
  if (Diff > 0.5L) return Lower + 1;
  return std::fmod(Lower, 2.0L) == 0 ? Lower : Lower + 1;
}

std::string FormatReal(uint8_t Style, long double X) {
  const std::string SavedThousand = RegionalSettings.ThousandSeparator;
  // The regional thousands separator is cleared for this call and restored at the end.
  if (!UseDigitGrouping) RegionalSettings.ThousandSeparator.clear();
  const uint8_t Base = NumeralBase >= 2 && NumeralBase <= 36 ? NumeralBase : 10;
  long double v = X, Eps = 5.6e-18L;
  int32_t Places = 0;
  const long double Limit = static_cast<long double>(MaxInt64 / Base);
  // The value is scaled by the base until it is whole within Eps, which grows with each step, or
  // until another step could overflow: 1.25 becomes 125 with Places 2 and is written as "1.25".
  while (std::fabs(v - std::trunc(v)) > Eps && std::fabs(v) < Limit) {
    v *= Base;
    Eps *= Base;
    ++Places;
  }
  // Values that no 64-bit integer holds (and NaN) show the out-of-range text.
  const long double Rounded = RoundHalfEven(v);
  const bool Fits = Rounded > -9.2233720368547758e18L && Rounded < 9.2233720368547758e18L;
  std::string Text = FormatScaledInt64(Places, Style, Fits ? static_cast<int64_t>(Rounded) : MaxInt64);
  const std::string& Decimal = Style == 2 ? RegionalSettings.DecimalSeparator : std::string(".");
  // Trailing zeros, and then a trailing separator, are cut only when a separator is present:
  // "2.50" gives "2.5", while "100" keeps its zeros.
  if (Fits && !Decimal.empty() && Text.find(Decimal) != std::string::npos) {
    while (!Text.empty() && Text.back() == '0') Text.pop_back();
    while (Text.size() >= Decimal.size() && Text.compare(Text.size() - Decimal.size(), Decimal.size(), Decimal) == 0)
      Text.erase(Text.size() - Decimal.size());
  }
  RegionalSettings.ThousandSeparator = SavedThousand;
  return Text;
}

std::string FormatByteSize(uint8_t Style, int64_t Value) {
  const uint64_t a = Magnitude(Value);
  constexpr uint64_t K = 1024;
  std::string Number, Unit;
  // Below 1024 the count is written whole, with "byte" only for exactly 1.
  if (a < K) {
    Number = FormatScaledInt64(0, Style, static_cast<int64_t>(a));
    Unit = a == 1 ? "byte" : "bytes";
  } else if (a < (uint64_t(1) << 60)) {
    const char* Prefixes = "KMGTP";
    uint64_t Scale = K;
    int Power = 0;
    // Scale rises by 1024 while a still holds 1024 of it; below 2^60 it stops at 2^50, so Power
    // indexes K to P and Scale * K cannot overflow.
    while (a >= Scale * K) {
      Scale *= K;
      ++Power;
    }
    // Gives about three significant digits, rounded half up by Scale / 2: 1536 bytes give (153600
    // + 512) / 1024 = 150 with two places, written "1.5 KiB".
    const int Decimals = a < 10 * Scale ? 2 : a < 100 * Scale ? 1 : 0;
    const uint64_t Factor = Decimals == 2 ? 100 : Decimals == 1 ? 10 : 1;
    Number = FormatScaledInt64(-Decimals, Style, static_cast<int64_t>((a * Factor + Scale / 2) / Scale));
    Unit = std::string(1, Prefixes[Power]) + "iB";
  } else {
    // Hundredths of an EiB, that is a * 100 / 2^60 rounded, with a divided by 128 first so that
    // the product stays within 64 bits: 2^60 gives 100, written "1 EiB".
    Number = FormatScaledInt64(-2, Style, static_cast<int64_t>(((a / 128) * 100 + (uint64_t(1) << 52)) >> 53));
    Unit = "EiB";
  }
  return (Value < 0 ? "-" : "") + Number + " " + Unit;
}

TTimeParts SplitMilliseconds(int64_t Value) {
  const uint64_t v = Magnitude(Value);
  // From (2^32 - 1) * 1000 ms on, the parts stay at 999:59:59.999.
  if (v >= uint64_t(0xFFFFFFFF) * 1000) return {999, 59, 59, 999};
  return {static_cast<uint32_t>(v / 3600000), static_cast<uint32_t>(v / 60000 % 60),
          static_cast<uint32_t>(v / 1000 % 60), static_cast<uint32_t>(v % 1000)};
}

// Kind 0 writes whole seconds, Kind 3 keeps two-digit hours, and Kind 4 puts years, weeks and days
// in front. With Kind 1 and Decimals -1, 90500 ms gives "1:30.5"; with Kind 0 and Decimals -3,
// 5250 ms gives "5.25".
std::string FormatDuration(uint8_t Kind, int32_t Decimals, bool Pad, int64_t Value, uint8_t Style) {
  const bool Regional = Style == 2;
  const std::string TimeSep = Regional ? RegionalSettings.TimeSeparator : ":";
  const std::string DecimalSep = Regional ? RegionalSettings.DecimalSeparator : ".";
  const std::string ListSep = Regional ? RegionalSettings.ListSeparator : "; ";
  std::string Text = Value < 0 ? "-" : "";
  uint64_t v = Magnitude(Value);
  // From one minute on, Kind 0 becomes Kind 1, so 75000 ms shows "1:15".
  if (Kind == 0 && v >= 60000) Kind = 1;
  if (Kind == 4) {
    const struct {
      uint64_t Ms;
      const char* Word;
    } Units[] = {{365 * uint64_t(MsPerDay), "year"}, {604800000, "week"}, {MsPerDay, "day"}};
    for (const auto& U : Units)
      if (v >= U.Ms) {
        const uint64_t Count = v / U.Ms;
        Text += std::to_string(Count) + " " + U.Word + (Count == 1 ? "" : "s") + ListSep;
        v %= U.Ms;
      }
  }
  TTimeParts T = SplitMilliseconds(static_cast<int64_t>(std::min<uint64_t>(v, MaxInt64)));
  if (Kind == 4) T.Hours %= 24;

  if (Kind >= 1 && Kind <= 4) {
    // Kind 1 with no hours leaves the hour field out, or writes three blanks when padded.
    if (T.Hours == 0 && Kind == 1) {
      if (Pad) Text += "   ";
    } else if (T.Hours <= 9) {
      Text += Kind == 3 ? TwoDigits(T.Hours) : (Pad ? " " : "") + std::to_string(T.Hours);
      Text += TimeSep;
    } else {
      Text += std::to_string(T.Hours) + TimeSep;
    }
  }
  if (Kind != 0) {
    // Minutes lose their leading zero only when there are no hours and Kind is 1 or above 4.
    if (T.Minutes < 10 && T.Hours == 0 && (Kind == 1 || Kind > 4))
      Text += (Pad ? " " : "") + std::to_string(T.Minutes) + TimeSep;
    else
      Text += TwoDigits(T.Minutes) + TimeSep;
  }
  if (Kind == 0)
    Text += std::to_string(uint64_t(T.Hours) * 3600 + T.Minutes * 60 + T.Seconds);
  else
    Text += TwoDigits(T.Seconds);

  // There is no fraction when there are no milliseconds and Decimals is not positive. Positive
  // Decimals always write that many digits; negative ones write up to -Decimals digits, with
  // trailing zeros cut unless padded.
  if (T.Milliseconds == 0 && Decimals <= 0) return Text;
  const int32_t Digits = std::abs(Decimals);
  std::string Fraction;
  if (Digits == 1) {
    const uint32_t Tenths = T.Milliseconds / 100;
    // Tenths are cut, not rounded: 590 ms gives "5".
    if (Decimals > 0 || Tenths != 0) Fraction = std::string(1, char('0' + Tenths));
  } else if (Digits == 2) {
    Fraction = TwoDigits(T.Milliseconds / 10);
  } else if (Digits == 3) {
    Fraction = std::string(1, char('0' + T.Milliseconds / 100)) + TwoDigits(T.Milliseconds % 100);
  } else {
    // Any digit count other than 1 to 3 writes no fraction.
    return Text;
  }
  if (Digits >= 2 && Decimals <= 0 && !Pad)
    while (!Fraction.empty() && Fraction.back() == '0') Fraction.pop_back();
  if (Fraction.empty()) return Text;
  return Text + DecimalSep + Fraction;
}

double EncodeDate(int Year, int Month, int Day) {
  return static_cast<double>(DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day)) +
                             DaysFrom1899To1970);
}

double LocalNow() {
  timespec Now;
  clock_gettime(CLOCK_REALTIME, &Now);
  std::tm Local{};
  localtime_r(&Now.tv_sec, &Local);
  // tm_gmtoff shifts the count to local wall time before it becomes days on the date scale.
  const double Seconds = static_cast<double>(Now.tv_sec + Local.tm_gmtoff) + Now.tv_nsec / 1e9;
  return Seconds / 86400.0 + DaysFrom1899To1970;
}

void DecodeDate(double Date, int& Year, int& Month, int& Day) {
  // floor keeps a time before midnight on its own day: -0.5 decodes as the day before day 0.
  CivilFromDays(static_cast<int64_t>(std::floor(Date)) - DaysFrom1899To1970, Year, Month, Day);
}

std::string FormatIsoDate(uint16_t Year, uint16_t Month, uint16_t Day) {
  return FormatInt64Masked("0000", Year) + "-" + FormatInt64Masked("00", Month) + "-" + FormatInt64Masked("00", Day);
}

namespace {
// Dates the formatters accept: the years 1 to 9999.
bool DateInRange(double Date) { return std::isfinite(Date) && Date >= -693593 && Date < 2958466; }

// The milliseconds since the last midnight, rounded: a whole day when the rounding reaches the
// next midnight.
int64_t RoundedMsOfDay(double DateTime) {
  return static_cast<int64_t>(RoundHalfEven(static_cast<long double>(DateTime - std::floor(DateTime)) * MsPerDay));
}

}  // namespace

TDayAndTime SplitDateTime(double DateTime) {
  TDayAndTime Split{static_cast<int64_t>(std::floor(DateTime)), RoundedMsOfDay(DateTime)};
  // Carries that whole day into Days: 1.99999999999 gives day 2 at 0 ms.
  if (Split.Ms >= MsPerDay) {
    ++Split.Days;
    Split.Ms -= MsPerDay;
  }
  return Split;
}

namespace {
std::string FormatClockWithPattern(const std::string& Pattern, int Year, int Month, int Day, int64_t Ms) {
  // Milliseconds are dropped, because the patterns take only hours, minutes and seconds.
  return FormatWithPattern(Pattern, Year, Month, Day, static_cast<int>(Ms / 3600000), static_cast<int>(Ms / 60000 % 60),
                           static_cast<int>(Ms / 1000 % 60));
}
}  // namespace

std::string FormatDateText(uint8_t Style, double Date) {
  // 0 gives an empty text rather than the date of day 0.
  if (Date == 0) return {};
  if (!DateInRange(Date)) return "unknown";
  int Year, Month, Day;
  DecodeDate(Date, Year, Month, Day);
  if (Style == 2) return FormatWithPattern(RegionalSettings.ShortDateFormat, Year, Month, Day, 0, 0, 0);
  return FormatIsoDate(static_cast<uint16_t>(Year), static_cast<uint16_t>(Month), static_cast<uint16_t>(Day));
}

std::string FormatTimeText(int32_t Decimals, uint8_t Style, double Time) {
  if (!std::isfinite(Time)) return "unknown";
  if (Style == 2)
    return FormatClockWithPattern(RegionalSettings.LongTimeFormat, 2000, 1, 1, RoundedMsOfDay(Time) % MsPerDay);
  // Other styles write the whole value as a duration with two-digit hours: 0.25 gives "06:00:00"
  // and 1.5 gives "36:00:00".
  const long double Ms = RoundHalfEven(static_cast<long double>(Time) * MsPerDay);
  if (std::fabs(Ms) > 9e18L) return "unknown";
  return FormatDuration(3, Decimals, false, static_cast<int64_t>(Ms), Style);
}

std::string FormatDateTimeText(int32_t Decimals, uint8_t Style, double DateTime) {
  if (DateTime == 0) return {};
  if (!DateInRange(DateTime)) return "unknown";
  const TDayAndTime Split = SplitDateTime(DateTime);
  const double Days = static_cast<double>(Split.Days);
  if (Style == 2) {
    int Year, Month, Day;
    DecodeDate(Days, Year, Month, Day);
    const std::string& Date = RegionalSettings.ShortDateFormat;
    const std::string& Time = RegionalSettings.LongTimeFormat;
    if (Date.empty() || Time.empty()) return "unknown";
    return FormatClockWithPattern(Date + " " + Time, Year, Month, Day, Split.Ms);
  }
  // The ISO date, a blank, and then the time of day as a Kind 3 duration.
  return FormatDateText(Style, Days) + " " + FormatDuration(3, Decimals, false, Split.Ms, Style);
}

std::string FormatFloatGeneral(long double X) {
  // The C form whatever the process locale; the regional separator goes in below.
  char Buffer[64];
  // Uses 15 significant digits, in fixed or exponent form as to_chars chooses.
  std::string Text(Buffer, std::to_chars(Buffer, Buffer + sizeof Buffer, X, std::chars_format::general, 15).ptr);
  // 1e-07 -> 1E-7, 1e+20 -> 1E20
  if (const size_t e = Text.find('e'); e != std::string::npos) {
    std::string Exponent = Text.substr(e + 1);
    const bool Negative = Exponent[0] == '-';
    Exponent.erase(0, Exponent[0] == '-' || Exponent[0] == '+' ? 1 : 0);
    // Leading zeros go but the last digit stays: "07" gives "7".
    Exponent.erase(0, std::min(Exponent.find_first_not_of('0'), Exponent.size() - 1));
    Text = Text.substr(0, e) + "E" + (Negative ? "-" : "") + Exponent;
  }
  if (const size_t Point = Text.find('.'); Point != std::string::npos)
    Text.replace(Point, 1, RegionalSettings.DecimalSeparator);
  // to_chars writes "inf" and "nan", and they are shown in capitals.
  if (Text == "inf") return "INF";
  if (Text == "-inf") return "-INF";
  if (Text == "nan" || Text == "-nan") return "NAN";
  return Text;
}
