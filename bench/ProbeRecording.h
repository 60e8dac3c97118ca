#pragma once
// A recording for the benchmarks: Count records at irregular times, the levels counting up.

#include <cstdint>

#include "instruments/Probe.h"

inline void FillProbeRecords(int32_t Count) {
  ClearProbeRecords();
  ProbeRecords.resize(size_t(Count));
  int64_t Time = 123456789;
  for (int32_t i = 0; i < Count; ++i) {
    Time += 500 + int64_t(i) * 7919 % 20000;
    ProbeRecords[size_t(i)] = {Time, {uint8_t(i & 1), uint8_t(i >> 1 & 1), uint8_t(i >> 2 & 1), uint8_t(i >> 3 & 1)}};
  }
  ProbeRecordCount = Count;
}
