#include "options/IniTextForms.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "numeric/DParser.h"
#include "numeric/OutputFormat.h"

int64_t LenientInt64FromText(std::string_view Text, int64_t MinVal, int64_t MaxVal) {
  std::string Plain;
  for (char C : Text)
    if (C != ',') Plain += C;
  size_t I = 0;
  while (I < Plain.size() && (Plain[I] == ' ' || Plain[I] == '\t')) ++I;
  bool Negative = false;
  for (; I < Plain.size() && (Plain[I] == '+' || Plain[I] == '-'); ++I)
    if (Plain[I] == '-') Negative = !Negative;
  // Accumulated as a magnitude that stops growing beyond the range.
  const uint64_t Limit = Negative ? uint64_t(-(MinVal + 1)) + 1 : uint64_t(MaxVal);
  uint64_t Magnitude = 0;
  for (; I < Plain.size() && Plain[I] >= '0' && Plain[I] <= '9'; ++I) {
    const unsigned Digit = unsigned(Plain[I] - '0');
    Magnitude = Magnitude > (Limit - Digit) / 10 ? Limit : Magnitude * 10 + Digit;
  }
  if (!Negative) return int64_t(Magnitude);
  return Magnitude == 0 ? 0 : -int64_t(Magnitude - 1) - 1;
}

std::string IniNumberText(long double Value) {
  // The plain form holds at most 64 bits of scaled digits and drops what lies below about 1e-17.
  const std::string Text = FormatReal(0, Value);
  TParserMessages Messages;
  if (Text != OutOf64BitRange &&
      NumberFromText(std::string_view(Text), false, &Messages, -1.1e4932L, 0.0L, 1.1e4932L) == Value)
    return Text;
  // The exponent form with the fewest digits that read back the same.
  // The exponent form with the fewest digits that read back the same; written in the C form,
  // never with the decimal comma of the process locale.
  char Buffer[64];
  std::string_view Written;
  for (int Digits = 1; Digits <= 21; ++Digits) {
    Written = {Buffer, size_t(std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::general, Digits).ptr - Buffer)};
    if (NumberFromText(Written, false, &Messages, -1.1e4932L, 0.0L, 1.1e4932L) == Value) break;
  }
  return std::string(Written);
}

namespace {
std::string DateOfDays(double Days) {
  int Year, Month, Day;
  DecodeDate(Days, Year, Month, Day);
  return FormatIsoDate(uint16_t(Year), uint16_t(Month), uint16_t(Day));
}

std::string ClockOfMs(int64_t Ms) {
  char Buffer[32];
  snprintf(Buffer, sizeof Buffer, "%02d:%02d:%02d", int(Ms / 3600000), int(Ms / 60000 % 60), int(Ms / 1000 % 60));
  std::string Text = Buffer;
  if (const int Milli = int(Ms % 1000); Milli != 0) {
    snprintf(Buffer, sizeof Buffer, ".%03d", Milli);
    std::string Part = Buffer;
    while (Part.back() == '0') Part.pop_back();
    Text += Part;
  }
  return Text;
}
}  // namespace

// Split as the readers join: the day, plus the time of day, also before 1899-12-30. Splitting
// off the fraction's magnitude instead moved such a date-time a day later at every save.
std::string IniDateText(double Date) {
  if (Date == 0) return "";
  return DateOfDays(std::floor(Date));
}

std::string IniTimeText(double Time) {
  const TDayAndTime Split = SplitDateTime(Time);
  // A time alone that rounds up to the next midnight stays at the end of its day.
  return ClockOfMs(double(Split.Days) > std::floor(Time) ? 86399999 : Split.Ms);
}

std::string IniDateTimeText(double DateTime) {
  if (DateTime == 0) return "";
  const TDayAndTime Split = SplitDateTime(DateTime);
  return DateOfDays(double(Split.Days)) + " " + ClockOfMs(Split.Ms);
}
