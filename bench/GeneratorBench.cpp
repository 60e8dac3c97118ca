// Plays the impulse and the PWM schedules for two seconds each on the bench with the real clock, at
// 1 kHz and 10 kHz, once at normal priority and once with real-time scheduling, and prints the
// error of the average frequency in parts per million, the lateness of the toggles against their
// deadlines (median, 99th and 99.9th percentile, largest, share later than 10 us), and the CPU
// time of the run as a share of its wall time.

#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "instruments/Generator.h"
#include "port/BenchCircuits.h"
#include "clock/Clock.h"
#include "port/RS232.h"

namespace {
// Two seconds: longer than the kernel's real-time period of one second, so that a run that the
// kernel throttles shows it.
constexpr int64_t RunNs = 2000000000;

void Play(const char* Name, int Type, long double F, const TSchedulingSetting& Setting) {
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
  const size_t Periods = (E.size() - 1) / PerPeriod;
  const double Seconds = (E[Periods * PerPeriod].Ns - E[0].Ns) / 1e9;
  const double Measured = Periods / Seconds;
  std::printf("%-6s %6.0f Hz %-9s toggles %7zu  f error %8.2f ppm  lateness median %6lld ns  p99 %8lld ns"
              "  p99.9 %8lld ns  max %9lld ns  >10us %6.3f %%  CPU %5.1f %%\n",
              Name, double(F), Setting.Name, E.size(), (Measured / double(F) - 1) * 1e6,
              static_cast<long long>(Quantile(Lateness, 0.5)), static_cast<long long>(Quantile(Lateness, 0.99)),
              static_cast<long long>(Quantile(Lateness, 0.999)), static_cast<long long>(Lateness.back()),
              100 * ShareAbove(Lateness, 10000), 100 * CpuShare);
}
}  // namespace

int main() {
  TPrintingLog Log;
  InitPerformanceCounter();
  SelectPort(0);
  SetInterruptRate(25);
  PrintMachineLoad();
  for (long double F : {1000.0L, 10000.0L})
    for (const auto& [Name, Type] : {std::pair{"Impuls", stImpuls}, std::pair{"PWM", stSinePWM}})
      for (const TSchedulingSetting& Setting : SchedulingSettings) Play(Name, Type, F, Setting);
  PrintMachineLoad();
  SetActivePortIo(nullptr);
  return 0;
}
