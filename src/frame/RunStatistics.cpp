/*
 * Keeps the program's run statistics in the "Statistics" section of an ini file: version, number
 * of runs, total run time, and the read and write counters. RWStatistics loads them once at start,
 * which counts this run and fixes the run-time base. Every later call with Save writes them back.
 */
#include "frame/RunStatistics.h"

#include "frame/File.h"
#include "frame/ProjectInfo.h"
#include "options/DIniFile.h"
#include "port/Clock.h"

TRunStatistics RunStatistics;
// Taken when globals are initialized, so elapsed time counts from program load.
uint32_t StartTick = TickCount();

uint32_t ElapsedSinceStart() { return TickCount() - StartTick; }

namespace {
const char* const Section = "Statistics";
}  // namespace

void RWStatistics(TDIniFile& IniFile, bool Save) {
  TRunStatistics& S = RunStatistics;
  if (Save) {
    // Always the base of this run plus its time so far: the periodic saves never count twice.
    S.RunTime = S.RunTimeBase + ElapsedSinceStart();
    S.Version = ProjectInfo(piProductVersion);
    IniFile.WriteString(Section, "Version", S.Version);
    IniFile.WriteNum(Section, "RunCount", int64_t(S.RunCount));
    IniFile.WriteNum(Section, "RunTime", S.RunTime);
    IniFile.WriteNum(Section, "ReadCount", int32_t(ReadCount));
    IniFile.WriteNum(Section, "ReadBytes", ReadBytes);
    IniFile.WriteNum(Section, "WriteCount", int32_t(WriteCount));
    IniFile.WriteNum(Section, "WriteBytes", WriteBytes);
    return;
  }
  // The in-memory values are the defaults, so a missing key keeps what is already held.
  S.Version = IniFile.ReadString(Section, "Version", S.Version);
  S.RunCount = uint32_t(IniFile.ReadNum(Section, "RunCount", int64_t(S.RunCount)));
  S.RunTime = IniFile.ReadNum(Section, "RunTime", S.RunTime);
  ReadCount = uint32_t(IniFile.ReadNum(Section, "ReadCount", int32_t(ReadCount)));
  ReadBytes = IniFile.ReadNum(Section, "ReadBytes", ReadBytes);
  WriteCount = uint32_t(IniFile.ReadNum(Section, "WriteCount", int32_t(WriteCount)));
  WriteBytes = IniFile.ReadNum(Section, "WriteBytes", WriteBytes);
  ++S.RunCount;
  // Later saves add only this run's elapsed time to the loaded total. Example: a stored RunTime of
  // 5000 gives a base of 5000. A save at 3000 ticks writes 8000, and one at 7000 writes 12000, not
  // 15000.
  S.RunTimeBase = S.RunTime;
}
