#pragma once
// Runs a piece of work repeatedly for about a second and gives its rate.

#include <chrono>
#include <cstddef>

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
