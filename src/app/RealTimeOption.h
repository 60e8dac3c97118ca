#pragma once
// The option "RealTimeScheduling" of section "Options": whether the runs that time line changes
// (generator, probe, measurements) ask for real-time scheduling. Off unless switched on; stored
// also while off, so that the options file shows it.

#include "options/DIniFile.h"

void RWRealTimeOption(TDIniFile& Ini, bool Save);
// The handler for MainIni.
TRWOptions RealTimeOptionHandler();
