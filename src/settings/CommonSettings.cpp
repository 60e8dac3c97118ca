/*
 * Reads or writes the program-wide settings in one pass over an INI file, carrying old keys over
 * into the global option defaults.
 */
#include "settings/CommonSettings.h"

#include "settings/GlobalOptions.h"
#include "services/MessageSounds.h"
#include "settings/RunStatistics.h"
#include "options/DIniFile.h"

double LastUpdate = 0;

namespace {
const char* const OptionsSection = "Options";

struct TLegacyKey {
  const char* Key;
  TGlobalOption Option;
};
constexpr TLegacyKey LegacyKeys[] = {
    {"ViewSplashScreen", goShowSplashScreenWhenApplicationStarts},
    {"AutomaticallyCheckForUpdate", goAutomaticallyCheckForUpdate},
};
}  // namespace

void RWCommonSettings(TDIniFile& Ini, bool Save) {
  // Must come before RWGlobalOptions, because loading there falls back on GlobalOptionDefaults, so
  // an old key's value becomes the option's value when the newer key is absent.
  for (const TLegacyKey& Legacy : LegacyKeys) {
    if (Save)
      Ini.DeleteValue(OptionsSection, Legacy.Key);
    else if (Ini.ValueExists(OptionsSection, Legacy.Key))
      GlobalOptionDefaults[Legacy.Option] = Ini.ReadNum(OptionsSection, Legacy.Key, int32_t(1));
  }
  RWStatistics(Ini, Save);
  RWGlobalOptions(Ini, Save);
  Ini.RWDateTime(OptionsSection, "LastUpdate", LastUpdate, Save);
  Ini.RWBool("Sounds", "MessageSounds", MessageSoundsOn, Save);
}
