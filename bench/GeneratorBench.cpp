// Plays the impulse and the PWM schedules for a second each on the bench with the real clock,
// at 1 kHz and 10 kHz, and prints the error of the average frequency in parts per million and
// the median and 99th-percentile lateness of the toggles against their deadlines.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "instruments/Generator.h"
#include "port/BenchCircuits.h"
#include "port/Clock.h"
#include "port/RS232.h"

namespace {
void Play(const char* Name, int Type, long double F) {
  auto Bench = std::make_unique<TSimBench>();
  auto Recorder = std::make_unique<TOutputRecorder>();
  TOutputRecorder& Edges = *Recorder;
  Bench->SetCircuit(std::move(Recorder));
  SetActivePortIo(std::move(Bench));
  LineState = {};

  TGeneratorSettings Settings;
  Settings.Type = Type;
  Settings.F = F;
  Settings.SPP = 3;
  const TSchedule Schedule = BuildSchedule(Settings);
  TTimedStop Window(GeneratorRunning, 1000000000);
  GeneratorRunning = true;
  RunSchedule(Schedule, Window);

  const std::vector<TOutputRecorder::TEdge>& E = Edges.Edges;
  const size_t PerPeriod = Schedule.Intervals.size();
  std::vector<int64_t> Lateness;
  int64_t Deadline = GeneratorProgress.Start;
  for (size_t k = 1; k < E.size(); ++k) {
    Deadline += Schedule.Intervals[(k - 1) % PerPeriod];
    Lateness.push_back(E[k].Ns - Deadline);
  }
  std::sort(Lateness.begin(), Lateness.end());
  const size_t Periods = (E.size() - 1) / PerPeriod;
  const double Seconds = (E[Periods * PerPeriod].Ns - E[0].Ns) / 1e9;
  const double Measured = Periods / Seconds;
  std::printf("%-8s %8.0f Hz  toggles %8zu  frequency error %9.2f ppm  lateness median %7lld ns  p99 %8lld ns\n", Name,
              double(F), E.size(), (Measured / double(F) - 1) * 1e6,
              static_cast<long long>(Lateness[Lateness.size() / 2]),
              static_cast<long long>(Lateness[Lateness.size() * 99 / 100]));
}
}  // namespace

int main() {
  InitPerformanceCounter();
  SelectPort(0);
  SetInterruptRate(25);
  for (long double F : {1000.0L, 10000.0L}) {
    Play("Impuls", stImpuls, F);
    Play("PWM", stSinePWM, F);
  }
  SetActivePortIo(nullptr);
  return 0;
}
