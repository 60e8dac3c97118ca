#pragma once
// The global options every program of this family shares: which shortcuts exist, start at log-in,
// the splash picture, the window look and the automatic update check. One table describes them
// (name, kind of control, default, limits); their values live beside it. The options file keeps
// them in section "Global Options", one key per option, named as the table names it.

#include <cstdint>
#include <string>

class TDIniFile;

enum TGlobalOption {
  goStartMenuIcon,
  goDesktopIcon,
  goQuickLaunchIcon,
  goRunAfterStartUp,
  goShowSplashScreenWhenApplicationStarts,
  goWindowBackgroundTexture,
  goWindowBackgroundColor,
  goAutomaticallyCheckForUpdate,
  goCheckForUpdateDaysPeriod,
  GlobalOptionCount
};

// How an option is shown and read: a check box (only bit 0 counts), a number in a spin box, or a
// colour.
enum TVisualStyle { vsCheck, vsSpin, vsColor };

struct TOption {
  std::string Name;  // the key in the options file, and the caption's source
  TVisualStyle Typ;
  int32_t Reserved;
  int32_t Default;
  int32_t Minimum;
  int32_t Maximum;
  std::string DefaultStr;
};

// An option's value; these options are all whole numbers.
struct TGlobalValue {
  int32_t Num;
};

// "The system's button-face colour": a colour value that names no fixed colour but the one the
// desktop gives buttons. Plain colours are 0x00BBGGRR.
inline constexpr int32_t clBtnFace = int32_t(0x8000000F);

const TOption& GlobalOptionInfo(TGlobalOption Option);
// The current value, and the defaults reading falls back on (the legacy keys change two of them).
extern TGlobalValue GlobalOptions[GlobalOptionCount];
extern int32_t GlobalOptionDefaults[GlobalOptionCount];
// Back to the table's values and defaults (tests; a program starts with them).
void ResetGlobalOptions();
inline bool GlobalOptionOn(TGlobalOption Option) { return (GlobalOptions[Option].Num & 1) != 0; }

// A value as the option holds it: a check keeps only bit 0, any other option is held to its limits.
int32_t GlobalOptionValue(TGlobalOption Option, int32_t Value);
// "ShowSplashScreenWhenApplicationStarts" -> "Show Splash Screen When Application Starts".
std::string GlobalOptionCaption(TGlobalOption Option);

// Reads (Save false) or writes the options in section "Global Options", in table order.
void RWGlobalOptions(TDIniFile& Ini, bool Save);
