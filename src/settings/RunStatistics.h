#pragma once
// Usage statistics kept over all runs in section "Statistics" of the options file: the version
// that saved last, the number of starts, the total running time and the file layer's transfer
// counters (which thus accumulate over all runs).

#include <cstdint>
#include <string>

class TDIniFile;

struct TRunStatistics {
  std::string Version;
  uint32_t RunCount = 0;
  int64_t RunTime = 0;      // milliseconds over all runs up to the last save
  int64_t RunTimeBase = 0;  // RunTime as read at the start of this run
  bool Counted = false;     // this run's start is counted: later loads leave the figures alone
};

extern TRunStatistics RunStatistics;
// The millisecond tick at which this run started (the running time counts from it).
extern uint32_t StartTick;

// Milliseconds since StartTick; the 32-bit tick wraps after 49.7 days, the difference does not.
uint32_t ElapsedSinceStart();
// Reads (Save false: RunCount then counts this start; only once a run) or writes the "Statistics"
// section.
void RWStatistics(TDIniFile& IniFile, bool Save);
