#include "instruments/ProbeVcd.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <numeric>
#include <utility>

#include "services/File.h"
#include "services/ProjectInfo.h"
#include "instruments/BlockWriter.h"
#include "instruments/Probe.h"
#include "numeric/OutputFormat.h"
#include "clock/Clock.h"

namespace {
const char* const LineNames[4] = {"DCD", "RI", "DSR", "CTS"};
const char LineCodes[4] = {'D', 'R', 'S', 'C'};

// Times of the dump: a damaged recording may pass the 64-bit range.
using TTime = unsigned __int128;

// A VCD time unit: 10^-Exponent seconds, from "1 s" down to "1 fs".
struct TTimescale {
  int Exponent;
  TTime PerSecond;
  std::string Text() const {
    static const char* const Numbers[] = {"1", "100", "10"};
    static const char* const Units[] = {"s", "ms", "us", "ns", "ps", "fs"};
    return std::string(Numbers[Exponent % 3]) + " " + Units[(Exponent + 2) / 3];
  }
};
constexpr int FinestExponent = 15;

TTime Gcd(TTime A, TTime B) {
  // In 64 bits where both fit: a recording's times nearly always do, and that is much faster.
  while (A >> 64 != 0 || B >> 64 != 0) {
    if (B == 0) return A;
    A = std::exchange(B, A % B);
  }
  return std::gcd(uint64_t(A), uint64_t(B));
}

TTime Distance(int64_t From, int64_t To) {
  const __int128 Ticks = __int128(To) - From;
  return Ticks < 0 ? TTime(-Ticks) : TTime(Ticks);
}

bool LevelsDiffer(const TStat& A, const TStat& B) {
  for (int Line = 0; Line < 4; ++Line)
    if ((A.Inp[Line] != 0) != (B.Inp[Line] != 0)) return true;
  return false;
}

// The coarsest unit in which the time of every change is a whole number: the recording's real
// resolution, so that a viewer that makes a sample of each unit (sigrok, PulseView) makes no
// more than it needs. When no unit holds every time exactly (a counter rate such as 3579545 Hz),
// the coarsest unit not longer than a counter tick, the times rounded to it.
TTimescale ChooseTimescale(int64_t Frequency) {
  TTime Step = 0;  // the greatest common divisor of the times, in ticks
  for (int32_t i = 1; i < ProbeRecordCount && Step != 1; ++i)  // a step of one tick stays one
    if (LevelsDiffer(ProbeRecords[size_t(i)], ProbeRecords[size_t(i) - 1]))
      Step = Gcd(Step, Distance(ProbeRecords[0].Tim, ProbeRecords[size_t(i)].Tim));
  const auto Rate = TTime(Frequency);
  TTime PerSecond = 1;
  for (int Exponent = 0; Exponent <= FinestExponent; ++Exponent, PerSecond *= 10)
    if ((Step % Rate) * (PerSecond % Rate) % Rate == 0) return {Exponent, PerSecond};
  PerSecond = 1;
  int Exponent = 0;
  for (; Exponent < FinestExponent && PerSecond < Rate; ++Exponent) PerSecond *= 10;
  return {Exponent, PerSecond};
}

// A time stamp in decimal: the times of a damaged recording may pass the 64-bit range.
char* WriteTime(char* Out, TTime Time) {
  if (Time >> 64 == 0) return std::to_chars(Out, Out + 20, uint64_t(Time)).ptr;
  char Digits[40];
  char* First = std::end(Digits);
  do {
    *--First = char('0' + int(Time % 10));
    Time /= 10;
  } while (Time > 0);
  return std::copy(First, std::end(Digits), Out);
}

// The value and code of each line, one a line: every line with no record Before, else the lines
// that changed.
char* WriteLevels(char* Out, const TStat& Record, const TStat* Before) {
  for (int Line = 0; Line < 4; ++Line)
    if (!Before || (Before->Inp[Line] != 0) != (Record.Inp[Line] != 0)) {
      *Out++ = Record.Inp[Line] ? '1' : '0';
      *Out++ = LineCodes[Line];
      *Out++ = '\n';
    }
  return Out;
}

std::string Levels(const TStat& Record) {
  char Text[12];
  return std::string(Text, WriteLevels(Text, Record, nullptr));
}
}  // namespace

bool SaveProbeVcd(const std::string& FileName, const TProbeProgress& Progress) {
  TFile File;
  File.Charset = fcAnsi;
  if (!File.Open(FileName, fmRewrite, FileFlagSequentialScan | FileFlagNoByteOrderMark)) return false;
  const int64_t Frequency = std::max<int64_t>(PerformanceFrequency, 1);
  const TTimescale Scale = ChooseTimescale(Frequency);
  std::string Head = "$date " + FormatDateTimeText(0, 0, ProbeStartTime) + " $end\n$version " +
                     ProjectInfo(piProductName) + " " + ProjectInfo(piFileVersion) + " $end\n$timescale " +
                     Scale.Text() + " $end\n$scope module probe $end\n";
  for (int Line = 0; Line < 4; ++Line)
    Head += std::string("$var wire 1 ") + LineCodes[Line] + " " + LineNames[Line] + " $end\n";
  Head += "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
  Head += ProbeRecordCount > 0 ? Levels(ProbeRecords[0]) : "xD\nxR\nxS\nxC\n";
  File.WriteNoConversion(Head + "$end\n");
  // Times strictly increase: a record that is not later than the one before (only a damaged
  // file holds such) is moved one unit after it.
  TBlockWriter Writer(File);
  TTime Last = 0, Longest = 1;
  for (int32_t i = 1; i < ProbeRecordCount; ++i) {
    if (!ProgressGoesOn(Progress, i, ProbeRecordCount)) return CancelSave(File, FileName);
    const TStat& Record = ProbeRecords[size_t(i)];
    if (!LevelsDiffer(Record, ProbeRecords[size_t(i) - 1])) continue;
    const __int128 Ticks = __int128(Record.Tim) - ProbeRecords[0].Tim;
    const __int128 Rounded =
        Scale.PerSecond == TTime(Frequency) ? Ticks : (Ticks * __int128(Scale.PerSecond) + Frequency / 2) / Frequency;
    const TTime Time = std::max(Rounded > 0 ? TTime(Rounded) : 0, Last + 1);
    Longest = std::max(Longest, Time - Last);
    Last = Time;
    char* Out = Writer.Room();
    *Out++ = '#';
    Out = WriteTime(Out, Time);
    *Out++ = '\n';
    if (!Writer.Take(WriteLevels(Out, Record, &ProbeRecords[size_t(i) - 1]))) break;  // reported
  }
  // The dump ends a clear interval after the last change (the longest between two changes), so
  // that a reader that merges units into coarser samples (sigrok's "downsample") still gives the
  // last change a sample of its own.
  char* Out = Writer.Room();
  *Out++ = '#';
  Out = WriteTime(Out, Last + Longest);
  *Out++ = '\n';
  Writer.Take(Out);
  Writer.Flush();
  File.Truncate();
  return File.Close(true, false);
}
