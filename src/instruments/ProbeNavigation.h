#pragma once
// Finding places in a recording: the changes of one line, and a time typed by the user.

#include <cstdint>
#include <string_view>

// True when Line changes level at Record (against the record before it; record 0 has none).
bool ChangesAt(int Line, int32_t Record);
// The first change of Line after record From, or the last before record From; -1 when none.
int32_t NextChange(int Line, int32_t From);
int32_t PreviousChange(int Line, int32_t From);

// Seconds typed as number entry reads them, with an optional SI prefix and unit: "1.5m",
// "1500u", "1500 µs", "2 ms", "0.5 s", "3*250u". Raises EConvertError for a refused text.
long double SecondsFromText(std::string_view Text, bool LocaleSeparators);
