/*
 * Keeps the global options as a fixed table of names, kinds, defaults and limits, plus the current
 * values and the load defaults. Both arrays are indexed by TGlobalOption, which RWGlobalOptions
 * and the other functions rely on. Values read from the INI file pass through GlobalOptionValue,
 * so they stay within each option's range.
 */
#include "settings/GlobalOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

#include "options/DIniFile.h"

namespace {
constexpr int32_t Lowest = std::numeric_limits<int32_t>::min();
constexpr int32_t Highest = std::numeric_limits<int32_t>::max();

// Rows follow TGlobalOption order; OptionTable[Option] indexes by it.
const std::array<TOption, GlobalOptionCount> OptionTable = {{
    {"StartMenuIcon", vsCheck, 0, 1, 0, 0, ""},
    {"DesktopIcon", vsCheck, 0, 1, 0, 0, ""},
    {"QuickLaunchIcon", vsCheck, 0, 1, 0, 0, ""},
    {"RunAfterStartUp", vsCheck, 0, 0, 0, 0, ""},
    {"ShowSplashScreenWhenApplicationStarts", vsCheck, 0, 1, 0, 0, ""},
    {"WindowBackgroundTexture", vsCheck, 0, 1, 0, 0, ""},
    {"WindowBackgroundColor", vsColor, 0, clBtnFace, Lowest, Highest, ""},
    {"AutomaticallyCheckForUpdate", vsCheck, 0, 1, 0, 0, ""},
    {"CheckForUpdateDaysPeriod", vsSpin, 0, 14, 0, 365, ""},
}};

const char* const GlobalSection = "Global Options";
}  // namespace

TGlobalValue GlobalOptions[GlobalOptionCount];
int32_t GlobalOptionDefaults[GlobalOptionCount];

const TOption& GlobalOptionInfo(TGlobalOption Option) { return OptionTable[Option]; }

// Sets both the current values and the load defaults back to the table's defaults, which also
// discards defaults that RWCommonSettings took from old keys.
void ResetGlobalOptions() {
  for (int i = 0; i < GlobalOptionCount; ++i) {
    GlobalOptions[i].Num = OptionTable[i].Default;
    GlobalOptionDefaults[i] = OptionTable[i].Default;
  }
}

namespace {
// The values exist before anything reads them.
const bool Initialised = (ResetGlobalOptions(), true);
}  // namespace

int32_t GlobalOptionValue(TGlobalOption Option, int32_t Value) {
  const TOption& Info = OptionTable[Option];
  // Check options keep only the lowest bit: 3 gives 1 and 2 gives 0. They also return before the
  // clamp, so their limits are never used.
  if (Info.Typ == vsCheck) return Value & 1;
  return std::clamp(Value, Info.Minimum, Info.Maximum);
}

std::string GlobalOptionCaption(TGlobalOption Option) {
  const std::string& Name = OptionTable[Option].Name;
  std::string Caption;
  for (size_t i = 0; i < Name.size(); ++i) {
    // Puts a blank before every capital except the first: "DesktopIcon" becomes "Desktop Icon".
    if (i > 0 && std::isupper(static_cast<unsigned char>(Name[i]))) Caption += ' ';
    Caption += Name[i];
  }
  return Caption;
}

void RWGlobalOptions(TDIniFile& Ini, bool Save) {
  for (int i = 0; i < GlobalOptionCount; ++i) {
    const auto Option = TGlobalOption(i);
    // Loading falls back on the option's default, not on the value it has now.
    int32_t Value = Save ? GlobalOptions[i].Num : GlobalOptionDefaults[i];
    Ini.RWNum(GlobalSection, OptionTable[i].Name, Value, Save);
    // A loaded value is normalised before it is stored, so a check value of 2 is stored as 0.
    if (!Save) GlobalOptions[i].Num = GlobalOptionValue(Option, Value);
  }
}
