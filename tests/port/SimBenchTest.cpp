#include "port/SimBench.h"

#include <gtest/gtest.h>

#include "port/BenchCircuits.h"
#include "port/PortScopes.h"

namespace {
class SimBenchTest : public ::testing::Test {
protected:
  void SetUp() override { SelectPort(0); }
  TSelectedPortScope Selected;
  TSimBench Bench;
};

TEST_F(SimBenchTest, AddressesOutsideTheFourPortsReadLikeAnEmptyBus) {
  for (uint16_t Address : {0x000, 0x3F7, 0x400, 0x2F0, 0xFFFF}) EXPECT_EQ(Bench.ReadPort(Address), 0xFF) << Address;
  Bench.WritePort(0x400, 0x12);  // goes nowhere
  EXPECT_EQ(Bench.ReadPort(0x400), 0xFF);
}

TEST_F(SimBenchTest, RegisterFileLooksLikeAnIdle16550) {
  EXPECT_EQ(Bench.ReadPort(0x3FD), 0x60);  // line status: transmitter empty
  EXPECT_EQ(Bench.ReadPort(0x3FA), 0x01);  // no interrupt pending
  Bench.WritePort(0x3FF, 0x5A);
  EXPECT_EQ(Bench.ReadPort(0x3FF), 0x5A);  // scratch
  EXPECT_EQ(Bench.ReadPort(0x2FF), 0x00);  // each port has its own registers
  Bench.WritePort(0x3FB, 0x83);            // divisor latch on
  Bench.WritePort(0x3F8, 0x01);
  EXPECT_EQ(Bench.ReadPort(0x3F8), 0x01);
  Bench.WritePort(0x3FB, 0x03);
  EXPECT_EQ(Bench.ReadPort(0x3FB), 0x03);
  EXPECT_EQ(Bench.ReadPort(0x3F8), 0x00);  // receive buffer again
  Bench.WritePort(0x3FC, 0xFF);
  EXPECT_EQ(Bench.ReadPort(0x3FC), 0x1F);  // the top bits of modem control do not exist
}

TEST_F(SimBenchTest, LoopbackPlugFollowsTheOutputs) {
  Bench.SetCircuit(MakeBenchCircuit(TBenchSetup::Loopback));
  struct TCase {
    uint8_t Lcr, Mcr, Levels;
  };
  const TCase Cases[] = {
      {0x00, 0x02, 0x10},  // RTS -> CTS
      {0x00, 0x01, 0xA0},  // DTR -> DSR and DCD
      {0x40, 0x00, 0x40},  // break -> RI
      {0x40, 0x03, 0xF0},
      {0x00, 0x00, 0x00},
  };
  for (const TCase& Case : Cases) {
    Bench.WritePort(0x3FB, Case.Lcr);
    Bench.WritePort(0x3FC, Case.Mcr);
    Bench.ReadPort(0x3FE);  // clears the deltas of this change
    EXPECT_EQ(Bench.ReadPort(0x3FE), Case.Levels) << int(Case.Lcr) << " " << int(Case.Mcr);
  }
}

TEST_F(SimBenchTest, DeltaBitsLatchChangesAndClearOnRead) {
  Bench.SetCircuit(MakeBenchCircuit(TBenchSetup::Loopback));
  Bench.WritePort(0x3FC, 0x03);  // CTS, DSR, DCD rise
  EXPECT_EQ(Bench.ReadPort(0x3FE), 0xB0 | 0x01 | 0x02 | 0x08);
  EXPECT_EQ(Bench.ReadPort(0x3FE), 0xB0);
  // A pulse between two reads still leaves its delta.
  Bench.WritePort(0x3FC, 0x02);
  Bench.WritePort(0x3FC, 0x03);
  EXPECT_EQ(Bench.ReadPort(0x3FE), 0xB0 | 0x02 | 0x08);
  // RI reports only its trailing edge.
  Bench.WritePort(0x3FB, 0x40);
  EXPECT_EQ(Bench.ReadPort(0x3FE) & 0x0F, 0x00);
  Bench.WritePort(0x3FB, 0x00);
  EXPECT_EQ(Bench.ReadPort(0x3FE) & 0x0F, 0x04);
}

TEST_F(SimBenchTest, CircuitHangsOnTheSelectedPortOnly) {
  Bench.SetCircuit(MakeBenchCircuit(TBenchSetup::Loopback));
  Bench.WritePort(0x2FC, 0x03);
  EXPECT_EQ(Bench.ReadPort(0x2FE) & 0xF0, 0x00);  // Com2's connector is open
  SelectPort(1);
  EXPECT_EQ(Bench.ReadPort(0x2FE) & 0xF0, 0xB0);
}

TEST_F(SimBenchTest, InternalLoopModeFeedsTheOutputsBackInsideTheChip) {
  Bench.WritePort(0x3FC, 0x10 | 0x08 | 0x04 | 0x02 | 0x01);
  EXPECT_EQ(Bench.ReadPort(0x3FE) & 0xF0, 0xF0);
  Bench.WritePort(0x3FC, 0x10 | 0x02);
  EXPECT_EQ(Bench.ReadPort(0x3FE) & 0xF0, 0x10);
}
// The generator's recorder keeps its edges in room taken before the run: keeping one never moves
// the storage (a reallocation would stall the loop it records), and edges beyond it are counted.
TEST_F(SimBenchTest, RecorderKeepsEdgesInRoomTakenBeforeTheRun) {
  TOutputRecorder Recorder(1000);
  const TOutputRecorder::TEdge* Storage = Recorder.Edges.data();
  TBenchOutputs Out;
  for (int Toggle = 0; Toggle < 1500; ++Toggle) {
    Out.RTS = Out.DTR = !Out.DTR;
    Recorder.OutputsWritten(Out);
  }
  EXPECT_EQ(Recorder.Edges.data(), Storage);
  EXPECT_EQ(Recorder.Edges.size(), 1000u);
  EXPECT_EQ(Recorder.EdgeCount, 1500u);
}
}  // namespace
