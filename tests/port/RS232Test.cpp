/*
 * Checks the RS232 routines' register accesses and line flags through a recording backend. The
 * backend logs each access as kind, address and value, and it answers reads from Values. Lines and
 * Selected reset the line flags and the port choice around each test, and SetUp then selects port
 * 0. Port is a reference to the recording backend that Scope holds.
 */
#include "port/RS232.h"

#include <gtest/gtest.h>

#include <cstring>

#include "port/PortScopes.h"
#include "port/RecordingPortIo.h"

namespace {
class RS232Test : public ::testing::Test {
protected:
  void SetUp() override { SelectPort(0); }
  TLineStateScope Lines;
  TSelectedPortScope Selected;
  TRecordingPortScope Scope;
  TRecordingPortIo& Port = *Scope.Port;
};

// Port 1's registers are modem status at 0x2FE, line control at 0x2FB and 0x2FC. No Values are
// set, so reads answer 0xFF, and that value sets all three output flags. Writing them back gives
// 0x40 and 0x03.
TEST_F(RS232Test, SelectedPortDecidesEveryRegisterAddress) {
  SelectPort(1);
  ReadInputLines();
  ReadOutputLines();
  WriteOutputLines();
  const std::vector<TPortAccess> Expected = {
      {'R', 0x2FE, 0xFF}, {'R', 0x2FB, 0xFF}, {'R', 0x2FC, 0xFF}, {'W', 0x2FB, 0x40}, {'W', 0x2FC, 0x03}};
  EXPECT_EQ(Port.Log, Expected);
}

TEST_F(RS232Test, ModemStatusBitsGiveTheInputFlags) {
  struct TCase {
    uint8_t Status;
    TLineState Expected;
  };
  // Only the first five flags, the inputs, ever come from the status byte. 0x40 alone sets just
  // the second, and the low bits 0x0F set just the fifth.
  const TCase Cases[] = {
      {0xB8, {1, 0, 1, 1, 1, 0, 0, 0}},
      {0x0F, {0, 0, 0, 0, 1, 0, 0, 0}},
      {0x40, {0, 1, 0, 0, 0, 0, 0, 0}},
  };
  for (const TCase& Case : Cases) {
    Port.Values[0x3FE] = Case.Status;
    LineState = {};
    ReadInputLines();
    EXPECT_EQ(std::memcmp(&LineState, &Case.Expected, sizeof LineState), 0) << int(Case.Status);
  }
}

TEST_F(RS232Test, ReadingInputsLeavesOutputFlagsAndViceVersa) {
  // The status byte 0xF8 reads into the five input flags only, so the three output flags set here
  // survive. Reading the zeroed output registers then clears those three and leaves the inputs at
  // 1.
  LineState = {0, 0, 0, 0, 0, 1, 1, 1};
  Port.Values[0x3FE] = 0xF8;
  ReadInputLines();
  EXPECT_EQ(LineState.RTS + LineState.DTR + LineState.TxD, 3);
  Port.Values[0x3FB] = 0;
  Port.Values[0x3FC] = 0;
  ReadOutputLines();
  EXPECT_EQ(LineState.DCD + LineState.RI + LineState.DSR + LineState.CTS + LineState.RxD, 5);
  EXPECT_EQ(LineState.RTS + LineState.DTR + LineState.TxD, 0);
}

// The read-back value 0x43 sets TxD, and 0x0B sets DTR and RTS. The write sends only the line
// bits, 0x40 and 0x03, and drops the others.
TEST_F(RS232Test, OutputRegistersReadBackAndWriteOnlyTheLineBits) {
  Port.Values[0x3FB] = 0x43;
  Port.Values[0x3FC] = 0x0B;
  ReadOutputLines();
  EXPECT_EQ(LineState.TxD, 1);
  EXPECT_EQ(LineState.DTR, 1);
  EXPECT_EQ(LineState.RTS, 1);
  Port.Log.clear();
  WriteOutputLines();
  const std::vector<TPortAccess> Expected = {{'W', 0x3FB, 0x40}, {'W', 0x3FC, 0x03}};
  EXPECT_EQ(Port.Log, Expected);
}

TEST_F(RS232Test, AllOutputsOffWritesZeroToBothRegisters) {
  WriteOutputLines();
  const std::vector<TPortAccess> Expected = {{'W', 0x3FB, 0}, {'W', 0x3FC, 0}};
  EXPECT_EQ(Port.Log, Expected);
}

TEST_F(RS232Test, IndexOutsideTheTableTouchesNoRegister) {
  // The list includes the lowest int, so the range check has to work without negating the index.
  // With nothing selected, no register is touched and the flags stay as set.
  for (int Index : {-1, 4, 1000, -2147483647 - 1}) {
    SelectPort(Index);
    EXPECT_FALSE(PortSelected()) << Index;
    LineState = {1, 1, 1, 1, 1, 1, 1, 1};
    ReadInputLines();
    ReadOutputLines();
    WriteOutputLines();
    EXPECT_TRUE(Port.Log.empty()) << Index;
    EXPECT_EQ(LineState.DCD, 1);  // flags untouched as well
  }
}

TEST_F(RS232Test, EachTableEntryGivesItsRegisters) {
  // For each of the PortCount table entries, modem status lies 6 and line control 3 above the
  // entry's base address.
  for (int Index = 0; Index < PortCount; ++Index) {
    SelectPort(Index);
    EXPECT_EQ(ModemStatusAddress, PortBaseTable[Index] + 6);
    EXPECT_EQ(LineControlAddress, PortBaseTable[Index] + 3);
  }
}
}  // namespace
