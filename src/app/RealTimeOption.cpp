#include "app/RealTimeOption.h"

#include "frame/GlobalOptionsDialog.h"
#include "port/RealTime.h"

namespace {
const std::string RowName = "RealTimeScheduling";
}  // namespace

void RWRealTimeOption(TDIniFile& Ini, bool Save) { Ini.RWBool("Options", RowName, RealTimeScheduling, Save); }

TRealTimeOption::TRealTimeOption(TDIniFile& Ini)
    : FRegistration(Ini, {&RealTimeScheduling, [&Ini](bool Save) { RWRealTimeOption(Ini, Save); }}) {
  // A process that may not use it still has the option (it may run elsewhere with the right to);
  // the caption says why it would have no effect here.
  const std::string Caption =
      RealTimeAllowed() ? "Real-Time Scheduling" : "Real-Time Scheduling (needs CAP_SYS_NICE or an RTPRIO limit)";
  AddGlobalOptionsRow({RowName, Caption, vsCheck, 0, 1, [] { return RealTimeScheduling ? 1 : 0; },
                       [](int32_t Value) { RealTimeScheduling = (Value & 1) != 0; }});
}

TRealTimeOption::~TRealTimeOption() { RemoveGlobalOptionsRow(RowName); }
