#include "instruments/ProbeVcd.h"

#include <algorithm>

#include "frame/File.h"
#include "frame/ProjectInfo.h"
#include "instruments/Probe.h"
#include "numeric/OutputFormat.h"
#include "port/Clock.h"

namespace {
const char* const LineNames[4] = {"DCD", "RI", "DSR", "CTS"};
const char LineCodes[4] = {'D', 'R', 'S', 'C'};

struct TTimescale {
  const char* Unit;
  __int128 PerSecond;
};
const TTimescale Timescales[] = {{"1 s", 1}, {"1 ms", 1000}, {"1 us", 1000000}, {"1 ns", 1000000000}};

// The coarsest unit in which every counter tick is a whole number; nanoseconds, rounded, for a
// rate that none divides.
const TTimescale& ChooseTimescale(int64_t Frequency) {
  for (const TTimescale& Scale : Timescales)
    if (Scale.PerSecond % Frequency == 0) return Scale;
  return Timescales[3];
}

// A time stamp in decimal: the times of a damaged recording may pass the 64-bit range.
std::string TimeText(unsigned __int128 Time) {
  std::string Digits;
  do {
    Digits.insert(Digits.begin(), char('0' + int(Time % 10)));
    Time /= 10;
  } while (Time > 0);
  return Digits;
}

std::string Levels(const TStat& Record, const TStat* Before) {
  std::string Text;
  for (int Line = 0; Line < 4; ++Line)
    if (!Before || (Before->Inp[Line] != 0) != (Record.Inp[Line] != 0))
      Text += std::string(1, Record.Inp[Line] ? '1' : '0') + LineCodes[Line] + "\n";
  return Text;
}
}  // namespace

bool SaveProbeVcd(const std::string& FileName) {
  TFile File;
  File.Charset = fcAnsi;
  if (!File.Open(FileName, fmRewrite, FileFlagSequentialScan | FileFlagNoByteOrderMark)) return false;
  const TTimescale& Scale = ChooseTimescale(std::max<int64_t>(PerformanceFrequency, 1));
  std::string Head = "$date " + FormatDateTimeText(0, 0, ProbeStartTime) + " $end\n$version " +
                     ProjectInfo(piProductName) + " " + ProjectInfo(piFileVersion) + " $end\n$timescale " +
                     Scale.Unit + " $end\n$scope module probe $end\n";
  for (int Line = 0; Line < 4; ++Line)
    Head += std::string("$var wire 1 ") + LineCodes[Line] + " " + LineNames[Line] + " $end\n";
  Head += "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
  Head += ProbeRecordCount > 0 ? Levels(ProbeRecords[0], nullptr) : "xD\nxR\nxS\nxC\n";
  File.WriteNoConversion(Head + "$end\n");
  // Times strictly increase: a record that is not later than the one before (only a damaged
  // file holds such) is moved one unit after it.
  __int128 Last = 0;
  for (int32_t i = 1; i < ProbeRecordCount; ++i) {
    const std::string Changes = Levels(ProbeRecords[size_t(i)], &ProbeRecords[size_t(i) - 1]);
    if (Changes.empty()) continue;
    const __int128 Ticks = __int128(ProbeRecords[size_t(i)].Tim) - ProbeRecords[0].Tim;
    __int128 Time = (Ticks * Scale.PerSecond + PerformanceFrequency / 2) / PerformanceFrequency;
    Time = std::max(Time, Last + 1);
    Last = Time;
    File.WriteNoConversion("#" + TimeText(Time) + "\n" + Changes);
  }
  // A reader may drop changes at the very last time stamp: one more ends the dump.
  File.WriteNoConversion("#" + TimeText(Last + 1) + "\n");
  File.Truncate();
  return File.Close(true, false);
}
