#pragma once
// Helpers of the benchmarks: a rate of repeated work, a window that ends a run after a time, the
// order statistics of a series, and the two scheduling settings that the timing benchmarks run
// side by side.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/LogEntry.h"
#include "instruments/BusyLoop.h"
#include "clock/Clock.h"
#include "port/RealTime.h"

template <typename TWork>
double RatePerSecond(TWork&& Work, double Seconds = 1.0) {
  using Clock = std::chrono::steady_clock;
  size_t Rounds = 0;
  const auto Start = Clock::now();
  double Elapsed = 0;
  do {
    for (int i = 0; i < 64; ++i) Work();
    Rounds += 64;
    Elapsed = std::chrono::duration<double>(Clock::now() - Start).count();
  } while (Elapsed < Seconds);
  return Rounds / Elapsed;
}

// A loop window that stops its run (clears Running) at the first look after EndNs of the clock.
struct TTimedStop final : TLoopWindow {
  TTimedStop(bool& Running, int64_t DurationNs) : Running(Running), EndNs(ClockNanoseconds() + DurationNs) {}
  bool EscapePressed() override { return ClockNanoseconds() >= EndNs; }
  void ClickRun() override { Running = false; }
  bool ApplyToScreen() override { return false; }
  void ShowProgress() override {}
  void ProcessMessages() override {}
  bool& Running;
  int64_t EndNs;
};

// The value below which the given share of a sorted series lies (0.5: the median).
inline int64_t Quantile(const std::vector<int64_t>& Sorted, double Share) {
  if (Sorted.empty()) return 0;
  return Sorted[std::min(Sorted.size() - 1, static_cast<size_t>(Share * Sorted.size()))];
}

// The share of a sorted series above Limit.
inline double ShareAbove(const std::vector<int64_t>& Sorted, int64_t Limit) {
  if (Sorted.empty()) return 0;
  const auto Above = Sorted.end() - std::upper_bound(Sorted.begin(), Sorted.end(), Limit);
  return double(Above) / double(Sorted.size());
}

// The runs' log lines (a refused real-time request) go to the output.
struct TPrintingLog final : TLogger {
  TPrintingLog() { MainLog = this; }
  ~TPrintingLog() override { MainLog = nullptr; }
  void Add(const std::string& Line, TMessageLevel) override { std::printf("  log: %s\n", Line.c_str()); }
  void Add(double, const std::string& Line, TMessageLevel Level) override { Add(Line, Level); }
  TMessageLevel LoggingLevel() const override { return mlDebug; }
  void SetLoggingLevel(TMessageLevel) override {}
};

// The two settings of the option "RealTimeScheduling", each measured right after the other.
struct TSchedulingSetting {
  const char* Name;
  bool RealTime;
};
inline constexpr TSchedulingSetting SchedulingSettings[] = {{"normal", false}, {"real-time", true}};

// The processor time the machine's hypervisor took from this machine so far ("steal" in
// /proc/stat), in milliseconds; -1 where it is not known.
inline long long StolenMilliseconds() {
  std::FILE* Stat = std::fopen("/proc/stat", "r");
  if (!Stat) return -1;
  unsigned long long T[8] = {};
  const int Read = std::fscanf(Stat, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &T[0], &T[1], &T[2], &T[3], &T[4],
                               &T[5], &T[6], &T[7]);
  std::fclose(Stat);
  return Read == 8 ? static_cast<long long>(T[7] * 1000 / sysconf(_SC_CLK_TCK)) : -1;
}

// The machine's state around a benchmark, for reading its figures: the load, and the processor
// time the hypervisor took since the last call (a real-time thread cannot keep that).
inline void PrintMachineLoad() {
  static long long StolenBefore = StolenMilliseconds();
  const long long Stolen = StolenMilliseconds();
  double Load[3] = {};
  if (getloadavg(Load, 3) == 3)
    std::printf("load average %.2f %.2f %.2f on %ld processors; taken by the hypervisor %lld ms since the last note\n",
                Load[0], Load[1], Load[2], sysconf(_SC_NPROCESSORS_ONLN), Stolen - StolenBefore);
  StolenBefore = Stolen;
}
