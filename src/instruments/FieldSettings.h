#pragma once
// The settings the main window's fields hold for the instruments, with the names, the texts they
// start with and the limits of number entry: one table that the window and the command-line
// companion both read, so that a setting means the same in either.

#include <string>
#include <vector>

// The options file holds the fields with "." and no grouping when this key has this value; a file
// without the mark holds them as typed under the user's separators.
inline constexpr const char* FieldNumbersKey = "FieldNumbers";
inline constexpr const char* PlainFieldNumbers = "Plain";

// How a field's text is read.
enum TFieldReading {
  frNumber,   // a number within the limits
  frRatio,    // on to off, written "1:2" or as a number
  frInteger,  // a whole number within the limits
};

struct TFieldSetting {
  const char* Key;      // the key in section "Options" of the options file
  const char* Initial;  // the text the field starts with (what an options file without the key gives)
  long double Min, Default, Max;  // Default: what an empty text reads as
  const char* Unit;     // for captions and headers ("V", "Ohm", "F", "Hz"; empty for none)
  bool Stored = true;   // kept in the options file from one run to the next
  TFieldReading Reading = frNumber;
};

// The fields, by the window's control.
extern const TFieldSetting FieldInterrupt;  // ComboBoxInt, "Interrupts [1/s]"
extern const TFieldSetting FieldUP, FieldUN;  // Common: +U and -U of an output line
extern const TFieldSetting FieldCrumb, FieldF, FieldGR, FieldGC, FieldSPP, FieldGU;  // Generator
extern const TFieldSetting FieldRU, FieldRC;  // Get R
extern const TFieldSetting FieldUC, FieldUR, FieldUMax, FieldUMin;  // Get U
extern const TFieldSetting FieldURC, FieldURB;  // Get H
extern const TFieldSetting FieldCR;  // Get C
extern const TFieldSetting FieldIn8Clock, FieldOut8Clock, FieldOut8Data;  // In 8, Out 8

// Every field above, in the order of the window's tabs.
const std::vector<const TFieldSetting*>& FieldSettings();
// The field stored or named under Key (case-sensitive, as the options file); null for none.
const TFieldSetting* FindFieldSetting(const std::string& Key);

// Reads a field's text as the window does; raises EConvertError for a text number entry refuses.
// LocaleSeparators: the user's decimal and thousands separators, else "." and ",".
long double ReadFieldText(const TFieldSetting& Field, const std::string& Text, bool LocaleSeparators);
