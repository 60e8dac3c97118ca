#include "services/InputFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

#include "base/LogEntry.h"
#include "services/Msg.h"
#include "numeric/DParser.h"
#include "numeric/OutputFormat.h"
#include "numeric/Utf.h"

TDisplayForms DisplayForms;

namespace {
constexpr int64_t MsPerDay = 86400000;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Leading blanks, then "+" and "-" in any number (each "-" flips the sign), then digits; no
// digits give 0. Values far beyond any date are held at a bound instead of overflowing.
int LenientInteger(std::u16string_view Text) {
  size_t i = 0;
  while (i < Text.size() && (Text[i] == u' ' || Text[i] == u'\t')) ++i;
  bool Negative = false;
  for (; i < Text.size() && (Text[i] == u'+' || Text[i] == u'-'); ++i)
    if (Text[i] == u'-') Negative = !Negative;
  int64_t Value = 0;
  for (; i < Text.size() && IsDigit(Text[i]); ++i) Value = std::min<int64_t>(Value * 10 + (Text[i] - u'0'), 1000000000);
  return static_cast<int>(Negative ? -Value : Value);
}

bool IsLeapYear(int Year) { return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0; }

bool ValidDate(int Year, int Month, int Day) {
  static const int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1) return false;
  return Day <= Days[Month - 1] + (Month == 2 && IsLeapYear(Year) ? 1 : 0);
}

// Year, month and day of a date in one of the stored shapes; false for none of them.
bool SplitIoDate(std::u16string_view Text, int& Year, int& Month, int& Day) {
  struct TShape {
    char16_t Separator;
    int YearField, MonthField, DayField;
  };
  static const TShape Shapes[] = {{u'/', 2, 0, 1}, {u'-', 0, 1, 2}, {u':', 0, 1, 2}, {u'.', 2, 1, 0}};
  for (const TShape& Shape : Shapes) {
    const size_t First = Text.find(Shape.Separator);
    if (First == std::u16string_view::npos) continue;
    const size_t Second = Text.find(Shape.Separator, First + 1);
    const std::u16string_view Fields[3] = {
        Text.substr(0, First),
        Text.substr(First + 1, Second == std::u16string_view::npos ? std::u16string_view::npos : Second - First - 1),
        Second == std::u16string_view::npos ? std::u16string_view() : Text.substr(Second + 1)};
    Year = LenientInteger(Fields[Shape.YearField]);
    Month = LenientInteger(Fields[Shape.MonthField]);
    Day = LenientInteger(Fields[Shape.DayField]);
    return true;
  }
  if (Text.size() == 6) {
    const int Short = LenientInteger(Text.substr(0, 2));
    Year = Short > 29 ? 1900 + Short : 2000 + Short;
  } else if (Text.size() == 8) {
    Year = LenientInteger(Text.substr(0, 4));
  } else {
    return false;
  }
  Month = LenientInteger(Text.substr(Text.size() - 4, 2));
  Day = LenientInteger(Text.substr(Text.size() - 2, 2));
  return true;
}

double IoDateFromText(std::string_view Utf8Text, TLogger* Logger) {
  const std::u16string Text = Utf8ToUtf16(Utf8Text);
  int Year = 0, Month = 0, Day = 0;
  if (Text.empty() || !SplitIoDate(Text, Year, Month, Day)) return 0;
  if (Month >= 51) Month -= 50;
  if (ValidDate(Year, Month, Day)) return EncodeDate(Year, Month, Day);
  const std::string Message = "Invalid date %1.";
  const TStrings Params = {std::string(Utf8Text)};
  if (Logger)
    Logger->Add(ReplaceParams(Message, Params), mlWarning);
  else
    ReportError(Message, Params);
  return 0;
}

