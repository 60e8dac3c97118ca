#pragma once
// The simulated bench under a virtual clock, with a circuit of the test's choice on Com1.

#include <gtest/gtest.h>

#include <memory>

#include "instruments/BusyLoop.h"
#include "port/BenchCircuits.h"
#include "clock/Clock.h"
#include "port/RS232.h"
#include "port/PortScopes.h"

// A run's window that presses Escape once the virtual clock reaches StopAtNs; its Run button
// clears the run's flag.
struct TEscapeAtWindow final : TLoopWindow {
  TEscapeAtWindow(TVirtualClock& Clock, int64_t StopAtNs, bool& Running)
      : Clock(&Clock), StopAtNs(StopAtNs), Running(&Running) {}
  TVirtualClock* Clock;
  int64_t StopAtNs;
  bool* Running;
  int Looks = 0;
  bool EscapePressed() override {
    ++Looks;
    return Clock->NowNs >= StopAtNs;
  }
  void ClickRun() override { *Running = false; }
  bool ApplyToScreen() override { return false; }
  void ShowProgress() override {}
  void ProcessMessages() override {}
};

template <typename TCircuit>
struct TBenchFixture : ::testing::Test {
  explicit TBenchFixture(int64_t StepNs = 1000) : Clock(1000000000, StepNs) {
    auto Bench = std::make_unique<TSimBench>();
    auto Owned = std::make_unique<TCircuit>();
    Circuit = Owned.get();
    Bench->SetCircuit(std::move(Owned));
    SetActivePortIo(std::move(Bench));
    SelectPort(0);
  }
  // Wires another circuit of the same kind, with other parts, in place of the first.
  void Rewire(std::unique_ptr<TCircuit> Owned) {
    Circuit = Owned.get();
    dynamic_cast<TSimBench&>(ActivePortIo()).SetCircuit(std::move(Owned));
  }
  TVirtualClock Clock;
  TActivePortScope Backend;  // after the clock: the bench goes before it
  TSelectedPortScope Selected;
  TLineStateScope Lines;
  TCircuit* Circuit = nullptr;
};
