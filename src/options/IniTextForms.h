#pragma once
// The text forms of typed values in the options file, and their lenient readers.

#include <cstdint>
#include <string>
#include <string_view>

// Every "," dropped, then leading blanks, a run of "+" and "-" (each "-" flips the sign) and the
// decimal digits up to the first other character; no digits give 0. Beyond the range the value
// stays at its nearest end.
int64_t LenientInt64FromText(std::string_view Text, int64_t MinVal, int64_t MaxVal);
// Plain decimal digits with "." and as many fraction digits as needed; a value beyond what the
// plain form holds in exponent form, so that it reads back.
std::string IniNumberText(long double Value);
// "yyyy-mm-dd", empty for 0.
std::string IniDateText(double Date);
// "hh:mm:ss" of the fraction of the day, with ".mmm" (trailing zeros dropped) for milliseconds.
std::string IniTimeText(double Time);
// The date form, a blank and the time form; empty for 0.
std::string IniDateTimeText(double DateTime);
