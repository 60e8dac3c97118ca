#pragma once
// Pins the regional settings for one test and restores them afterwards.

#include "numeric/OutputFormat.h"

class TRegionalScope {
public:
  explicit TRegionalScope(const TRegionalSettings& Pinned) : FSaved(RegionalSettings) { RegionalSettings = Pinned; }
  ~TRegionalScope() { RegionalSettings = FSaved; }

private:
  TRegionalSettings FSaved;
};

// A German-looking locale: decimal comma, point groups, sign after a space.
inline TRegionalSettings GermanSettings() {
  TRegionalSettings S;
  S.DecimalSeparator = ",";
  S.ThousandSeparator = ".";
  S.IntegerGroupSize = 3;
  S.FractionGroupSize = 0;
  S.LeadingZero = 1;
  S.ListSeparator = ";";
  S.TimeSeparator = ":";
  S.ShortDateFormat = "%d.%m.%Y";
  S.LongTimeFormat = "%H:%M:%S";
  return S;
}
