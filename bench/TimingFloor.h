#pragma once
// What this machine allows a timing loop, measured in the same run as the instruments so that
// their figures can be read as a ratio to it: a bare loop that only reads the counter (the gaps
// between its readings are the hypervisor's and the scheduler's interruptions; seen from a
// deadline, the same readings give the lateness of a waiter that only spins), and a thread that
// sleeps to absolute deadlines (its wake-up lateness, as cyclictest measures it).

#include <sys/prctl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "clock/Clock.h"
#include "port/RealTime.h"

// The order statistics the rows print.
struct TSpread {
  int64_t P99 = 0, P999 = 0, Max = 0;
  double Above10us = 0;  // share above 10 us
  static TSpread Of(std::vector<int64_t> Values) {
    std::sort(Values.begin(), Values.end());
    return {Quantile(Values, 0.99), Quantile(Values, 0.999), Values.empty() ? 0 : Values.back(),
            ShareAbove(Values, 10000)};
  }
  void Print(const char* Name) const {
    std::printf("  %-24s p99 %8lld ns  p99.9 %8lld ns  max %9lld ns  >10us %6.3f %%\n", Name,
                static_cast<long long>(P99), static_cast<long long>(P999), static_cast<long long>(Max), 100 * Above10us);
  }
};

struct TTimingFloor {
  static constexpr int64_t ShortGapNs = 1024;        // gaps below this are only counted
  static constexpr int64_t SpinDeadlineNs = 50000;   // a deadline of the spinning waiter every 50 us
  static constexpr int64_t SleepPeriodNs = 200000;   // a wake-up every 200 us

  struct TGap {
    int64_t From, To;
  };
  std::vector<int64_t> ShortGaps = std::vector<int64_t>(ShortGapNs);  // counts by length
  std::vector<TGap> LongGaps;  // the interruptions, where they were
  int64_t Start = 0, End = 0;
  TSpread Gaps, Spin, Sleep;

  // Both loops for RunNs each, in the scheduling setting of the run (real-time: the scope of the
  // instruments' runs). Needs the nanosecond counter, which is the clock itself.
  void Measure(int64_t RunNs, bool RealTime) {
    RealTimeScheduling = RealTime;
    {
      const TRealTimeScope Scope;
      MeasureBareLoop(RunNs);
      MeasureSleeps(RunNs);
    }
    RealTimeScheduling = false;
  }

  // The edges of a square wave with half period Half in the bare loop's span, and how many of them
  // a loop reading at its times would have seen: two edges inside one gap cancel out.
  struct TEdges {
    int64_t Edges = 0, Seen = 0;
    double Share() const { return Edges > 0 ? double(Seen) / double(Edges) : 1; }
  };
  TEdges SquareWave(int64_t Half) const {
    TEdges Result;
    Result.Edges = End / Half - Start / Half;
    Result.Seen = Result.Edges;
    for (const TGap& Gap : LongGaps) {
      const int64_t Inside = Gap.To / Half - Gap.From / Half;
      Result.Seen -= Inside - Inside % 2;
    }
    return Result;
  }

  void Print(const char* Setting) const {
    std::printf("floor %-9s\n", Setting);
    Gaps.Print("bare loop gaps");
    Spin.Print("spin to deadlines, late");
    Sleep.Print("sleep to deadlines, late");
  }

private:
  void MeasureBareLoop(int64_t RunNs) {
    std::fill(ShortGaps.begin(), ShortGaps.end(), 0);
    LongGaps.clear();
    LongGaps.reserve(1 << 20);
    std::vector<int64_t> Late;
    Late.reserve(size_t(RunNs / SpinDeadlineNs) + 16);
    Start = PerformanceCounter();
    End = Start + RunNs;
    int64_t Last = Start, Deadline = Start + SpinDeadlineNs, Now = Start;
    while (Now < End) {
      Now = PerformanceCounter();
      const int64_t Gap = Now - Last;
      if (Gap < ShortGapNs) [[likely]]
        ++ShortGaps[size_t(Gap)];
      else if (LongGaps.size() < LongGaps.capacity())
        LongGaps.push_back({Last, Now});
      for (; Deadline <= Now; Deadline += SpinDeadlineNs) Late.push_back(Now - Deadline);
      Last = Now;
    }
    End = Now;
    Spin = TSpread::Of(std::move(Late));
    Gaps = GapSpread();
  }

  // The quantiles of all gaps from the counted short ones and the kept long ones.
  TSpread GapSpread() const {
    std::vector<int64_t> Long;
    Long.reserve(LongGaps.size());
    for (const TGap& Gap : LongGaps) Long.push_back(Gap.To - Gap.From);
    std::sort(Long.begin(), Long.end());
    int64_t Count = int64_t(Long.size());
    for (int64_t N : ShortGaps) Count += N;
    const auto At = [&](double Share) {
      int64_t Rank = std::min<int64_t>(Count - 1, int64_t(Share * double(Count)));
      for (size_t Length = 0; Length < ShortGaps.size(); ++Length)
        if ((Rank -= ShortGaps[Length]) < 0) return int64_t(Length);
      return Long[size_t(Rank)];
    };
    TSpread Result;
    if (Count == 0) return Result;
    Result.P99 = At(0.99);
    Result.P999 = At(0.999);
    Result.Max = Long.empty() ? At(1.0) : Long.back();
    Result.Above10us = double(Long.end() - std::upper_bound(Long.begin(), Long.end(), 10000)) / double(Count);
    return Result;
  }

  void MeasureSleeps(int64_t RunNs) {
    // The least timer slack, as the instruments' waits have it.
    const long Slack = prctl(PR_GET_TIMERSLACK);
    prctl(PR_SET_TIMERSLACK, 1UL);
    std::vector<int64_t> Late;
    Late.reserve(size_t(RunNs / SleepPeriodNs) + 16);
    const int64_t From = PerformanceCounter();
    for (int64_t Deadline = From + SleepPeriodNs; Deadline < From + RunNs; Deadline += SleepPeriodNs) {
      SleepUntilCounter(Deadline);
      Late.push_back(PerformanceCounter() - Deadline);
    }
    if (Slack > 0) prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(Slack));
    Sleep = TSpread::Of(std::move(Late));
  }
};

// The worst ratio of a benchmark's rows to the floor, printed as its last line.
struct TWorstRatio {
  double Value;
  const char* What;
  bool Higher;  // a higher ratio is worse
  void Take(double Ratio) { Value = Higher ? std::max(Value, Ratio) : std::min(Value, Ratio); }
  void Print() const { std::printf("worst ratio to the floor (%s): %.2f\n", What, Value); }
};
