// First what the machine allows (the timing floor), then the impulse and the PWM schedules played
// for two seconds each on the bench with the real clock, at 1 kHz and 10 kHz, at normal priority
// and with real-time scheduling: the error of the average frequency in parts per million, the
// lateness of the toggles against their deadlines (median, 99th and 99.9th percentile, largest,
// share later than 10 us) with the ratio of its percentiles to those of a waiter that only spins,
// and the CPU time of the run as a share of its wall time. A slow impulse (0.01 Hz) shows what a
// wait costs the processor where the edges leave time to sleep.

#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "TimingFloor.h"
#include "instruments/Generator.h"
#include "port/BenchCircuits.h"
#include "clock/Clock.h"
#include "port/RS232.h"

namespace {
// Two seconds: longer than the kernel's real-time period of one second, so that a run that the
// kernel throttles shows it.
constexpr int64_t RunNs = 2000000000;

void Play(const char* Name, int Type, long double F, const TSchedulingSetting& Setting, const TTimingFloor& Floor,
          TWorstRatio& Worst) {
  TGeneratorSettings Settings;
  Settings.Type = Type;
  Settings.F = F;
  Settings.SPP = 3;
  const TSchedule Schedule = BuildSchedule(Settings);
  // Room for twice the toggles of the run, taken before it.
  const double TogglesPerSecond = double(F) * double(Schedule.Intervals.size());
  auto Bench = std::make_unique<TSimBench>();
  auto Recorder = std::make_unique<TOutputRecorder>(static_cast<size_t>(2 * TogglesPerSecond * RunNs / 1e9) + 1024);
  TOutputRecorder& Edges = *Recorder;
  Bench->SetCircuit(std::move(Recorder));
  SetActivePortIo(std::move(Bench));
  LineState = {};

  RealTimeScheduling = Setting.RealTime;
  TTimedStop Window(GeneratorRunning, RunNs);
  GeneratorRunning = true;
  const int64_t Cpu0 = ThreadCpuNanoseconds(), Wall0 = ClockNanoseconds();
  RunSchedule(Schedule, Window);
  const double CpuShare = double(ThreadCpuNanoseconds() - Cpu0) / double(ClockNanoseconds() - Wall0);
  RealTimeScheduling = false;

  const std::vector<TOutputRecorder::TEdge>& E = Edges.Edges;
  const size_t PerPeriod = Schedule.Intervals.size();
  std::vector<int64_t> Lateness;
  Lateness.reserve(E.size());
  int64_t Deadline = GeneratorProgress.Start;
  for (size_t k = 1; k < E.size(); ++k) {
    Deadline += Schedule.Intervals[(k - 1) % PerPeriod];
    Lateness.push_back(E[k].Ns - Deadline);
  }
  std::sort(Lateness.begin(), Lateness.end());
  if (E.size() <= PerPeriod) {  // too slow for a figure of its edges: what it costs the processor
    std::printf("%-6s %6.2f Hz %-9s toggles %7zu  CPU %5.1f %%\n", Name, double(F), Setting.Name, E.size(), 100 * CpuShare);
    return;
  }
  const size_t Periods = (E.size() - 1) / PerPeriod;
  const double Seconds = (E[Periods * PerPeriod].Ns - E[0].Ns) / 1e9;
  const double Measured = Periods / Seconds;
  const int64_t P99 = Quantile(Lateness, 0.99), P999 = Quantile(Lateness, 0.999);
  // Against the lateness of the better of the floor's two waiters: in real-time the spinning one
  // never rests, so the kernel stops it for 50 ms a second, and only the sleeping one says what
  // the machine allows. A floor below 100 ns counts as 100 ns, since writing the lines alone
  // takes that long.
  const auto FloorOf = [](int64_t Spin, int64_t Sleep) { return double(std::max<int64_t>(100, std::min(Spin, Sleep))); };
  const double Ratio99 = double(P99) / FloorOf(Floor.Spin.P99, Floor.Sleep.P99);
  const double Ratio999 = double(P999) / FloorOf(Floor.Spin.P999, Floor.Sleep.P999);
  Worst.Take(std::max(Ratio99, Ratio999));
  std::printf("%-6s %6.0f Hz %-9s toggles %7zu  f error %8.2f ppm  lateness median %6lld ns  p99 %8lld ns"
              "  p99.9 %8lld ns  max %9lld ns  >10us %6.3f %%  CPU %5.1f %%  floor x %.2f / %.2f\n",
              Name, double(F), Setting.Name, E.size(), (Measured / double(F) - 1) * 1e6,
              static_cast<long long>(Quantile(Lateness, 0.5)), static_cast<long long>(P99),
              static_cast<long long>(P999), static_cast<long long>(Lateness.back()),
              100 * ShareAbove(Lateness, 10000), 100 * CpuShare, Ratio99, Ratio999);
}
}  // namespace

int main() {
  TPrintingLog Log;
  InitPerformanceCounter();
  SelectPort(0);
  SetInterruptRate(25);
  PrintMachineLoad();
  TWorstRatio Worst{0, "lateness p99 and p99.9, higher is worse", true};
  for (const TSchedulingSetting& Setting : SchedulingSettings) {
    TTimingFloor Floor;
    Floor.Measure(RunNs, Setting.RealTime);
    Floor.Print(Setting.Name);
    for (long double F : {1000.0L, 10000.0L})
      for (const auto& [Name, Type] : {std::pair{"Impuls", stImpuls}, std::pair{"PWM", stSinePWM}})
        Play(Name, Type, F, Setting, Floor, Worst);
    Play("Impuls", stImpuls, 0.01L, Setting, Floor, Worst);
  }
  PrintMachineLoad();
  Worst.Print();
  SetActivePortIo(nullptr);
  return 0;
}
