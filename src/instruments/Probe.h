#pragma once
// The logic probe: a busy loop that records every change of DCD, RI, DSR and CTS with the
// counter value of the pass that saw it.

#include <cstdint>
#include <vector>

#include "instruments/BusyLoop.h"

#pragma pack(push, 1)
// One change: the counter value and the levels of DCD, RI, DSR, CTS after it. The same 12 bytes
// in memory and in recording files.
struct TStat {
  int64_t Tim;
  uint8_t Inp[4];
};
#pragma pack(pop)
static_assert(sizeof(TStat) == 12, "TStat is stored as 12 bytes");

// The record store; its size is its capacity, the valid records are the first ProbeRecordCount.
extern std::vector<TStat> ProbeRecords;
extern int32_t ProbeRecordCount;
extern int64_t ChangeCounts[4];  // DCD, RI, DSR, CTS
extern double ProbeStartTime;    // local date and time of the last start
extern bool ProbeRunning;

inline constexpr int64_t ProbeFirstCapacity = 65536;
// The most records the store may grow to (2^30); tests lower it to see a full store.
extern int64_t ProbeStoreLimit;

// The capacity rule of the growable lists: true when the store must be resized to Needed, which
// then is the smallest power of two not below it (at least 8), or 0 to empty the store.
bool GrowToPowerOfTwo(int64_t Capacity, int64_t& Needed);

// Empties the store, releasing its memory, and the change counters.
void ClearProbeRecords();

struct TProbeRun {
  int64_t Passes = 0;
  int64_t Elapsed = 0;  // counter ticks from the start to the last pass
  bool StoreFull = false;  // the store could not grow: the capture ended there
  int64_t Start = 0;       // counter value at the start, read before the first levels
};

// Runs the capture until ProbeRunning is cleared (by the window at a look, or when the store
// cannot grow). The caller sets ProbeRunning first.
TProbeRun RunProbeCapture(TLoopWindow& Window);

// Passes per second of a run: RoundDiv(Passes x PerformanceFrequency, Elapsed); 0 for no time.
int64_t ProbeLoopRate(const TProbeRun& Run);
