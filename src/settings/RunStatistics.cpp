#include "settings/RunStatistics.h"

#include "services/File.h"
#include "services/ProjectInfo.h"
#include "options/DIniFile.h"
#include "clock/Clock.h"

TRunStatistics RunStatistics;
uint32_t StartTick = TickCount();

uint32_t ElapsedSinceStart() { return TickCount() - StartTick; }

namespace {
const char* const Section = "Statistics";
}  // namespace

void RWStatistics(TDIniFile& IniFile, bool Save) {
  TRunStatistics& S = RunStatistics;
  // Only the run's first load counts its start and takes the base of its time. A reload of the
  // file changed by another program finds the figures this run saved itself: reading them again
  // would count this start and its time so far twice. The run's own figures stand.
  if (!Save && S.Counted) return;
  if (Save) {
    // Always the base of this run plus its time so far: the periodic saves never count twice.
    S.RunTime = S.RunTimeBase + ElapsedSinceStart();
    S.Version = ProjectInfo(piProductVersion);
  }
  IniFile.RWString(Section, "Version", S.Version, Save);
  IniFile.RWNum(Section, "RunCount", S.RunCount, Save);
  IniFile.RWNum(Section, "RunTime", S.RunTime, Save);
  IniFile.RWNum(Section, "ReadCount", ReadCount, Save);
  IniFile.RWNum(Section, "ReadBytes", ReadBytes, Save);
  IniFile.RWNum(Section, "WriteCount", WriteCount, Save);
  IniFile.RWNum(Section, "WriteBytes", WriteBytes, Save);
  if (Save) return;
  ++S.RunCount;
  S.RunTimeBase = S.RunTime;
  S.Counted = true;
}
