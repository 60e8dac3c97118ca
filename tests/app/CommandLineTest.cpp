// The program's command line on its real main window.

#include <QTextEdit>
#include <QTimer>

#include "MainWindowFixture.h"
#include "app/ProgramParams.h"
#include "frame/CommonParams.h"
#include "frame/MsgDlg.h"
#include "services/Params.h"
#include "instruments/Probe.h"
#include "port/PortIo.h"

namespace {
// Registers the program's parameters for each test, and afterwards clears them and the device
// chooser, so that neither reaches the next test.
struct CommandLineTest : TMainWindowFixture {
  CommandLineTest() { RegisterProgramParams(); }
  ~CommandLineTest() override {
    ClearParams();
    SetDeviceChooser(nullptr);
  }
};

TEST_F(CommandLineTest, ParametersAreRegisteredWithDeviceLast) {
  std::vector<std::string> Names;
  for (const TParam& Param : ParamRegistry) Names.push_back(Param.Name);
  // The order is the registration order; Device is expected to come last.
  EXPECT_EQ(Names, (std::vector<std::string>{"Log", "Help", "Minimized", "Exit", "Device"}));
}

TEST_F(CommandLineTest, StartDeviceIsFoundAsTheParameterReadsIt) {
  // Each case pairs a command line with the device StartDevice finds in it. "-" and "/" before the
  // name and any letter case are accepted, quotes keep a path's space, and a later Device wins
  // over an earlier one. "Devices=sim" gives "s=sim" because "Device" matches as a prefix and the
  // rest is the value.
  const std::pair<const char*, const char*> Cases[] = {
      {"lintavo", ""},
      {"lintavo Device=sim", "sim"},
      {"lintavo -device=/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"lintavo /DEVICE=direct Exit", "direct"},
      {"lintavo \"Device=/dev/serial/by-id/usb-FTDI adapter\"", "/dev/serial/by-id/usb-FTDI adapter"},
      {"lintavo Device", ""},
      {"lintavo Device=sim Device=direct", "direct"},
      {"lintavo Devices=sim", "s=sim"},  // a prefix, as every name
      {"lintavo =sim LogDevice=sim", ""},
  };
  // The command line is printed with any failure, so a broken case can be told apart.
  for (const auto& [Line, Device] : Cases) EXPECT_EQ(StartDevice(SplitCommandLine(Line)), Device) << Line;
}

TEST_F(CommandLineTest, MinimizedBeforeTheFirstShowingStartsTheWindowMinimized) {
  ReadCommandLine("lintavo -Minimized");
  Main->show();
  EXPECT_TRUE(Main->isMinimized());
  Main->showNormal();
  // "minimizedNow" also minimizes, as a prefix of the name, and gives no warning.
  ReadCommandLine("lintavo minimizedNow");
  EXPECT_TRUE(Main->isMinimized());
  EXPECT_TRUE(Reported().isEmpty());
}

TEST_F(CommandLineTest, ExitClosesTheWindowOnceMessagesAreHandledAndStopsAnInstrument) {
  Main->show();
  // Set so that the test can see Exit stop a running instrument.
  ProbeRunning = true;
  ReadCommandLine("lintavo EXIT");
  EXPECT_TRUE(Main->isVisible());  // not from inside the reading
  // Running the queued events performs the close that ReadCommandLine only queued.
  QCoreApplication::processEvents();
  EXPECT_FALSE(Main->isVisible());
  EXPECT_FALSE(ProbeRunning);
}

TEST_F(CommandLineTest, AnExitReadAtStartEndsTheProgramEvenWhenADialogCameBetween) {
  // The warning about "bogus" is shown before the message loop runs, and its dialog handles
  // messages meanwhile, the queued exit among them.
  InstallMessageDialog();
  // Stands in for a modal dialog: showing it and handling pending events lets the queued exit run
  // while the dialog is open.
  SetMessageDialogRunner([](TfMsgDlg& Dialog) {
    Dialog.show();
    QCoreApplication::processEvents();
    Dialog.close();
  });
  ReadCommandLine("lintavo Exit bogus");
  SetMessageDialogRunner(nullptr);
  SetMessagePresenter(nullptr);
  // The one report is the warning about "bogus"; Exit itself reports nothing.
  ASSERT_EQ(Reported().size(), 1);
  // Only should the loop never end does this stop it, so that the test fails instead of hanging.
  bool Stuck = false;
  QTimer Watchdog;
  Watchdog.setSingleShot(true);
  QObject::connect(&Watchdog, &QTimer::timeout, [&] {
    Stuck = true;
    QCoreApplication::quit();
  });
  // Ten seconds are allowed before the watchdog ends the loop and marks the test as stuck.
  Watchdog.start(10000);
  // The loop must end by itself with 0, from the exit handled while the dialog was shown.
  EXPECT_EQ(RunMessageLoop(*Main), 0);
  EXPECT_FALSE(Stuck);
  EXPECT_FALSE(Main->isVisible());
}

TEST_F(CommandLineTest, HelpShowsTheTableInTheMessageDialog) {
  InstallMessageDialog();
  QString Shown;
  // The runner only copies the dialog text, so no window is shown and the test does not block.
  SetMessageDialogRunner([&](TfMsgDlg& Dialog) { Shown = Dialog.MemoMsg->toPlainText(); });
  ReadCommandLine("lintavo /help");
  SetMessageDialogRunner(nullptr);
  SetMessagePresenter(nullptr);
  EXPECT_TRUE(Shown.contains("Parameter")) << Shown.toStdString();
  for (const char* Row : {"Log", "Help", "Displays this help dialog", "Minimized", "Minimizes application", "Exit",
                          "Exits program", "Device", "Device=direct|sim|/dev/ttyUSB0"})
    EXPECT_TRUE(Shown.contains(Row)) << Row;
}

TEST_F(CommandLineTest, UnknownArgumentsAreWarnedAboutAndTheRestIsRead) {
  ReadCommandLine("lintavo bogus x.txt -Minimized");
  // Each unknown argument gets its own warning, and the -Minimized after them is still read.
  EXPECT_EQ(Reported(), (QStringList{"Illegal 'bogus' command line parameter.", "Illegal 'x.txt' command line parameter."}));
  EXPECT_TRUE(Main->windowState() & Qt::WindowMinimized);
}

TEST_F(CommandLineTest, DeviceOfALaterCommandLineIsChosenAsInTheList) {
  // Without a chooser set, the Device of a command line is not acted on here, so nothing is
  // reported.
  ReadCommandLine("lintavo Device=/dev/ttyUSB999");  // the start's own: opened with the window
  EXPECT_TRUE(Reported().isEmpty());
  SetDeviceChooser(ChoosePortDeviceOrReport);
  ReadCommandLine("lintavo Device=/dev/ttyUSB999");
  ASSERT_EQ(Reported().size(), 1);
  EXPECT_TRUE(Reported()[0].contains("/dev/ttyUSB999"));
  // The device that failed to open leaves the simulated bench active.
  EXPECT_EQ(ActivePortIo().DeviceId(), "sim");
  ReadCommandLine("lintavo Device=sim Device");  // the device in use, and no device at all
  // Naming the device already in use, or Device with no value, adds no report.
  EXPECT_EQ(Reported().size(), 1);
}

// Parameters may be written in any letter case, device names too.
TEST_F(CommandLineTest, DeviceInAnotherLetterCaseIsTheListedOne) {
  // The window is opened with the id in upper case and must still find the listed "sim".
  Main = std::make_unique<TfMain>("SIM");  // the start's own
  EXPECT_TRUE(Reported().isEmpty()) << Reported().join("\n").toStdString();
  EXPECT_EQ(ActivePortIo().DeviceId(), "sim");
  EXPECT_EQ(ChosenPortDevice(), "sim");
  SetDeviceChooser(ChoosePortDeviceOrReport);
  ReadCommandLine("lintavo Device=Sim");
  EXPECT_TRUE(Reported().isEmpty()) << Reported().join("\n").toStdString();
  // The list selects the entry under its listed lower-case id.
  EXPECT_EQ(Main->Common->ComboBoxDevice->currentData().toString(), "sim");
}
}  // namespace
