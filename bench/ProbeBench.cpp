// The probe loop's passes per second on the simulated bench, next to a bare loop that only reads
// the counter and the same register: the physical limit of the design. Once with the real clock,
// once with the virtual clock of the tests (passes per second of wall time). Then, at normal
// priority and with real-time scheduling, what the machine allows (the timing floor) and the
// probe's view of a square wave on CTS at 1, 10 and 50 kHz: the share of the wave's edges it
// recorded, its ratio to the share that a loop reading at the floor's bare loop's times would
// have seen, and the error of their times.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchTiming.h"
#include "TimingFloor.h"
#include "instruments/Probe.h"
#include "port/BenchCircuits.h"
#include "clock/Clock.h"
#include "port/RS232.h"

namespace {
using WallClock = std::chrono::steady_clock;

double Seconds(WallClock::time_point Since) { return std::chrono::duration<double>(WallClock::now() - Since).count(); }

// Passes per wall-clock second of the probe loop over DurationNs of clock time.
double ProbeRate(int64_t DurationNs) {
  TTimedStop Window(ProbeRunning, DurationNs);
  ProbeRunning = true;
  const auto Start = WallClock::now();
  const TProbeRun Run = RunProbeCapture(Window);
  return Run.Passes / Seconds(Start);
}

double BareRate(int64_t DurationNs) {
  const int64_t End = ClockNanoseconds() + DurationNs;
  const auto Start = WallClock::now();
  int64_t Passes = 0;
  [[maybe_unused]] volatile uint8_t Sink = 0;  // keeps the read
  for (;;) {
    const int64_t Now = PerformanceCounter();
    Sink = ReadPortByte(ModemStatusAddress);
    ++Passes;
    // The bare loop's own end test, every 1024 passes so that it costs next to nothing.
    if ((Passes & 1023) == 0 && ClockNanoseconds() >= End) break;
    (void)Now;
  }
  return Passes / Seconds(Start);
}

// Runs the probe on a square wave of Hz on CTS (the other lines held low) and compares the records
// with the wave's edges, which lie at every multiple of the half period on the clock.
void ProbeSquareWave(double Hz, const TSchedulingSetting& Setting, int64_t RunNs, const TTimingFloor& Floor,
                     TWorstRatio& Worst) {
  TSignalSourceSettings Sources{0, 0, Hz, false, 0};
  dynamic_cast<TSimBench&>(ActivePortIo()).SetCircuit(std::make_unique<TSignalSources>(Sources));
  const int64_t Half = std::llround(5e8 / Hz);
  RealTimeScheduling = Setting.RealTime;
  TTimedStop Window(ProbeRunning, RunNs);
  ProbeRunning = true;
  const TProbeRun Run = RunProbeCapture(Window);
  RealTimeScheduling = false;

  // The edges between the run's start and its last pass, on the nanosecond counter that is the
  // clock itself.
  const int64_t Begin = Run.Start, End = Run.Start + Run.Elapsed;
  const int64_t Expected = End / Half - Begin / Half;
  std::vector<int64_t> Errors;
  Errors.reserve(ProbeRecordCount);
  for (int32_t i = 0; i < ProbeRecordCount; ++i) {
    const TStat& R = ProbeRecords[i];
    // The latest edge to the recorded level at most a half period after the record: the wave is
    // high from odd multiples of the half period on.
    int64_t Edge = (R.Tim + Half) / Half;
    if ((Edge % 2 == 1) != (R.Inp[3] == 1)) --Edge;
    Errors.push_back(std::abs(R.Tim - Edge * Half));
  }
  std::sort(Errors.begin(), Errors.end());
  const double Share = double(ChangeCounts[3]) / double(std::max<int64_t>(1, Expected));
  const double Ratio = Share / Floor.SquareWave(Half).Share();
  Worst.Take(Ratio);
  std::printf("CTS %6.0f Hz %-9s passes/s %10lld  edges %7lld  recorded %7lld = %7.3f %%  floor allows %7.3f %%"
              "  ratio %.3f%s  time error median %6lld ns  p99 %8lld ns  p99.9 %8lld ns  max %9lld ns\n",
              Hz, Setting.Name, static_cast<long long>(ProbeLoopRate(Run)), static_cast<long long>(Expected),
              static_cast<long long>(ChangeCounts[3]), 100 * Share, 100 * Floor.SquareWave(Half).Share(), Ratio,
              ChangeCounts[3] > Expected ? " (more records than edges)" : "",
              static_cast<long long>(Quantile(Errors, 0.5)), static_cast<long long>(Quantile(Errors, 0.99)),
              static_cast<long long>(Quantile(Errors, 0.999)), static_cast<long long>(Errors.empty() ? 0 : Errors.back()));
}

void Report(const char* Clock, double Probe, double Bare) {
  std::printf("%-8s probe %12.0f passes/s   bare %12.0f passes/s   ratio %.3f\n", Clock, Probe, Bare, Probe / Bare);
}
}  // namespace

int main() {
  auto Bench = std::make_unique<TSimBench>();
  Bench->SetCircuit(MakeBenchCircuit(TBenchSetup::ProbeSources));
  SetActivePortIo(std::move(Bench));
  SelectPort(0);

  InitPerformanceCounter();
  SetInterruptRate(25);
  Report("real", ProbeRate(1000000000), BareRate(1000000000));
  std::printf("         records %d, changes DCD %lld RI %lld DSR %lld CTS %lld\n", ProbeRecordCount,
              static_cast<long long>(ChangeCounts[0]), static_cast<long long>(ChangeCounts[1]),
              static_cast<long long>(ChangeCounts[2]), static_cast<long long>(ChangeCounts[3]));
  {
    TVirtualClock Virtual(1000000000, 100);
    SetInterruptRate(25);
    Report("virtual", ProbeRate(2000000000), BareRate(2000000000));
  }
  SetInterruptRate(25);
  TPrintingLog Log;
  PrintMachineLoad();
  const int64_t RunNs = 2000000000;  // beyond the kernel's real-time period of one second
  TWorstRatio Worst{1e9, "recorded edges, lower is worse", false};
  for (const TSchedulingSetting& Setting : SchedulingSettings) {
    TTimingFloor Floor;
    Floor.Measure(RunNs, Setting.RealTime);
    Floor.Print(Setting.Name);
    for (double Hz : {1000.0, 10000.0, 50000.0}) ProbeSquareWave(Hz, Setting, RunNs, Floor, Worst);
  }
  PrintMachineLoad();
  Worst.Print();
  SetActivePortIo(nullptr);
  return 0;
}
