// The Device list of the Common tab: filled afresh when it opens, choosing a failed device opens
// it again, and the first start without port I/O takes the bench quietly.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>
#include <QTest>

#include <cerrno>

#include "controls/DLabel.h"
#include "port/DirectPortIo.h"
#include "port/PortDevices.h"
#include "port/PortErrors.h"
#include "port/PortIo.h"
#include "services/RecordingLog.h"
#include "../port/FakeTtyLines.h"
#include "../port/PortDeviceFolder.h"
#include "MainWindowFixture.h"

namespace {
struct DeviceListTest : TMainWindowFixture {
  QStringList Listed() const {
    QStringList Ids;
    for (int i = 0; i < Main->Common->ComboBoxDevice->count(); ++i) Ids << Main->Common->ComboBoxDevice->itemData(i).toString();
    return Ids;
  }
  void DropDown() {
    Main->Common->ComboBoxDevice->showPopup();
    Main->Common->ComboBoxDevice->hidePopup();
  }
  void Choose(const QString& Id) {
    const int Index = Main->Common->ComboBoxDevice->findData(Id);
    ASSERT_GE(Index, 0) << Id.toStdString();
    Main->Common->ComboBoxDevice->setCurrentIndex(Index);
    Main->Common->ComboBoxDeviceChange();
  }
  TPortDeviceFolder Folder;
};

TEST_F(DeviceListTest, AdapterPluggedInAfterTheStartIsListedWhenTheListOpens) {
  Folder.Node("ttyUSB0");
  EXPECT_FALSE(Listed().contains("/dev/ttyUSB0"));
  DropDown();
  EXPECT_TRUE(Listed().contains("/dev/ttyUSB0"));
  EXPECT_EQ(Main->Common->ComboBoxDevice->currentData().toString(), "sim") << "the device in use stays selected";

  Folder.Node("ttyUSB1");
  Folder.StableName("usb-Prolific_PL2303-if00-port0", "ttyUSB1");
  DropDown();
  EXPECT_TRUE(Listed().contains("/dev/serial/by-id/usb-Prolific_PL2303-if00-port0"));
  const QAbstractItemView* Items = Main->Common->ComboBoxDevice->view();
  EXPECT_GE(Items->minimumWidth(), Items->fontMetrics().horizontalAdvance("/dev/ttyUSB1 (usb-Prolific_PL2303-if00-port0)"))
      << "the long stable name is shown whole in the open list";
  EXPECT_EQ(Listed().last(), "sim");
  EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(DeviceListTest, WheelOverTheClosedListOpensNoDevice) {
  int Opened = 0;
  const THookScope<TTtyOpener> Opener(SetTtyOpener, [&](const std::string&, std::string&) -> std::unique_ptr<TTtyLines> {
    ++Opened;
    return std::make_unique<TFakeTtyLines>();
  });
  Folder.Node("ttyUSB0");
  Main->show();
  Main->Common->ComboBoxDevice->OnDropDown();  // filled as when it opened, but left closed
  for (const int Notch : {120, 120, -120, -120, -120}) {
    QWheelEvent Wheel(QPointF(10, 10), Main->Common->ComboBoxDevice->mapToGlobal(QPointF(10, 10)), {}, {0, Notch},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Main->Common->ComboBoxDevice, &Wheel);
  }
  EXPECT_EQ(Opened, 0);
  EXPECT_EQ(ActivePortIo().DeviceId(), "sim");
}

// The device is held for this program: the fake refuses a second opening while the first is
// still held, as the lock of the real device does.
TEST_F(DeviceListTest, FailedDeviceChosenAgainIsOpenedAnew) {
  int Opened = 0;
  int Held = 0;
  struct THeldLines final : TTtyLines {
    THeldLines(int& Count) : Count(Count) { ++Count; }
    ~THeldLines() override { --Count; }
    int GetModemBits(int& Bits) override { return Fake.GetModemBits(Bits); }
    int SwitchModemBits(int Bits, bool On) override { return Fake.SwitchModemBits(Bits, On); }
    int SetBreak(bool On) override { return Fake.SetBreak(On); }
    int& Count;
    TFakeTtyLines Fake;
  };
  THeldLines* Current = nullptr;
  const THookScope<TTtyOpener> Opener(SetTtyOpener, [&](const std::string& Path, std::string& Error) -> std::unique_ptr<TTtyLines> {
    if (Held) {
      Error = "The device " + Path + " is in use by another program.";
      return nullptr;
    }
    ++Opened;
    auto Lines = std::make_unique<THeldLines>(Held);
    Current = Lines.get();
    return Lines;
  });
  const THookScope<TPortErrorHandler> Reports(SetPortErrorHandler, [](const std::string& Text) { ReportError(Text); });
  Folder.Node("ttyUSB0");
  DropDown();
  Choose("/dev/ttyUSB0");
  ASSERT_EQ(ActivePortIo().DeviceId(), "/dev/ttyUSB0");
  SelectPort(0);
  LineState.DTR = LineState.RTS = LineState.TxD = 1;
  WriteOutputLines();

  Current->Fake.Bits |= TIOCM_CAR | TIOCM_DSR | TIOCM_CTS;
  Current->Fake.FailWith = EIO;  // unplugged
  Main->Test->Timer1Timer();
  EXPECT_TRUE(ActivePortIo().Failed());
  EXPECT_FALSE(LineState.DCD || LineState.RI || LineState.DSR || LineState.CTS || LineState.RxD || LineState.RTS ||
               LineState.DTR || LineState.TxD)
      << "a lost device shows every line off";
  ASSERT_EQ(Reported().size(), 1);
  EXPECT_TRUE(Reported()[0].contains("choose the device again")) << Reported()[0].toStdString();

  DropDown();
  Choose("/dev/ttyUSB0");
  EXPECT_EQ(Opened, 2);
  EXPECT_EQ(Held, 1) << "the old device was let go";
  EXPECT_EQ(ActivePortIo().DeviceId(), "/dev/ttyUSB0");
  EXPECT_FALSE(ActivePortIo().Failed());
  EXPECT_EQ(Reported().size(), 1);
  Choose("/dev/ttyUSB0");
  EXPECT_EQ(Opened, 2) << "a working device chosen again is left as it is";
  SetActivePortIo(nullptr);
}

// Device=/dev/ttyUSB1 names the adapter by its kernel name; the list names it by its stable one.
// It is one device: listed once, and choosing its entry leaves the working device as it is.
TEST_F(DeviceListTest, DeviceOpenedByItsKernelNameIsListedOnceUnderItsStableName) {
  int Opened = 0;
  const THookScope<TTtyOpener> Opener(SetTtyOpener, [&](const std::string&, std::string&) -> std::unique_ptr<TTtyLines> {
    ++Opened;
    return std::make_unique<TFakeTtyLines>();
  });
  const QString Stable = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
  Folder.Node("ttyUSB1");
  Folder.StableName(Stable.mid(18).toStdString(), "ttyUSB1");
  std::string Error;
  ASSERT_TRUE(ActivatePortDevice("/dev/ttyUSB1", Error)) << Error;
  DropDown();
  EXPECT_EQ(Listed(), QStringList({Stable, "sim"}));
  EXPECT_EQ(Main->Common->ComboBoxDevice->currentData().toString(), Stable) << "the device in use is selected";
  Choose(Stable);
  EXPECT_EQ(Opened, 1) << "the device in use is not opened again";
  EXPECT_EQ(ActivePortIo().DeviceId(), "/dev/ttyUSB1");
  EXPECT_FALSE(ActivePortIo().Failed());
  SetActivePortIo(nullptr);
}

// A USB adapter that answers each modem call after a while: choosing it shows on the Common tab
// what the probe and the generator can reach on it; the bench shows nothing there.
TEST_F(DeviceListTest, ChosenAdapterShowsWhatTheInstrumentsCanReach) {
  const TTtyOpener Previous = SetTtyOpener([&](const std::string&, std::string&) -> std::unique_ptr<TTtyLines> {
    auto Lines = std::make_unique<TFakeTtyLines>();
    Lines->ReadDelayNs = 200000;
    Lines->SwitchDelayNs = 200000;
    return Lines;
  });
  Folder.Node("ttyUSB0");
  DropDown();
  Choose("/dev/ttyUSB0");
  ASSERT_EQ(ActivePortIo().DeviceId(), "/dev/ttyUSB0");
  auto* Label = Main->findChild<TDLabel*>("LabelAdapterSpeed");
  ASSERT_TRUE(Label);
  // At most 5000 reads a second after a wait of 200 us each; the switch takes that or longer.
  const QString Text = Label->Caption();
  EXPECT_TRUE(Text.contains(" reads/s (probe), switch ")) << Text.toStdString();
  EXPECT_LE(Text.section(' ', 0, 0).toInt(), 5000) << Text.toStdString();
  EXPECT_GT(Text.section(' ', 0, 0).toInt(), 0) << Text.toStdString();
  Choose("sim");
  EXPECT_EQ(Label->Caption(), "");
  SetActivePortIo(nullptr);
  SetTtyOpener(Previous);
}

// On a machine whose kernel refuses ioperm (a virtual machine, a container) the program must not
// open with an error, not even as root.
TEST(DeviceAtStart, WithoutPortIoTheDefaultIsTheBenchWithOneLogLine) {
  if (TDirectPortIo::Available()) GTEST_SKIP() << "direct port access works on this machine";
  MessageHistory.clear();
  QStringList Errors;
  const THookScope<TErrorBoxHandler> Boxes(SetErrorBoxHandler, [&](const QString& Text) { Errors << Text; });
  TRecordingLog Log;
  {
    TfMain Main;
    EXPECT_EQ(ActivePortIo().DeviceId(), "sim");
    EXPECT_EQ(Main.Common->ComboBoxDevice->currentData().toString(), "sim");
  }
  SetActivePortIo(nullptr);
  EXPECT_TRUE(MessageHistory.empty()) << MessageHistory[0].Text;
  EXPECT_TRUE(Errors.isEmpty());
  ASSERT_EQ(Log.Lines.size(), 1u);
  EXPECT_NE(Log.Lines[0].first.find("Direct port access"), std::string::npos) << Log.Lines[0].first;
  EXPECT_NE(Log.Lines[0].first.find("simulated bench"), std::string::npos) << Log.Lines[0].first;
}

TEST(DeviceAtStart, DirectChosenExplicitlyExplainsTheRefusal) {
  if (TDirectPortIo::Available()) GTEST_SKIP() << "direct port access works on this machine";
  MessageHistory.clear();
  { TfMain Main("direct"); }
  SetActivePortIo(nullptr);
  ASSERT_EQ(MessageHistory.size(), 1u);
  const std::string Text = ReplaceParams(MessageHistory[0].Text, MessageHistory[0].Param);
  EXPECT_NE(Text.find(DirectRefusalText(TDirectPortIo::ProbeResult(), ProgramFilePath())), std::string::npos) << Text;
  EXPECT_NE(Text.find("The simulated bench is used instead."), std::string::npos) << Text;
}
}  // namespace
