#include "instruments/Probe.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "numeric/OutputFormat.h"
#include "clock/Clock.h"
#include "clock/TickNumbers.h"
#include "port/RS232.h"
#include "port/RealTime.h"
#include "port/SleepSpin.h"

std::vector<TStat> ProbeRecords;
int32_t ProbeRecordCount = 0;
int64_t ChangeCounts[4] = {};
double ProbeStartTime = 0;
bool ProbeRunning = false;
int64_t ProbeStoreLimit = int64_t(1) << 30;

namespace {
// DCD, RI, DSR and CTS lie side by side in LineState: one 32-bit load compares all four.
static_assert(offsetof(TLineState, RI) == 1 && offsetof(TLineState, DSR) == 2 && offsetof(TLineState, CTS) == 3);
inline uint32_t InputLevels() {
  uint32_t Levels;
  std::memcpy(&Levels, &LineState.DCD, sizeof Levels);
  return Levels;
}

// Appends a record, growing the store when it is full; false when it cannot grow.
bool Append(int64_t Now, uint32_t Levels) {
  int64_t Needed = int64_t(ProbeRecordCount) + 1;
  if (GrowToPowerOfTwo(static_cast<int64_t>(ProbeRecords.size()), Needed)) {
    if (Needed > ProbeStoreLimit) return false;
    try {
      ProbeRecords.resize(static_cast<size_t>(Needed));
    } catch (const std::bad_alloc&) {
      return false;
    } catch (const std::length_error&) {
      return false;
    }
  }
  TStat& Record = ProbeRecords[ProbeRecordCount];
  Record.Tim = Now;
  std::memcpy(Record.Inp, &Levels, sizeof Levels);
  ++ProbeRecordCount;
  return true;
}
}  // namespace

bool GrowToPowerOfTwo(int64_t Capacity, int64_t& Needed) {
  if (Capacity < Needed) {
    int64_t Power = 8;
    while (Power < Needed) Power <<= 1;
    Needed = Power;
    return true;
  }
  return Capacity > Needed && Needed == 0;
}

void ClearProbeRecords() {
  std::vector<TStat>().swap(ProbeRecords);  // gives the memory back, which clear() would keep
  ProbeRecordCount = 0;
  for (int64_t& Count : ChangeCounts) Count = 0;
}

TProbeRun RunProbeCapture(TLoopWindow& Window) {
  // Before the store is filled: with the memory locked, the zero-filling below is what brings
  // every page of the store in, so the first records do not fault.
  const TRealTimeScope RealTime;
  ProbeStartTime = LocalNow();
  ClearProbeRecords();
  ProbeRecords.assign(ProbeFirstCapacity, TStat{});

  // The levels to compare with are read at the start, as every pass reads them after its counter
  // value: a change while the store was being filled happened before the start and is no record.
  TProbeRun Run;
  const int64_t Start = PerformanceCounter();
  ReadInputLines();
  uint32_t Previous = InputLevels();
  Run.Start = Start;
  int64_t NextLook = Start, Now = Start;
  // In real-time, the loop rests for a moment every quarter millisecond: the kernel would
  // otherwise stop it for 50 ms in every second, which loses every change in that time.
  TSleepSpin Rests;
  while (ProbeRunning) {
    Now = PerformanceCounter();
    ReadInputLines();
    const uint32_t Levels = InputLevels();
    if (Levels != Previous) [[unlikely]] {
      if (!Append(Now, Levels)) {
        ProbeRunning = false;  // out of memory: the records taken so far stay
        Run.StoreFull = true;
        break;
      }
      const uint32_t Changed = Levels ^ Previous;
      for (int Line = 0; Line < 4; ++Line) ChangeCounts[Line] += (Changed >> (8 * Line)) & 0xFF ? 1 : 0;
      Previous = Levels;
    }
    ++Run.Passes;
    if (LookDue(Now, NextLook)) [[unlikely]]
      BusyLoopLook(Window, NextLook);
    Rests.RestWhenDue(Now);
  }
  Run.Elapsed = Now - Start;
  return Run;
}

int64_t ProbeLoopRate(const TProbeRun& Run) {
  return RoundedHertz(Run.Passes, Run.Elapsed);
}
