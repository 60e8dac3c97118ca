#pragma once
// The simulated bench under a virtual clock, with a circuit of the test's choice on Com1.

#include <gtest/gtest.h>

#include <memory>

#include "port/BenchCircuits.h"
#include "port/Clock.h"
#include "port/RS232.h"

template <typename TCircuit>
struct TBenchFixture : ::testing::Test {
  explicit TBenchFixture(int64_t StepNs = 1000) : Clock(1000000000, StepNs) {
    auto Bench = std::make_unique<TSimBench>();
    auto Owned = std::make_unique<TCircuit>();
    Circuit = Owned.get();
    Bench->SetCircuit(std::move(Owned));
    SetActivePortIo(std::move(Bench));
    SelectPort(0);
    LineState = {};
  }
  ~TBenchFixture() override {
    SetActivePortIo(nullptr);
    SelectPort(-1);
    LineState = {};
  }
  // Wires another circuit of the same kind, with other parts, in place of the first.
  void Rewire(std::unique_ptr<TCircuit> Owned) {
    Circuit = Owned.get();
    dynamic_cast<TSimBench&>(ActivePortIo()).SetCircuit(std::move(Owned));
  }
  TVirtualClock Clock;
  TCircuit* Circuit = nullptr;
};
