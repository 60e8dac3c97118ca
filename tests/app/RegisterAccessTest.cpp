/*
 * Tests for the Get and Set register fields and the interrupt rate field. Address and data texts
 * are read as expressions: decimal, "$" hexadecimal, sums with or without spaces. Reads and writes
 * go to the active port backend. By default that backend is a recording one whose log each test
 * checks. A refused text touches no register and adds one entry to Errors.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTimer>

#include "../port/RecordingPortIo.h"
#include "MainWindowFixture.h"
#include "controls/DEdit.h"
#include "instruments/BusyLoop.h"
#include "clock/Clock.h"
#include "port/PortDevices.h"

namespace {
// Recording installs the recording backend for each test, and Port refers to it. Port is declared
// after Recording, so it is bound once the backend exists. Type sets the combo's edit text
// directly rather than sending keys.
struct RegisterAccessTest : TMainWindowFixture {
  void Type(QComboBox* Combo, const QString& Text) { Combo->setEditText(Text); }
  TRecordingPortScope Recording;
  TRecordingPortIo& Port = *Recording.Port;
};

TEST_F(RegisterAccessTest, GetShowsTheByteInHexadecimal) {
  Port.Values[0x3FB] = 5;
  Port.Values[0x2FC] = 255;
  // An empty address field reads $3FB, as "$3F8+3" and decimal 1019 do; "$2F8 + 4" is $2FC.
  const std::tuple<QString, uint16_t, QString> Cases[] = {
      {"", 0x3FB, "$05"}, {"$3F8+3", 0x3FB, "$05"}, {"$2F8 + 4", 0x2FC, "$FF"}, {"1019", 0x3FB, "$05"}};
  for (const auto& [Text, Address, Shown] : Cases) {
    Port.Log.clear();
    Type(Main->Test->ComboBoxGA, Text);
    QTest::mouseClick(Main->Test->ButtonGet, Qt::LeftButton);
    // Each Get makes exactly one access, a read logged as 'R' with its address and the value
    // returned.
    EXPECT_EQ(Port.Log, (std::vector<TPortAccess>{{'R', Address, Port.Values[Address]}})) << Text.toStdString();
    EXPECT_EQ(Main->Test->EditGD->text(), Shown) << Text.toStdString();
  }
  EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(RegisterAccessTest, RefusedTextsTouchNoRegister) {
  Port.Values[0x3FB] = 0x60;
  QTest::mouseClick(Main->Test->ButtonGet, Qt::LeftButton);
  ASSERT_EQ(Main->Test->EditGD->text(), "$60");
  Port.Log.clear();
  // $10000 is 65536, one past the 16-bit range; "abc" is undeclared; "-1" is negative.
  for (const char* Text : {"$10000", "abc", "-1"}) {
    Type(Main->Test->ComboBoxGA, Text);
    QTest::mouseClick(Main->Test->ButtonGet, Qt::LeftButton);
  }
  Type(Main->Test->ComboBoxSA, "$3F8+4");
  Type(Main->Test->ComboBoxSD, "256");
  QTest::mouseClick(Main->Test->ButtonSet, Qt::LeftButton);
  Type(Main->Test->ComboBoxSA, "$3F8+");
  Type(Main->Test->ComboBoxSD, "1");
  QTest::mouseClick(Main->Test->ButtonSet, Qt::LeftButton);
  // Read as 3 followed by the leftover "F8", which gives the "unused chars" error at characters
  // 2..4.
  Type(Main->Test->ComboBoxSA, "3F8");  // without its "$": not port 3
  QTest::mouseClick(Main->Test->ButtonSet, Qt::LeftButton);
  EXPECT_TRUE(Port.Log.empty());
  EXPECT_EQ(Main->Test->EditGD->text(), "$60");  // keeps its text
  // One error per refused text, in order: the three Gets, then data 256, the incomplete "$3F8+"
  // and "3F8".
  ASSERT_EQ(Errors.size(), 6);
  EXPECT_EQ(Errors[5], "[Error] (1, 2..4): Line too long, unused chars");
  EXPECT_TRUE(Errors[0].contains("out of range 0..65535"));
  EXPECT_EQ(Errors[1], "[Error] (1, 1..4): Undeclared identifier 'abc'");
  EXPECT_TRUE(Errors[3].contains("Value 256 out of range 0..255"));
}

TEST_F(RegisterAccessTest, SetWritesAndTheMonitorShowsIt) {
  std::string Error;
  // Replaces the recording backend with the simulated device.
  ASSERT_TRUE(ActivatePortDevice("sim", Error));  // the bench instead of the recording
  Type(Main->Test->ComboBoxSA, "$3F8+4");
  Type(Main->Test->ComboBoxSD, "$03");
  QTest::mouseClick(Main->Test->ButtonSet, Qt::LeftButton);
  // The monitor shows the written $03 as DTR and RTS only after the timer is on and one tick has
  // run, here by a direct call to Timer1Timer.
  EXPECT_FALSE(Main->Test->ButtonDTR->Down());  // Set leaves the flags alone
  QTest::mouseClick(Main->Test->ButtonTimer, Qt::LeftButton);
  Main->Test->Timer1Timer();
  EXPECT_TRUE(Main->Test->ButtonDTR->Down());
  EXPECT_TRUE(Main->Test->ButtonRTS->Down());
}

// A backend that maps only some registers, as a tty does.
struct TNarrowPort final : TPortIo {
  int Accesses = 0;
  uint8_t ReadPort(uint16_t) override { return ++Accesses, 0; }
  void WritePort(uint16_t, uint8_t) override { ++Accesses; }
  std::string DeviceId() const override { return "/dev/ttyUSB0"; }
  // Only $3FB may be reached; any other address gets "not mapped" whether read or written.
  std::string Refusal(uint16_t Address, bool) const override { return Address == 0x3FB ? "" : "not mapped"; }
};

TEST_F(RegisterAccessTest, AddressesTheDeviceCannotReachAreRefusedWithItsMessage) {
  auto Narrow = std::make_unique<TNarrowPort>();
  TNarrowPort* Port = Narrow.get();
  // The backend now owns the object; the raw pointer is kept to count its accesses.
  SetActivePortIo(std::move(Narrow));
  Type(Main->Test->ComboBoxGA, "$3F8");
  QTest::mouseClick(Main->Test->ButtonGet, Qt::LeftButton);
  Type(Main->Test->ComboBoxSA, "$3F9");
  QTest::mouseClick(Main->Test->ButtonSet, Qt::LeftButton);
  EXPECT_EQ(Port->Accesses, 0);
  // Both refusals reach no backend access and are reported with the device's own message.
  EXPECT_EQ(Reported(), QStringList({"not mapped", "not mapped"}));
  Type(Main->Test->ComboBoxGA, "$3FB");
  QTest::mouseClick(Main->Test->ButtonGet, Qt::LeftButton);
  EXPECT_EQ(Port->Accesses, 1);
}

TEST_F(RegisterAccessTest, InterruptRateFieldSetsTheLookInterval) {
  EXPECT_EQ(InterruptRate, 25);  // empty at first start
  // ScreenInterval is in counter ticks: PerformanceFrequency divided by the rate, so 25 per second
  // gives a twenty-fifth of the frequency.
  EXPECT_EQ(ScreenInterval, PerformanceFrequency / 25);
  Main->Common->ComboBoxInt->setCurrentIndex(0);  // "0.1"
  // Entry 0 is a rate of 0.1 per second, so one look every 10 seconds of ticks.
  EXPECT_EQ(ScreenInterval, PerformanceFrequency * 10);
  Type(Main->Common->ComboBoxInt, "100");
  EXPECT_EQ(ScreenInterval, PerformanceFrequency / 100);
  // 101 lies above the allowed maximum of 100, 0 gives no interval, and "1/" is incomplete.
  for (const char* Refused : {"101", "0", "1/"}) {
    Type(Main->Common->ComboBoxInt, Refused);
    EXPECT_FALSE(Main->Common->ComboBoxInt->toolTip().isEmpty()) << Refused;
  }
  EXPECT_EQ(ScreenInterval, PerformanceFrequency / 100);  // the previous one stays
  EXPECT_TRUE(Errors.isEmpty());  // marked on the field: the user may still be typing
}
}  // namespace
