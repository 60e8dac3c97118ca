#pragma once
// The option "RealTimeScheduling" of section "Options": whether the runs that time line changes
// (generator, probe, measurements) ask for real-time scheduling. Off unless switched on, in the
// options file or as the row "Real-Time Scheduling" of "Global Options"; stored also while off,
// so that the options file shows it.

#include "options/DIniFile.h"

void RWRealTimeOption(TDIniFile& Ini, bool Save);

// For the program's run: loads the option, offers it in "Global Options", and at the end takes
// the row away and stores the option.
class TRealTimeOption {
public:
  explicit TRealTimeOption(TDIniFile& Ini);
  ~TRealTimeOption();
  TRealTimeOption(const TRealTimeOption&) = delete;
  TRealTimeOption& operator=(const TRealTimeOption&) = delete;

private:
  TRWRegistration FRegistration;
};
