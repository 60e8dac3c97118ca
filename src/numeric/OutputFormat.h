#pragma once
// Numbers, byte counts, durations, dates and times as text, in three separator styles:
// 0 plain ("." and no grouping), 1 grouped ("." and ","), 2 the user's regional settings.
// Integers are formatted exactly; reals are turned into scaled integers first.

#include <cstdint>
#include <string>

struct TRegionalSettings {
  std::string DecimalSeparator = ".";
  std::string ThousandSeparator = ",";
  int IntegerGroupSize = 3;
  int FractionGroupSize = 0;
  std::string NegativeSign = "-";
  int NegativeFormat = 1;  // 0 "(5)", 1 "-5", 2 "- 5", 3 "5-", 4 "5 -"
  int LeadingZero = 2;     // 1: "0.5", otherwise ".5"
  std::string ListSeparator = ";";
  std::string TimeSeparator = ":";
  std::string ShortDateFormat;  // strftime patterns; empty when the locale gives none
  std::string LongTimeFormat;
};

extern TRegionalSettings RegionalSettings;
// The numeral base of all output (2..36), 10 at start; callers set it around single calls.
extern uint8_t NumeralBase;
// False suppresses every group separator; callers set it back to true afterwards.
extern bool UseDigitGrouping;

// Fills RegionalSettings from the user's locale (LC_ALL, LC_NUMERIC, LC_TIME, LANG), or from the
// named locale; settings the locale does not give keep their defaults. The process locale is not
// changed.
void LoadRegionalSettings(const char* LocaleName = "");

inline const std::string OutOf64BitRange = "Out of 64-bit range";

std::string FormatScaledInt64(int32_t Places, uint8_t Style, int64_t Value);
std::string FormatInt32(int32_t Value, uint8_t Style);
std::string FormatScaledInt32(int32_t Value, int32_t Places, uint8_t Style);
std::string FormatInt64(uint8_t Style, int64_t Value);
std::string FormatInt64Masked(const std::string& Mask, int64_t Value);
std::string Int64ToDigits(uint8_t Base, int64_t Value);
void ApplyNegativeSign(std::string& Text, uint8_t Style);
std::string FormatReal(uint8_t Style, long double X);
std::string FormatByteSize(uint8_t Style, int64_t Value);

struct TTimeParts {
  uint32_t Hours, Minutes, Seconds, Milliseconds;
};
TTimeParts SplitMilliseconds(int64_t Value);
std::string FormatDuration(uint8_t Kind, int32_t Decimals, bool Pad, int64_t Value, uint8_t Style);

// Date-time values count days since 1899-12-30, the time being the fraction of a day.
double EncodeDate(int Year, int Month, int Day);
// Whole days and the milliseconds of the day of a date-time, on one time line also before
// 1899-12-30 (-1.25 is 1899-12-28 18:00). A rounding that reaches the next midnight is carried
// into the day, so that no clock shows 24:00:00 and no date stays behind its time.
struct TDayAndTime {
  int64_t Days;
  int64_t Ms;
};
TDayAndTime SplitDateTime(double DateTime);
// The present local date and time as such a value.
double LocalNow();
void DecodeDate(double Date, int& Year, int& Month, int& Day);
std::string FormatIsoDate(uint16_t Year, uint16_t Month, uint16_t Day);
std::string FormatDateText(uint8_t Style, double Date);
std::string FormatTimeText(int32_t Decimals, uint8_t Style, double Time);
std::string FormatDateTimeText(int32_t Decimals, uint8_t Style, double DateTime);

// The general floating-point text: up to 15 significant digits, the regional decimal separator.
std::string FormatFloatGeneral(long double X);

// round() of the program's formulas: to the nearest integer, halves to the even neighbour.
long double RoundHalfEven(long double X);

// Integers inside messages: the regional style.
inline std::string FormatDisplayInteger(int64_t Value) { return FormatInt64(2, Value); }
