#pragma once
// Runs a piece of work repeatedly for about a second and gives its rate.

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "instruments/BusyLoop.h"
#include "port/Clock.h"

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
