#include "port/TtyPortIo.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "port/PortErrors.h"
#include "port/RS232.h"

namespace {
// The ioctl seam: keeps the modem bits and records the calls; a call fails with FailWith when set.
struct TFakeLines final : TTtyLines {
  int Bits = TIOCM_DTR | TIOCM_RTS;  // as Linux leaves them after open
  bool Break = true;
  int FailWith = 0;
  int Calls = 0;
  int GetModemBits(int& Out) override {
    ++Calls;
    Out = Bits;
    return FailWith;
  }
  int SetModemBits(int In) override {
    ++Calls;
    if (!FailWith) Bits = (Bits & ~(TIOCM_DTR | TIOCM_RTS)) | In;
    return FailWith;
  }
  int SetBreak(bool On) override {
    ++Calls;
    if (!FailWith) Break = On;
    return FailWith;
  }
};

class TtyPortIoTest : public ::testing::Test {
protected:
  void SetUp() override {
    SelectPort(0);
    Previous = SetPortErrorHandler([this](const std::string& Text) { Reports.push_back(Text); });
    auto Owned = std::make_unique<TFakeLines>();
    Lines = Owned.get();
    std::string Error;
    Port = TTtyPortIo::Create(std::move(Owned), "/dev/ttyUSB0", Error);
    ASSERT_TRUE(Port) << Error;
  }
  void TearDown() override {
    SetPortErrorHandler(Previous);
    SelectPort(-1);
  }
  TPortErrorHandler Previous;
  std::vector<std::string> Reports;
  TFakeLines* Lines = nullptr;
  std::unique_ptr<TTtyPortIo> Port;
};

TEST_F(TtyPortIoTest, OpeningSwitchesTheRaisedLinesOffAgain) {
  EXPECT_EQ(Lines->Bits & (TIOCM_DTR | TIOCM_RTS), 0);
  EXPECT_FALSE(Lines->Break);
}

TEST_F(TtyPortIoTest, OutputRegistersMapOntoTheModemIoctls) {
  Port->WritePort(0x3FC, 0x03);
  EXPECT_EQ(Lines->Bits & (TIOCM_DTR | TIOCM_RTS), TIOCM_DTR | TIOCM_RTS);
  Port->WritePort(0x3FC, 0x02);
  EXPECT_EQ(Lines->Bits & (TIOCM_DTR | TIOCM_RTS), TIOCM_RTS);
  EXPECT_EQ(Port->ReadPort(0x3FC), 0x02);
  Port->WritePort(0x3FB, 0x40);
  EXPECT_TRUE(Lines->Break);
  EXPECT_EQ(Port->ReadPort(0x3FB), 0x40);
  Port->WritePort(0x3FB, 0x00);
  EXPECT_FALSE(Lines->Break);
  EXPECT_TRUE(Reports.empty());
}

TEST_F(TtyPortIoTest, UnchangedLinesCostNoIoctl) {
  Port->WritePort(0x3FC, 0x01);
  const int Calls = Lines->Calls;
  Port->WritePort(0x3FC, 0x01);
  Port->WritePort(0x3FB, 0x00);
  EXPECT_EQ(Lines->Calls, Calls);
}

TEST_F(TtyPortIoTest, ModemStatusGivesLevelsAndDeltasSinceTheLastRead) {
  Lines->Bits = TIOCM_CAR | TIOCM_CTS;
  EXPECT_EQ(Port->ReadPort(0x3FE), 0x80 | 0x10 | 0x08 | 0x01);
  EXPECT_EQ(Port->ReadPort(0x3FE), 0x90);
  Lines->Bits = TIOCM_RNG | TIOCM_DSR;
  EXPECT_EQ(Port->ReadPort(0x3FE), 0x60 | 0x08 | 0x02 | 0x01);
  Lines->Bits = 0;
  EXPECT_EQ(Port->ReadPort(0x3FE), 0x02 | 0x04);  // RI's trailing edge
}

TEST_F(TtyPortIoTest, AddressesOutsideTheThreeRegistersAreRefusedWithAMessage) {
  const int Calls = Lines->Calls;
  EXPECT_EQ(Port->ReadPort(0x3F9), 0xFF);
  Port->WritePort(0x2FC, 0x03);
  Port->WritePort(0x3FE, 0x00);
  EXPECT_EQ(Lines->Calls, Calls);
  ASSERT_EQ(Reports.size(), 3u);
  EXPECT_NE(Reports[0].find("$03F9"), std::string::npos);
  EXPECT_NE(Reports[0].find("$03FB"), std::string::npos);
  EXPECT_NE(Reports[2].find("cannot be written"), std::string::npos);
}

TEST_F(TtyPortIoTest, MappingFollowsTheSelectedPort) {
  SelectPort(1);
  Port->WritePort(0x2FC, 0x01);
  EXPECT_EQ(Lines->Bits & TIOCM_DTR, TIOCM_DTR);
  SelectPort(-1);
  Port->WritePort(0x2FC, 0x00);
  EXPECT_EQ(Reports.size(), 1u);
}

TEST_F(TtyPortIoTest, LostDeviceIsReportedOnceAndThenLeftAlone) {
  Lines->FailWith = EIO;
  for (int i = 0; i < 100; ++i) {
    Port->WritePort(0x3FC, i & 1);
    Port->ReadPort(0x3FE);
  }
  ASSERT_EQ(Reports.size(), 1u);
  EXPECT_NE(Reports[0].find("Error Code 5 - Input/output error"), std::string::npos);
  EXPECT_TRUE(Port->Failed());
  EXPECT_EQ(Port->ReadPort(0x3FE), 0xFF);
}

TEST(TtyPortIoCreate, DeviceWithoutModemIoctlsIsRefused) {
  auto Lines = std::make_unique<TFakeLines>();
  Lines->FailWith = ENOTTY;
  std::string Error;
  EXPECT_FALSE(TTtyPortIo::Create(std::move(Lines), "/dev/ttyACM0", Error));
  EXPECT_NE(Error.find("/dev/ttyACM0"), std::string::npos);
  EXPECT_NE(Error.find("Error Code 25"), std::string::npos);
}

TEST(TtyDeviceOpen, PseudoTerminalOpensButRefusesTheModemLines) {
  // A pseudo-terminal is a tty without modem lines, like a device whose driver lacks them.
  const int Master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(Master, 0);
  ASSERT_EQ(grantpt(Master), 0);
  ASSERT_EQ(unlockpt(Master), 0);
  const std::string Path = ptsname(Master);
  std::string Error;
  auto Device = TTtyDevice::Open(Path, Error);
  ASSERT_TRUE(Device) << Error;
  EXPECT_FALSE(TTtyPortIo::Create(std::move(Device), Path, Error));
  EXPECT_NE(Error.find("does not let the program switch its modem lines"), std::string::npos) << Error;
  EXPECT_NE(Error.find("Error Code 25"), std::string::npos) << Error;
  close(Master);
}

TEST(TtyDeviceOpen, FileThatIsNoTtyIsRefusedWithTheReason) {
  std::string Error;
  EXPECT_FALSE(TTtyDevice::Open("/dev/null", Error));
  EXPECT_NE(Error.find("not a serial port"), std::string::npos) << Error;
  EXPECT_FALSE(TTtyDevice::Open("/nonexistent/ttyUSB7", Error));
  EXPECT_NE(Error.find("Error Code 2 - No such file or directory"), std::string::npos) << Error;
}
}  // namespace
