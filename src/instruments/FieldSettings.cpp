/*
 * Defines the field table and reads a field's text by that field's rule and limits. Each entry
 * gives key, initial text, minimum, default, maximum and unit; Stored and Reading stay true and
 * frNumber unless given. FieldSettings lists the entries once, FindFieldSetting searches that
 * list, and ReadFieldText chooses its reader by Reading.
 */
#include "instruments/FieldSettings.h"

#include <algorithm>

#include "numeric/DParser.h"

// Interrupt starts with an empty text, which reads as its Default of 25 per second.
const TFieldSetting FieldInterrupt{"Interrupt", "", 0.01L, 25, 100, "1/s"};
const TFieldSetting FieldUP{"UP", "11.5", -1000, 11.5L, 1000, "V"};
const TFieldSetting FieldUN{"UN", "-11.5", -1000, -11.5L, 1000, "V"};
const TFieldSetting FieldCrumb{"Crumb", "1:1", 0.000001L, 1, 1000000, "", true, frRatio};
const TFieldSetting FieldF{"Frequency", "10", 0.01L, 10, 2147483647, "Hz"};
const TFieldSetting FieldGR{"GR", "13.5", 1, 1000, 1000000, "Ohm"};
const TFieldSetting FieldGC{"GC", "1e-6", 1e-15L, 0.000001L, 1, "F"};
const TFieldSetting FieldSPP{"SPP", "3", 1, 3, 8, "", false, frInteger};
const TFieldSetting FieldGU{"U", "1", 0, 1, 10, "V", false};
const TFieldSetting FieldRU{"RU", "2", 0, 13.5L, 30, "V"};
const TFieldSetting FieldRC{"RC", "1e-6", 1e-15L, 0.000001L, 1, "F"};
const TFieldSetting FieldUC{"UC", "100e-9", 1e-15L, 0.0000001L, 1, "F"};
const TFieldSetting FieldUR{"UR", "1e5", 1, 100000, 1000000000, "Ohm"};
const TFieldSetting FieldUMax{"UMax", "7.5", -30, 7.5L, 30, "V"};
const TFieldSetting FieldUMin{"UMin", "-7.5", -30, -7.5L, 30, "V"};
const TFieldSetting FieldURC{"URC", "1000", 1, 1000, 1000000000, "Ohm"};
const TFieldSetting FieldURB{"URB", "10000", 1, 10000, 1000000000, "Ohm"};
const TFieldSetting FieldCR{"CR", "1000000", 1, 1000000, 1e20L, "Ohm"};
const TFieldSetting FieldIn8Clock{"In8Clock", "10000", 1, 1000, 1000000, "Hz", false};
const TFieldSetting FieldOut8Clock{"Out8Clock", "10000", 1, 1000, 1000000, "Hz", false};
// The initial text sums to 170, the Default.
const TFieldSetting FieldOut8Data{"Out8Data", "128 + 32 +  8 + 2", 0, 170, 255, "", false, frInteger};

const std::vector<const TFieldSetting*>& FieldSettings() {
  // Built on the first call and shared after it; a field left out of this list cannot be found by
  // key.
  static const std::vector<const TFieldSetting*> All = {
      &FieldInterrupt, &FieldUN, &FieldUP, &FieldCrumb, &FieldGR, &FieldGC, &FieldSPP, &FieldGU, &FieldF,
      &FieldRU, &FieldRC, &FieldUMax, &FieldUMin, &FieldUC, &FieldUR, &FieldURC, &FieldURB, &FieldCR,
      &FieldIn8Clock, &FieldOut8Clock, &FieldOut8Data};
  return All;
}

const TFieldSetting* FindFieldSetting(const std::string& Key) {
  // A linear search comparing key texts; the first match wins.
  for (const TFieldSetting* Field : FieldSettings())
    if (Key == Field->Key) return Field;
  return nullptr;
}

long double ReadFieldText(const TFieldSetting& Field, const std::string& Text, bool LocaleSeparators) {
  switch (Field.Reading) {
    case frRatio: {
      std::string Quotient = Text;
      // Colons become slashes, so "1:2" reaches the number reader as "1/2".
      std::replace(Quotient.begin(), Quotient.end(), ':', '/');
      return NumberFromText(Quotient, LocaleSeparators, nullptr, Field.Min, Field.Default, Field.Max);
    }
    case frInteger:
      // The limits are narrowed to int32_t, which both integer fields' limits fit (SPP 1 to 8,
      // Out8Data 0 to 255).
      return IntegerFromText(Text, LocaleSeparators, static_cast<int32_t>(Field.Min), static_cast<int32_t>(Field.Default),
                             static_cast<int32_t>(Field.Max), 1, nullptr);
    case frNumber:
      // Plain numbers, and any Reading outside the enum, take the call after the switch.
      break;
  }
  return NumberFromText(Text, LocaleSeparators, nullptr, Field.Min, Field.Default, Field.Max);
}