int32_t IoTimeMsFromText(std::string_view Utf8Text) {
  const std::u16string Text = Utf8ToUtf16(Utf8Text);
  if (Text.empty()) return 0;
  size_t Point = std::u16string::npos;
  for (size_t i = Text.size() - 1; i-- > 0;)
    if (Text[i] == u',' || Text[i] == u'.') {
      Point = i;
      break;
    }
  int64_t Total = 0;
  if (Point != std::u16string::npos) {
    int64_t Weight = 100;
    for (size_t i = Point + 1; i < Text.size() && Weight > 0; ++i)
      if (IsDigit(Text[i])) {
        Total += (Text[i] - u'0') * Weight;
        Weight /= 10;
      }
  }
  constexpr int64_t Limit = 100000000;
  int64_t Weight = 1000;
  int Colons = 0;
  for (size_t i = Point == std::u16string::npos ? Text.size() : Point; i-- > 0 && Total <= Limit;) {
    if (IsDigit(Text[i])) {
      Total += (Text[i] - u'0') * Weight;
      if (Weight < Limit) Weight *= 10;
    } else if (Text[i] == u':') {
      ++Colons;
      if (Colons == 1) Weight = 60000;
      if (Colons == 2 || Colons == 3) Weight = 3600000;
    }
  }
  // A last digit of high weight can carry the total past what 32 bits hold.
  return static_cast<int32_t>(std::min<int64_t>(Total, std::numeric_limits<int32_t>::max()));
}

// ---- the locale forms

