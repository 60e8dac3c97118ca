#pragma once
// Pins the regional settings for one test and restores them afterwards.

#include <locale.h>

#include <cstdlib>
#include <string>

#include "numeric/OutputFormat.h"

class TRegionalScope {
public:
  explicit TRegionalScope(const TRegionalSettings& Pinned) : FSaved(RegionalSettings) { RegionalSettings = Pinned; }
  ~TRegionalScope() { RegionalSettings = FSaved; }
  TRegionalScope(const TRegionalScope&) = delete;
  TRegionalScope& operator=(const TRegionalScope&) = delete;

private:
  TRegionalSettings FSaved;
};

// The settings of a real locale ("C", or one of those the build compiles for the tests under
// LINTAVO_TEST_LOCALE_DIR: en_US, de_DE, fr_FR and pt_PT, each ".UTF-8"), for one test.
class TLocaleScope : public TRegionalScope {
public:
  explicit TLocaleScope(const std::string& Name) : TRegionalScope(RegionalSettings) {
    // While LOCPATH is set, the C library looks for locales there alone.
    const char* Previous = std::getenv("LOCPATH");
    const std::string Saved = Previous ? Previous : "";
    setenv("LOCPATH", LINTAVO_TEST_LOCALE_DIR, 1);
    if (locale_t Locale = newlocale(LC_ALL_MASK, Name.c_str(), static_cast<locale_t>(0))) {
      freelocale(Locale);
      FLoaded = true;
    }
    LoadRegionalSettings(Name.c_str());
    if (Previous)
      setenv("LOCPATH", Saved.c_str(), 1);
    else
      unsetenv("LOCPATH");
  }
  // False when the locale is missing: the settings are the defaults then.
  bool Loaded() const { return FLoaded; }

private:
  bool FLoaded = false;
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
