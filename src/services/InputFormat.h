#pragma once
// Durations, dates and times read from text: durations as the user types them (seconds,
// minutes:seconds, hours:minutes:seconds), dates and times in the fixed forms of stored files
// (ifIO) or in the user's locale forms (ifDisplay).
//
// Dates and times are date-time values as in OutputFormat.h: days since 1899-12-30, the time of
// day as the fraction of a day.

#include <cstdint>
#include <string>
#include <string_view>

#include "numeric/ParserMsg.h"

class TLogger;

enum TInputFormat { ifIO, ifDisplay };

// The user's locale forms, as the window layer takes them from the locale at start: the short
// date and time patterns in Qt's notation ("dd.MM.yy", "h:mm AP") and the AM/PM designators.
// Only the order of day, month and year is taken from the date pattern; the readers are lenient
// about separators.
struct TDisplayForms {
  std::string DateFormat = "yyyy-MM-dd";
  std::string TimeFormat = "HH:mm:ss";
  std::string AmText = "AM";
  std::string PmText = "PM";
};
extern TDisplayForms DisplayForms;

// Milliseconds within [MinVal, MaxVal]; a text without a number gives DefVal. Messages go to the
// list; without one they are dropped and the value is returned all the same.
uint32_t DurationFromText(std::string_view Text, uint32_t MinVal, uint32_t DefVal, uint32_t MaxVal,
                          bool LocaleSeparators, TParserMessages* Messages);

// ifIO: "12/24/2010", "2010-12-24", "2010:12:24", "24.12.2010", "101224", "20101224"; empty or
// none of these shapes gives 0. An impossible date gives 0 and "Invalid date %1.": to Logger as
// a warning when one is given, else as an error report to the user.
// ifDisplay: the locale's order of day, month and year (a time after it counts too); a bad text
// raises EConvertError.
double DateFromText(std::string_view Text, TInputFormat Format, TLogger* Logger = nullptr);
// The date up to the first blank and the time after it (up to a carriage return); an impossible
// date is told as DateFromText tells it.
double DateTimeFromText(std::string_view Text, TInputFormat Format, TLogger* Logger = nullptr);
// Milliseconds since midnight. ifIO never fails: "12:34:56.5", "5" (seconds), "1:05".
int32_t TimeMsFromText(std::string_view Text, TInputFormat Format);
double TimeFromText(std::string_view Text, TInputFormat Format);
