// Every kind of run that times line changes holds the thread in real-time only while it runs:
// normal scheduling comes back when it ends, also when it ends by an error.

#include <gtest/gtest.h>
#include <sched.h>

#include <functional>
#include <stdexcept>

#include "../port/FakeSchedulingCalls.h"
#include "BenchFixture.h"
#include "instruments/Generator.h"
#include "instruments/Measurements.h"
#include "instruments/Probe.h"

namespace {
// A circuit that notes the thread's policy whenever the port is used, and breaks down (its reads
// and writes throw) once Broken is set.
struct TBreakingCircuit final : TBenchCircuit {
  bool Broken = false;
  const int* Policy = nullptr;
  int PolicySeen = -1;
  TBenchInputs Inputs(const TBenchOutputs&) override {
    Use();
    return {};
  }
  void OutputsWritten(const TBenchOutputs&) override { Use(); }
  void Use() {
    if (Policy) PolicySeen = *Policy;
    if (Broken) throw std::runtime_error("the bench broke down");
  }
};

struct RealTimeRunsTest : TBenchFixture<TBreakingCircuit> {
  RealTimeRunsTest() {
    SetInterruptRate(25);
    Circuit->Policy = &Calls.Policy;
  }
  ~RealTimeRunsTest() override { ClearProbeRecords(); }
  TFakeSchedulingCalls Calls;

  std::function<void()> Runs[3] = {
      [this] {
        TGeneratorSettings Settings;
        Settings.F = 1000;
        TEscapeAtWindow Window(Clock, 100000000, GeneratorRunning);
        GeneratorRunning = true;
        RunSchedule(BuildSchedule(Settings), Window);
      },
      [this] {
        TEscapeAtWindow Window(Clock, 100000000, ProbeRunning);
        ProbeRunning = true;
        RunProbeCapture(Window);
      },
      [] { MeasureChargeTime(); },  // times out on this bench after two seconds
  };
};

TEST_F(RealTimeRunsTest, EveryRunEndsInNormalScheduling) {
  for (const auto& Run : Runs) {
    Circuit->PolicySeen = -1;
    Run();
    EXPECT_EQ(Circuit->PolicySeen, SCHED_FIFO);
    EXPECT_EQ(Calls.Policy, SCHED_OTHER);
    EXPECT_FALSE(Calls.Locked);
  }
}

TEST_F(RealTimeRunsTest, EveryRunEndedByAnErrorEndsInNormalScheduling) {
  for (const auto& Run : Runs) {
    Circuit->Broken = true;
    EXPECT_THROW(Run(), std::runtime_error);
    Circuit->Broken = false;
    EXPECT_EQ(Calls.Policy, SCHED_OTHER);
    EXPECT_FALSE(Calls.Locked);
    EXPECT_FALSE(RealTimeActive());
  }
  GeneratorRunning = ProbeRunning = false;
}
}  // namespace