// The digit runs of a text; false when it holds anything but digits, blanks and punctuation.
bool NumberFields(std::u16string_view Text, std::vector<int64_t>& Fields, std::vector<size_t>& Widths) {
  for (size_t i = 0; i < Text.size();) {
    if (IsDigit(Text[i])) {
      int64_t Value = 0;
      const size_t Start = i;
      for (; i < Text.size() && IsDigit(Text[i]); ++i) Value = std::min<int64_t>(Value * 10 + (Text[i] - u'0'), 1000000);
      Fields.push_back(Value);
      Widths.push_back(i - Start);
    } else if (Text[i] < 128 && (std::isspace(Text[i]) || std::ispunct(Text[i]))) {
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

[[noreturn]] void NotValid(std::string_view Text, const char* What) {
  throw EConvertError("'" + std::string(Text) + "' is not a valid " + What);
}

// A year written with one or two digits lies within 50 years of the present one.
int FullYear(int64_t Year, size_t Width) {
  if (Width > 2) return static_cast<int>(Year);
  int ThisYear = 0, Month = 0, Day = 0;
  DecodeDate(LocalNow(), ThisYear, Month, Day);
  int Full = ThisYear / 100 * 100 + static_cast<int>(Year);
  if (Full > ThisYear + 49) Full -= 100;
  if (Full <= ThisYear - 50) Full += 100;
  return Full;
}

double DisplayDateFromText(std::string_view Utf8Text) {
  std::vector<int64_t> Fields;
  std::vector<size_t> Widths;
  if (!NumberFields(Utf8ToUtf16(Utf8Text), Fields, Widths) || Fields.size() < 2 || Fields.size() > 3)
    NotValid(Utf8Text, "date");
  // The order of day, month and year in the locale's pattern; without a year the present one.
  const std::string& Pattern = DisplayForms.DateFormat;
  std::string Order;
  for (const char c : Pattern)
    if ((c == 'd' || c == 'M' || c == 'y') && Order.find(c) == std::string::npos) Order += c;
  if (Order.size() != 3) Order = "yMd";
  if (Fields.size() == 2) Order.erase(Order.find('y'), 1);
  int Year = 0, Month = 0, Day = 0;
  DecodeDate(LocalNow(), Year, Month, Day);
  for (size_t i = 0; i < Fields.size(); ++i) {
    if (Order[i] == 'd') Day = static_cast<int>(Fields[i]);
    if (Order[i] == 'M') Month = static_cast<int>(Fields[i]);
    if (Order[i] == 'y') Year = FullYear(Fields[i], Widths[i]);
  }
  if (!ValidDate(Year, Month, Day)) NotValid(Utf8Text, "date");
  return EncodeDate(Year, Month, Day);
}

// Whether Text ends with Designator (any letter case); it is then taken off.
bool TakeDesignator(std::string& Text, const std::string& Designator) {
  if (Designator.empty() || Text.size() < Designator.size()) return false;
  const std::string Tail = Text.substr(Text.size() - Designator.size());
  if (!std::equal(Tail.begin(), Tail.end(), Designator.begin(),
                  [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); }))
    return false;
  Text.erase(Text.size() - Designator.size());
  return true;
}

// Hours, minutes and seconds, then perhaps a fraction of the seconds (after any separator: "."
// or the regional decimal separator), and AM or PM when the locale has them.
int32_t DisplayTimeMsFromText(std::string_view Utf8Text) {
  std::string Text(Utf8Text);
  while (!Text.empty() && std::isspace(static_cast<unsigned char>(Text.back()))) Text.pop_back();
  const bool Pm = TakeDesignator(Text, DisplayForms.PmText);
  const bool Am = !Pm && TakeDesignator(Text, DisplayForms.AmText);
  std::vector<int64_t> Fields;
  std::vector<size_t> Widths;
  if (!NumberFields(Utf8ToUtf16(Text), Fields, Widths) || Fields.empty() || Fields.size() > 4) NotValid(Utf8Text, "time");
  Fields.resize(4, 0);
  Widths.resize(4, 0);
  int64_t Hours = Fields[0];
  const int64_t Minutes = Fields[1], Seconds = Fields[2];
  int64_t Milliseconds = Fields[3];
  for (size_t Width = Widths[3]; Width < 3; ++Width) Milliseconds *= 10;
  for (size_t Width = Widths[3]; Width > 3; --Width) Milliseconds /= 10;
  if (Am || Pm) {
    if (Hours < 1 || Hours > 12) NotValid(Utf8Text, "time");
    Hours = Hours % 12 + (Pm ? 12 : 0);
  }
  if (Hours > 23 || Minutes > 59 || Seconds > 59) NotValid(Utf8Text, "time");
  return static_cast<int32_t>(((Hours * 60 + Minutes) * 60 + Seconds) * 1000 + Milliseconds);
}

// Where the time begins in a date and time: at the word that holds the first ":", else nowhere.
size_t DisplayTimeStart(std::string_view Text) {
  const size_t Colon = Text.find(':');
  if (Colon == std::string_view::npos) return Text.size();
  const size_t Blank = Text.find_last_of(" \t", Colon);
  return Blank == std::string_view::npos ? 0 : Blank + 1;
}
}  // namespace

uint32_t DurationFromText(std::string_view Text, uint32_t MinVal, uint32_t DefVal, uint32_t MaxVal,
                          bool LocaleSeparators, TParserMessages* Messages) {
  const std::u16string Units = Utf8ToUtf16(Text);
  TDParser Parser(Units);
  Parser.Messages = Messages;
  Parser.UseSeparators(LocaleSeparators);
  return Parser.ReadMs(MinVal, DefVal, MaxVal);
}

// A date as the user writes it, perhaps with a time after it, as in a date field.
double DateFromText(std::string_view Text, TInputFormat Format, TLogger* Logger) {
  return Format == ifIO ? IoDateFromText(Text, Logger) : DateTimeFromText(Text, ifDisplay);
}

double DateTimeFromText(std::string_view Text, TInputFormat Format, TLogger* Logger) {
  if (Format == ifDisplay) {
    const size_t TimeStart = DisplayTimeStart(Text);
    const double Date = DisplayDateFromText(Text.substr(0, TimeStart));
    return TimeStart < Text.size() ? Date + TimeFromText(Text.substr(TimeStart), ifDisplay) : Date;
  }
  const size_t Blank = Text.find(' ');
  if (Blank == std::string_view::npos) return DateFromText(Text, ifIO, Logger);
  const std::string_view Rest = Text.substr(Blank + 1);
  return DateFromText(Text.substr(0, Blank), ifIO, Logger) + TimeFromText(Rest.substr(0, Rest.find('\r')), ifIO);
}

int32_t TimeMsFromText(std::string_view Text, TInputFormat Format) {
  return Format == ifIO ? IoTimeMsFromText(Text) : DisplayTimeMsFromText(Text);
}

double TimeFromText(std::string_view Text, TInputFormat Format) {
  return static_cast<double>(TimeMsFromText(Text, Format)) / MsPerDay;
}
