#pragma once
// The settings the common menu keeps for the whole program: settings of older versions carried
// over once, the run statistics, the global options and the time of the last update check.

class TDIniFile;

// Date-time of the last update check (days since 1899-12-30); 0 before the first.
extern double LastUpdate;

// Loading: "ViewSplashScreen" and "AutomaticallyCheckForUpdate" of section "Options", when
// present, become the defaults of their global options; then "Statistics", "Global Options" and
// "LastUpdate". Saving writes the same and deletes the two old keys.
void RWCommonSettings(TDIniFile& Ini, bool Save);
