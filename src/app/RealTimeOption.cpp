#include "app/RealTimeOption.h"

#include "port/RealTime.h"

void RWRealTimeOption(TDIniFile& Ini, bool Save) { Ini.RWBool("Options", "RealTimeScheduling", RealTimeScheduling, Save); }

TRWOptions RealTimeOptionHandler() {
  return {&RealTimeScheduling, [](bool Save) { RWRealTimeOption(*MainIni, Save); }};
}
