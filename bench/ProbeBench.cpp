// The probe loop's passes per second on the simulated bench, next to a bare loop that only reads
// the counter and the same register: the physical limit of the design. Once with the real clock,
// once with the virtual clock of the tests (passes per second of wall time).

#include <chrono>
#include <cstdio>

#include "BenchTiming.h"
#include "instruments/Probe.h"
#include "port/BenchCircuits.h"
#include "port/Clock.h"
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
  volatile uint8_t Sink = 0;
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
  return 0;
}
