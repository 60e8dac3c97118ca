#include "instruments/Measurements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../port/FakeSchedulingCalls.h"
#include "BenchFixture.h"
#include "instruments/Generator.h"

namespace {
TEST(Resistance, FromTheChargingTime) {
  EXPECT_NEAR(ResistanceFromTime(0.1L, 2, 1e-6L, 11.5L), 0.1L / (-std::log(1 - 2 / 11.5L) * 1e-6L), 1e-6L);
  EXPECT_NEAR(ResistanceFromTime(0.1L, 2, 1e-6L, 11.5L), 523000, 1000);
  for (long double U : {11.5L, 20.0L, -1.0L}) EXPECT_THROW(ResistanceFromTime(0.1L, U, 1e-6L, 11.5L), EMeasureError);
}

TEST(TransistorGain, CurrentsAndGain) {
  const TTransistorValues V = ComputeTransistorGain(10, 1, 0.3L, 5, 1000, 10000);
  EXPECT_NEAR(V.IC, 0.005L, 1e-15L);
  EXPECT_NEAR(V.IB, 0.00007L, 1e-15L);
  ASSERT_TRUE(V.Gain);
  EXPECT_NEAR(*V.Gain, 71.43L, 0.01L);
  EXPECT_FALSE(ComputeTransistorGain(10, 1, 1, 5, 1000, 10000).Gain);
}

TEST(RampVoltage, ReferenceValues) {
  TVirtualClock Clock(1000000000);
  EXPECT_NEAR(RampVoltage(6931472, -7.5L, 7.5L, 1e5L, 1e-7L), 0, 1e-5L);
  EXPECT_NEAR(RampVoltage(20000000, -7.5L, 7.5L, 1e5L, 1e-7L), -5.47L, 0.01L);
  EXPECT_EQ(RampVoltage(0, -7.5L, 7.5L, 1e5L, 1e-7L), 7.5L);
}

using GetRTest = TBenchFixture<TRcCharger>;
TEST_F(GetRTest, MeasuresTheBenchResistor) {
  const TChargeTime Charge = MeasureChargeTime();
  EXPECT_FALSE(Charge.TimedOut);
  EXPECT_FALSE(LineState.RTS);
  const long double R = ResistanceFromTime(Charge.Ticks / 1e9L, 2, 1e-6L, 11.5L);
  EXPECT_NEAR(R, Circuit->Parts.R, Circuit->Parts.R * 2e-5);  // one microsecond a pass in about 0.09 s
}

// The P-MOSFET empties the capacitor as soon as RTS is off: a run right after the last one, or
// after "Clear" once RTS had charged it fully, starts at 0 V again (within the 0.2 mV that R and
// the switch divide from the line's negative voltage).
TEST_F(GetRTest, EveryChargeStartsAtZeroVolts) {
  const auto MeasuredR = [] { return double(ResistanceFromTime(MeasureChargeTime().Ticks / 1e9L, 2, 1e-6L, 11.5L)); };
  for (int Run = 0; Run < 2; ++Run) {
    EXPECT_NEAR(MeasuredR(), Circuit->Parts.R, Circuit->Parts.R * 2e-4) << Run;
    SleepMs(1);  // the next click
  }
  LineState.RTS = 1;  // left on elsewhere: the capacitor is at +U
  WriteOutputLines();
  SleepMs(10000);
  LineState.RTS = 0;  // "Clear"
  WriteOutputLines();
  SleepMs(1);
  EXPECT_NEAR(Circuit->Voltage(), 0, 0.001);  // not at -U, where the line is
  EXPECT_NEAR(MeasuredR(), Circuit->Parts.R, Circuit->Parts.R * 2e-4);
}

// Wired while RTS is on (left so by Get U), the capacitor charges from that moment, as on a real
// bench: CTS is on already, so Get R sees no change and times out; the run's end switches RTS off,
// which empties C, and the next run measures.
TEST_F(GetRTest, ACircuitWiredWhileRtsIsOnChargesFromThen) {
  LineState.RTS = 1;
  WriteOutputLines();
  Rewire(std::make_unique<TRcCharger>());
  SleepMs(1000);
  EXPECT_GT(Circuit->Voltage(), Circuit->Parts.U);
  EXPECT_TRUE(MeasureChargeTime().TimedOut);
  SleepMs(1);
  const TChargeTime Charge = MeasureChargeTime();
  EXPECT_FALSE(Charge.TimedOut);
  EXPECT_NEAR(double(ResistanceFromTime(Charge.Ticks / 1e9L, 2, 1e-6L, 11.5L)), Circuit->Parts.R, Circuit->Parts.R * 2e-4);
}

using OpenBenchTest = TBenchFixture<TLoopbackPlug>;
TEST_F(OpenBenchTest, GetRTimesOutWithoutTheCircuit) {
  SetActivePortIo(std::make_unique<TSimBench>());  // nothing wired
  const TChargeTime Charge = MeasureChargeTime();
  EXPECT_TRUE(Charge.TimedOut);
  EXPECT_GT(Charge.Ticks, 2000000000);
  EXPECT_LT(Charge.Ticks, 2000010000);
  const TEdgeCount None = CountRisingEdges();
  EXPECT_EQ(None.Count, 0);
  EXPECT_FALSE(CapacitanceFrom(None, 1e6));
  const TChangeTimes Times = RunVoltageRamp();
  for (int64_t T : Times) EXPECT_EQ(T, 0);
}

using GetCTest = TBenchFixture<TOscillator>;
TEST_F(GetCTest, MeasuresTheBenchCapacitor) {
  const TEdgeCount Edges = CountRisingEdges();
  EXPECT_NEAR(Edges.Count, 201, 1);
  const auto C = CapacitanceFrom(Edges, 1e6);
  ASSERT_TRUE(C);
  EXPECT_NEAR(double(*C), Circuit->Parts.C, Circuit->Parts.C * 1e-5);
}

// 1 uF with 1 MOhm: 1.386 s a period, two edges in the window and one period between them.
TEST_F(GetCTest, ALowFrequencyIsTimedFromTheFirstEdgeToTheLast) {
  Rewire(std::make_unique<TOscillator>(TOscillatorParts{1e6, 1e-6}));
  const TEdgeCount Edges = CountRisingEdges();
  EXPECT_EQ(Edges.Count, 2);
  const auto C = CapacitanceFrom(Edges, 1e6);
  ASSERT_TRUE(C);
  EXPECT_NEAR(double(*C), 1e-6, 1e-6 * 1e-5);
}

TEST(Capacitance, NeedsTwoEdges) {
  TVirtualClock Clock(1000000000);
  EXPECT_FALSE(CapacitanceFrom({0, 0}, 1e6));
  EXPECT_FALSE(CapacitanceFrom({1, 0}, 1e6));
  EXPECT_NEAR(double(*CapacitanceFrom({3, 2772000000}, 1e6)), 1e-6, 1e-15);
}

using GetUTest = TBenchFixture<TRampComparators>;
TEST_F(GetUTest, MeasuresTheFourVoltagesAndTheTransistor) {
  const TChangeTimes T = RunVoltageRamp();
  const TRampParts& P = Circuit->Parts;
  const double Expected[4] = {P.UCTS, P.UDSR, P.URI, P.UDCD};
  long double U[4];
  for (int i = 0; i < 4; ++i) {
    ASSERT_GT(T[i], 0) << i;
    U[i] = RampVoltage(T[i], -7.5L, 7.5L, 1e5L, 1e-7L);
    EXPECT_NEAR(double(U[i]), Expected[i], 0.002) << i;
  }
  EXPECT_FALSE(LineState.DTR);
  EXPECT_TRUE(LineState.RTS);
  const TTransistorValues V = ComputeTransistorGain(U[rlCTS], U[rlDSR], U[rlRI], U[rlDCD], 1000, 10000);
  EXPECT_NEAR(double(V.IC), 0.003, 0.00001);
  EXPECT_NEAR(double(V.IB), 0.00006, 0.0000005);
  EXPECT_NEAR(double(*V.Gain), 50, 0.5);
}

// The first run after wiring: the ramp must start where it returns to, at UMax.
TEST_F(GetUTest, TheRampStartsAtUMax) {
  TRampParts Parts;
  Parts.UMax = 5;
  Parts.UMin = -5;
  Parts.UCTS = 4;
  Rewire(std::make_unique<TRampComparators>(Parts));
  const TChangeTimes T = RunVoltageRamp();
  EXPECT_NEAR(double(RampVoltage(T[rlCTS], -5, 5, 1e5L, 1e-7L)), Parts.UCTS, 0.002);
}

// The ramp crosses every threshold within a real-time run's first quarter second, which takes no
// rests: the settling before it must not use that time up, or rests would shift the crossings.
TEST_F(GetUTest, InRealTimeTheRampIsTimedAsAtNormalPriority) {
  const TChangeTimes Normal = RunVoltageRamp();
  const TFakeSchedulingCalls RealTime;  // the option on, under the kernel's usual limit
  EXPECT_EQ(RunVoltageRamp(), Normal);
}

using GetFTest = TBenchFixture<TLoopbackPlug>;
TEST_F(GetFTest, CountsTheFourSourcesInOneRestartingWindow) {
  auto Bench = std::make_unique<TSimBench>();
  Bench->SetCircuit(MakeBenchCircuit(TBenchSetup::FrequencySources));  // 1000, 50, 330 and 7 Hz
  SetActivePortIo(std::move(Bench));
  const TFrequencyRun Run = RunFrequencyCount();
  const double Seconds = Run.Ticks / 1e9;
  EXPECT_NEAR(Run.Counts[0] / Seconds, 1000, 1);
  EXPECT_NEAR(Run.Counts[1] / Seconds, 50, 1);
  EXPECT_NEAR(Run.Counts[2] / Seconds, 330, 1);
  EXPECT_NEAR(Run.Counts[3] / Seconds, 7, 0.6);
  EXPECT_NEAR(Run.Passes / Seconds, 1e6, 1e3);  // one pass a virtual microsecond
  // The window ran two seconds from the slowest line's first edge.
  EXPECT_GT(Run.Ticks, 2000000000);
  EXPECT_LT(Run.Ticks, 2000010000);
}

using Out8Test = TBenchFixture<TSerialInRegister>;
TEST_F(Out8Test, ShiftsTheByteOutLeastSignificantFirstThenEightZeros) {
  const TTransferRun Run = RunOut8(170, 100000);  // 10 kHz steps at 1 GHz
  const auto& Bits = Circuit->Bits;
  ASSERT_GE(Bits.size(), 32u);
  const std::vector<uint8_t> Frame = {0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < Bits.size(); ++i) ASSERT_EQ(Bits[i], Frame[i % 16]) << i;
  EXPECT_TRUE(LineState.RTS);
  // One bit per three steps; each counter reading of the virtual clock adds a microsecond.
  EXPECT_NEAR(double(Run.Count) * 1e9 / Run.Ticks, 3333, 3333 * 0.015);
}

// As drawn, RTS drives the 74HC164's clear input: with RTS off the register holds zeros and the
// clock shifts nothing in.
TEST_F(Out8Test, RtsOffClearsTheRegister) {
  LineState.RTS = 1;
  LineState.TxD = 1;
  WriteOutputLines();
  LineState.DTR = 1;
  WriteOutputLines();
  EXPECT_EQ(Circuit->Register, 0x80);
  ClearClockLines();
  EXPECT_EQ(Circuit->Register, 0);
  LineState.DTR = 1;  // a clock while cleared
  WriteOutputLines();
  EXPECT_EQ(Circuit->Register, 0);
}

struct In8Test : TBenchFixture<TParallelInRegister> {
  TEscapeAtWindow NoEscape{Clock, int64_t(1) << 62, In8Running};
};
TEST_F(In8Test, ReadsTheBenchByteOnce) {
  const TIn8Run Run = RunIn8(100000, NoEscape);
  ASSERT_EQ(Run.Records.size(), 1u);
  EXPECT_EQ(Run.Records[0].Value, Circuit->Byte);
  EXPECT_NEAR(double(Run.Count) * 1e9 / Run.Ticks, 10000, 10000 * 0.015);
  ClearClockLines();
  EXPECT_FALSE(LineState.DTR || LineState.RTS);
}

// As drawn: RTS and DTR reach the 74HC165 through inverters. RTS on loads the byte and shows bit 0
// at once; DTR's falling edge (the register's rising clock) shifts the next bit out, so the sample
// taken after each rising edge of DTR reads bit 0 first. The serial input lies on GND.
TEST_F(In8Test, TheRegisterShowsBitZeroAtTheLoadAndShiftsWhenDtrFalls) {
  Circuit->Byte = 0x5B;  // 0101 1011
  const auto Dcd = [] {
    ReadInputLines();
    return int(LineState.DCD);
  };
  const auto Switch = [](uint8_t& Line, uint8_t On) {
    Line = On;
    WriteOutputLines();
  };
  Switch(LineState.RTS, 1);
  EXPECT_EQ(Dcd(), 1);  // bit 0, loaded
  Switch(LineState.DTR, 1);
  Switch(LineState.DTR, 0);
  EXPECT_EQ(Dcd(), 1);  // clocks do nothing while RTS loads
  Switch(LineState.RTS, 0);
  std::string Read;
  for (int Bit = 0; Bit < 10; ++Bit) {
    Switch(LineState.DTR, 1);
    Read += char('0' + Dcd());
    Switch(LineState.DTR, 0);
    EXPECT_EQ(Dcd(), Bit < 7 ? (0x5B >> (Bit + 1)) & 1 : 0) << Bit;  // shifted on the fall
  }
  EXPECT_EQ(Read, "1101101000");
}

TEST_F(In8Test, DcdHeldHighOrOpenReads255Or0) {
  auto Bench = std::make_unique<TSimBench>();
  Bench->SetCircuit(std::make_unique<TLoopbackPlug>());  // DCD follows DTR: high at every sample
  SetActivePortIo(std::move(Bench));
  TIn8Run Run = RunIn8(100000, NoEscape);
  ASSERT_EQ(Run.Records.size(), 1u);
  EXPECT_EQ(Run.Records[0].Value, 255);
  SetActivePortIo(std::make_unique<TSimBench>());
  Run = RunIn8(100000, NoEscape);
  ASSERT_EQ(Run.Records.size(), 1u);
  EXPECT_EQ(Run.Records[0].Value, 0);
}
// The rate counts the clock steps completed: the step a stop cuts short counts neither its
// toggle nor its time.
TEST_F(In8Test, SlowClockStopsInsideTheFrameWithoutAByte) {
  SetInterruptRate(25);
  const struct {
    int64_t StopAt;
    int64_t Count;
  } Cases[] = {{2500000000, 2},  // toggles at 0, 1 and 2 s; the steps from 0 and 1 s completed
               {500000000, 0}};  // inside the first step: nothing measured
  for (const auto& Case : Cases) {
    const int64_t Start = Clock.NowNs;
    TEscapeAtWindow Window(Clock, Start + Case.StopAt, In8Running);
    const TIn8Run Run = RunIn8(1000000000, Window);  // 1 Hz: a frame of 16 s
    EXPECT_FALSE(In8Running);
    EXPECT_LT(Clock.NowNs - Start, Case.StopAt + 41000000);
    EXPECT_TRUE(Run.Records.empty());
    EXPECT_EQ(Run.Count, Case.Count) << Case.StopAt;
    EXPECT_GE(Run.Ticks, Case.Count * 1000000000) << Case.StopAt;
    EXPECT_LT(Run.Ticks, Case.Count * 1000000000 + 1000000) << Case.StopAt;
  }
}
}  // namespace
