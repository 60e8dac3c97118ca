#include "port/TtyPortIo.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/inotify.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "services/RecordingLog.h"
#include "port/AdapterSpeed.h"
#include "clock/Clock.h"
#include "port/PortErrors.h"
#include "port/RS232.h"
#include "port/TtyHolder.h"
#include "FakeTtyLines.h"
#include "HookScope.h"
#include "port/PortScopes.h"

namespace {
using TFakeLines = TFakeTtyLines;

class TtyPortIoTest : public ::testing::Test {
protected:
  void SetUp() override {
    SelectPort(0);
    auto Owned = std::make_unique<TFakeLines>();
    Lines = Owned.get();
    std::string Error;
    Port = TTtyPortIo::Create(std::move(Owned), "/dev/ttyUSB0", Error);
    ASSERT_TRUE(Port) << Error;
  }
  std::vector<std::string> Reports;
  TSelectedPortScope Selected;
  THookScope<TPortErrorHandler> Errors{SetPortErrorHandler, [this](const std::string& Text) { Reports.push_back(Text); }};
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
}

// A lost device must not look like a device with every line on: the monitor would show them all
// on and a running probe would record a change that never happened.
TEST_F(TtyPortIoTest, LostDeviceReadsAllLinesOff) {
  Port->WritePort(0x3FC, 0x03);
  Port->WritePort(0x3FB, 0x40);
  Lines->Bits |= TIOCM_CAR | TIOCM_RNG | TIOCM_DSR | TIOCM_CTS;
  Lines->FailWith = ENODEV;
  Port->ReadPort(0x3FE);
  ASSERT_TRUE(Port->Failed());
  EXPECT_EQ(Port->ReadPort(0x3FE), 0x00);
  EXPECT_EQ(Port->ReadPort(0x3FC) & 0x03, 0x00);
  EXPECT_EQ(Port->ReadPort(0x3FB) & 0x40, 0x00);
  EXPECT_EQ(Reports.size(), 1u);
}

// DTR and RTS are switched alone: OUT1, OUT2 and loop-back of a built-in port keep their state.
TEST_F(TtyPortIoTest, SwitchingDtrAndRtsLeavesTheOtherModemControlBitsAlone) {
  const int Others = TIOCM_OUT1 | TIOCM_OUT2 | TIOCM_LOOP;
  auto Owned = std::make_unique<TFakeLines>();
  Owned->Bits |= Others;
  TFakeLines* Fresh = Owned.get();
  std::string Error;
  auto Device = TTtyPortIo::Create(std::move(Owned), "/dev/ttyS4", Error);
  ASSERT_TRUE(Device) << Error;
  EXPECT_EQ(Fresh->Bits & Others, Others);
  for (uint8_t Value : {0x01, 0x03, 0x02, 0x00}) {
    Device->WritePort(0x3FC, Value);
    EXPECT_EQ(Fresh->Bits & (TIOCM_DTR | TIOCM_RTS), ((Value & 1) ? TIOCM_DTR : 0) | ((Value & 2) ? TIOCM_RTS : 0));
    EXPECT_EQ(Fresh->Bits & Others, Others) << int(Value);
  }
}

// Some adapters have no break: the device stays usable with DTR, RTS and the status lines, says
// once that TxD is missing, and TxD reads off.
TEST(TtyPortIoBreak, DeviceWithoutBreakKeepsItsOtherLines) {
  std::vector<std::string> Reports;
  const THookScope<TPortErrorHandler> Errors(SetPortErrorHandler, [&](const std::string& Text) { Reports.push_back(Text); });
  SelectPort(0);
  for (int Refusal : {EOPNOTSUPP, ENOTTY, EINVAL}) {
    Reports.clear();
    auto Owned = std::make_unique<TFakeLines>();
    Owned->BreakFailsWith = Refusal;
    TFakeLines* Lines = Owned.get();
    std::string Error;
    auto Port = TTtyPortIo::Create(std::move(Owned), "/dev/ttyACM1", Error);
    ASSERT_TRUE(Port) << Error;
    EXPECT_EQ(Lines->Bits & (TIOCM_DTR | TIOCM_RTS), 0);
    Port->WritePort(0x3FB, 0x40);
    Port->WritePort(0x3FB, 0x00);
    Port->WritePort(0x3FB, 0x40);
    EXPECT_EQ(Port->ReadPort(0x3FB) & 0x40, 0) << "TxD stays off";
    Port->WritePort(0x3FC, 0x03);
    EXPECT_EQ(Lines->Bits & (TIOCM_DTR | TIOCM_RTS), TIOCM_DTR | TIOCM_RTS);
    Lines->Bits |= TIOCM_CTS;
    EXPECT_EQ(Port->ReadPort(0x3FE) & 0x10, 0x10);
    EXPECT_FALSE(Port->Failed());
    ASSERT_EQ(Reports.size(), 1u) << Refusal;
    EXPECT_NE(Reports[0].find("TxD (break) is not available on the device /dev/ttyACM1"), std::string::npos) << Reports[0];
    EXPECT_LE(Lines->BreakCalls, 2) << "a missing break is not asked again";
  }
  SelectPort(-1);
}

TEST(TtyPortIoCreate, DeviceWithoutModemIoctlsIsRefused) {
  auto Lines = std::make_unique<TFakeLines>();
  Lines->FailWith = ENOTTY;
  std::string Error;
  EXPECT_FALSE(TTtyPortIo::Create(std::move(Lines), "/dev/ttyACM0", Error));
  EXPECT_NE(Error.find("/dev/ttyACM0"), std::string::npos);
  EXPECT_NE(Error.find("Error Code 25"), std::string::npos);
}

// A pseudo-terminal pair, the one real tty every Linux machine has; a minimal container without
// /dev/pts has none, and the test is skipped there with the reason.
struct TPseudoTerminal {
  TPseudoTerminal() {
    Master = posix_openpt(O_RDWR | O_NOCTTY);
    if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0 || !ptsname(Master)) {
      Missing = std::string("no pseudo-terminal on this machine (is /dev/pts mounted?): ") + std::strerror(errno);
      return;
    }
    Path = ptsname(Master);
    if (::access(Path.c_str(), F_OK) != 0) Missing = "no pseudo-terminal on this machine: " + Path + " does not exist";
  }
  ~TPseudoTerminal() {
    if (Master >= 0) ::close(Master);
  }
  int Master = -1;
  std::string Path;
  std::string Missing;  // why there is none
};

class TtyOnPseudoTerminal : public ::testing::Test {
protected:
  void SetUp() override {
    if (!Pty.Missing.empty()) GTEST_SKIP() << Pty.Missing;
  }
  TPseudoTerminal Pty;
};

TEST_F(TtyOnPseudoTerminal, PseudoTerminalOpensButRefusesTheModemLines) {
  // A pseudo-terminal is a tty without modem lines, like a device whose driver lacks them.
  std::string Error;
  auto Device = TTtyDevice::Open(Pty.Path, Error);
  ASSERT_TRUE(Device) << Error;
  EXPECT_FALSE(TTtyPortIo::Create(std::move(Device), Pty.Path, Error));
  EXPECT_NE(Error.find("does not let the program switch its modem lines"), std::string::npos) << Error;
  EXPECT_NE(Error.find("Error Code 25"), std::string::npos) << Error;
}

// While open, the device is ours: locked, and exclusive for programs that do not lock. A second
// opening (another program, or this one before it let go) is refused by the device's name, and
// closing gives it free again.
TEST_F(TtyOnPseudoTerminal, DeviceIsHeldForThisProgramUntilClosed) {
  std::string Error;
  auto First = TTtyDevice::Open(Pty.Path, Error);
  ASSERT_TRUE(First) << Error;

  const int Other = ::open(Pty.Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (Other < 0) {
    EXPECT_EQ(errno, EBUSY) << "refused by the exclusive flag";
  } else {  // root may open an exclusive tty; the flag and the lock are still there to see
    int Exclusive = 0;
    ASSERT_EQ(::ioctl(Other, TIOCGEXCL, &Exclusive), 0);
    EXPECT_EQ(Exclusive, 1);
    EXPECT_NE(::flock(Other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
  }
  EXPECT_FALSE(TTtyDevice::Open(Pty.Path, Error));
  EXPECT_EQ(Error, "The device " + Pty.Path + " is in use by another program. Close it there, then choose the device again.");

  First.reset();
  if (Other >= 0) {
    int Exclusive = 1;
    ASSERT_EQ(::ioctl(Other, TIOCGEXCL, &Exclusive), 0);
    EXPECT_EQ(Exclusive, 0);
  }
  auto Again = TTtyDevice::Open(Pty.Path, Error);
  EXPECT_TRUE(Again) << Error;
  Again.reset();
  if (Other >= 0) ::close(Other);
}

// A program that holds the device, by a lock as terminal programs take it or by the exclusive
// flag alone, keeps it, lines and all.
TEST_F(TtyOnPseudoTerminal, DeviceHeldByAnotherProgramIsLeftAlone) {
  for (const bool Locks : {true, false}) {
    const int Holder = ::open(Pty.Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(Holder, 0);
    ASSERT_EQ(Locks ? ::flock(Holder, LOCK_EX | LOCK_NB) : ::ioctl(Holder, TIOCEXCL), 0);
    std::string Error;
    EXPECT_FALSE(TTtyDevice::Open(Pty.Path, Error)) << "locks " << Locks;
    EXPECT_NE(Error.find("The device " + Pty.Path + " is in use by another program"), std::string::npos) << Error;
    int Exclusive = 0;
    ASSERT_EQ(::ioctl(Holder, TIOCGEXCL, &Exclusive), 0);
    EXPECT_EQ(Exclusive, Locks ? 0 : 1) << "the holder's device was not touched";
    ::ioctl(Holder, TIOCNXCL);
    ::close(Holder);
  }
}

// Another program that holds the device: a child process with it open (as a program that neither
// locks nor makes it exclusive, with flock, or with TIOCEXCL). Linux raises DTR and RTS on every
// open, so the device must be refused before it is opened at all: the device's open events show it.
struct THoldingProcess {
  enum THold { hdOpen, hdFlock, hdExclusive };
  THoldingProcess(const std::string& Path, THold Hold) {
    int Ready[2], Done[2];
    if (::pipe(Ready) != 0 || ::pipe(Done) != 0) return;
    Pid = ::fork();
    if (Pid == 0) {
      ::close(Ready[0]);
      ::close(Done[1]);
      const int Fd = ::open(Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
      const bool Held = Fd >= 0 && (Hold == hdOpen || (Hold == hdFlock ? ::flock(Fd, LOCK_EX | LOCK_NB) : ::ioctl(Fd, TIOCEXCL)) == 0);
      const char Answer = Held ? 'y' : 'n';
      (void)!::write(Ready[1], &Answer, 1);
      char Byte;
      (void)!::read(Done[0], &Byte, 1);  // until the parent closes its end
      ::_exit(0);
    }
    ::close(Ready[1]);
    ::close(Done[0]);
    Release = Done[1];
    char Answer = 'n';
    Holds = ::read(Ready[0], &Answer, 1) == 1 && Answer == 'y';
    ::close(Ready[0]);
  }
  ~THoldingProcess() { End(); }
  void End() {
    if (Release >= 0) ::close(Release);
    Release = -1;
    if (Pid > 0) ::waitpid(Pid, nullptr, 0);
    Pid = -1;
  }
  pid_t Pid = -1;
  int Release = -1;
  bool Holds = false;
};

// Counts the opens of a file from now on.
struct TOpenWatch {
  explicit TOpenWatch(const std::string& Path) : Fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    Watching = Fd >= 0 && inotify_add_watch(Fd, Path.c_str(), IN_OPEN) >= 0;
  }
  ~TOpenWatch() { ::close(Fd); }
  int Opens() const {
    alignas(inotify_event) char Buffer[4096];
    int Count = 0;
    for (ssize_t Got; (Got = ::read(Fd, Buffer, sizeof Buffer)) > 0;)
      for (char* At = Buffer; At < Buffer + Got; At += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(At)->len)
        Count += (reinterpret_cast<inotify_event*>(At)->mask & IN_OPEN) != 0;
    return Count;
  }
  int Fd;
  bool Watching = false;
};

TEST_F(TtyOnPseudoTerminal, DeviceHeldByAnotherProcessIsNotOpened) {
  for (const auto Hold : {THoldingProcess::hdOpen, THoldingProcess::hdFlock, THoldingProcess::hdExclusive}) {
    TPseudoTerminal Fresh;  // a pseudo-terminal keeps the exclusive flag while its master is open
    THoldingProcess Holder(Fresh.Path, Hold);
    ASSERT_TRUE(Holder.Holds) << Hold;
    TOpenWatch Watch(Fresh.Path);
    ASSERT_TRUE(Watch.Watching) << std::strerror(errno);
    std::string Error;
    EXPECT_FALSE(TTtyDevice::Open(Fresh.Path, Error)) << Hold;
    EXPECT_NE(Error.find("The device " + Fresh.Path + " is in use by another program ("), std::string::npos) << Error;
    EXPECT_NE(Error.find("process " + std::to_string(Holder.Pid)), std::string::npos) << Error;
    EXPECT_EQ(Watch.Opens(), 0) << "opened, and so raised the holder's lines: " << Hold;
    if (Hold == THoldingProcess::hdExclusive) continue;
    Holder.End();
    EXPECT_TRUE(TTtyDevice::Open(Fresh.Path, Error)) << Error;  // free again
    EXPECT_EQ(Watch.Opens(), 1) << "the watch sees an open";
  }
}

// Terminal programs mark the device with a lock file named after it that holds their process id;
// a lock whose process has ended is stale and does not hold the device.
TEST_F(TtyOnPseudoTerminal, UucpLockFileOfALiveProcessHoldsTheDevice) {
  const std::filesystem::path Locks =
      std::filesystem::temp_directory_path() / ("lintavo-locks-" + std::to_string(::getpid()));
  std::filesystem::create_directories(Locks);
  TTtyHolderPlaces Mine;
  Mine.LockDirs = {(Locks / "missing").string(), Locks.string()};
  const THookScope<TTtyHolderPlaces> Places(SetTtyHolderPlaces, Mine);
  const std::string LockFile = (Locks / ("LCK.." + std::filesystem::path(Pty.Path).filename().string())).string();

  THoldingProcess Live(Pty.Path, THoldingProcess::hdOpen);
  const pid_t LivePid = Live.Pid;
  Live.End();  // the lock file alone marks it from here on
  THoldingProcess Running("/dev/null", THoldingProcess::hdOpen);
  char Text[16];
  std::snprintf(Text, sizeof Text, "%10d\n", int(Running.Pid));
  const int32_t Binary = Running.Pid;
  struct TCase {
    std::string Content;
    bool Held;
  } Cases[] = {{Text, true},
               {std::string(reinterpret_cast<const char*>(&Binary), 4), true},  // the oldest form
               {"  " + std::to_string(LivePid) + "\n", false},                    // that process has ended
               {std::to_string(::getpid()) + "\n", false},                        // our own
               {"garbage", true}};                                                 // no process id: named
  for (const TCase& Case : Cases) {
    std::ofstream(LockFile, std::ios::binary | std::ios::trunc) << Case.Content;
    TOpenWatch Watch(Pty.Path);
    std::string Error;
    auto Device = TTtyDevice::Open(Pty.Path, Error);
    EXPECT_EQ(!Device, Case.Held) << Case.Content << Error;
    if (Case.Held) {
      EXPECT_NE(Error.find("lock file " + LockFile), std::string::npos) << Error;
      EXPECT_EQ(Watch.Opens(), 0);
    }
  }
  std::filesystem::remove_all(Locks);
}

TEST(TtyDeviceOpen, FileThatIsNoTtyIsRefusedWithTheReason) {
  std::string Error;
  const std::string File = std::filesystem::temp_directory_path() / ("lintavo-notty-" + std::to_string(::getpid()));
  std::ofstream(File) << "x";
  EXPECT_FALSE(TTtyDevice::Open(File, Error));
  EXPECT_NE(Error.find("not a serial port"), std::string::npos) << Error;
  std::filesystem::remove(File);
  EXPECT_FALSE(TTtyDevice::Open("/nonexistent/ttyUSB7", Error));
  EXPECT_NE(Error.find("Error Code 2 - No such file or directory"), std::string::npos) << Error;
}
// A USB adapter answers each modem call after a set time: the timing at opening finds it, keeps
// within its budget, moves no line, and says it in the log.
TEST(AdapterSpeed, SlowAdapterIsTimedWithinItsBudget) {
  struct TCase {
    int64_t ReadNs, SwitchNs;
    int Calls;  // of each, within the budget of 400 ms
  };
  const TCase Cases[] = {{0, 0, AdapterSpeedCalls}, {1000000, 3000000, 100}, {125000, 500000, 200}};
  for (const TCase& Case : Cases) {
    TVirtualClock Clock(1000000000, 0);
    TRecordingLog Log;
    auto Owned = std::make_unique<TFakeTtyLines>();
    TFakeTtyLines& Lines = *Owned;
    Lines.ReadDelayNs = Case.ReadNs;
    Lines.SwitchDelayNs = Case.SwitchNs;
    std::string Error;
    const auto Port = TTtyPortIo::Create(std::move(Owned), "/dev/ttyUSB0", Error);
    ASSERT_TRUE(Port) << Error;
    const TAdapterSpeed& Speed = Port->Speed();
    EXPECT_EQ(Speed.ReadNs, Case.ReadNs);
    EXPECT_EQ(Speed.SwitchNs, Case.SwitchNs);
    EXPECT_EQ(Speed.Reads, Case.Calls);
    EXPECT_EQ(Speed.Switches, Case.Calls);
    EXPECT_LE(Clock.NowNs, AdapterSpeedBudgetNs + Case.ReadNs + Case.SwitchNs);
    EXPECT_EQ(Lines.Bits & (TIOCM_DTR | TIOCM_RTS), 0);  // the lines stayed off
    ASSERT_FALSE(Log.Lines.empty());
    EXPECT_EQ(Log.Lines.back().second, mlInformation);
    if (Case.ReadNs == 1000000)
      EXPECT_EQ(Log.Lines.back().first,
                "The device /dev/ttyUSB0 reads its status lines in 1.00 ms (1000 reads/s: the probe's resolution) and "
                "switches an output in 3.00 ms (the generator's shortest interval); median of 100 reads and 100 "
                "switches.");
  }
}

TEST(AdapterSpeed, AFailingCallEndsTheTimingWithWhatWasTimed) {
  TVirtualClock Clock(1000000000, 0);
  TFakeTtyLines Lines;
  Lines.ReadDelayNs = 2000;
  Lines.FailFrom = 11;  // the sixth read fails
  const TAdapterSpeed Speed = TimeAdapter(Lines);
  EXPECT_EQ(Speed.Reads, 5);
  EXPECT_EQ(Speed.Switches, 5);
  EXPECT_EQ(Speed.ReadsPerSecond(), 500000);
  Lines.FailFrom = 1;
  EXPECT_FALSE(TimeAdapter(Lines).Measured());
  EXPECT_EQ(AdapterSpeedText("/dev/ttyACM0", TimeAdapter(Lines)), "The device /dev/ttyACM0 could not be timed.");
}

// With the real clock and a device that really takes its time, the figures are at least that.
TEST(AdapterSpeed, RealDelaysAreMeasuredAtLeastAsLong) {
  TFakeTtyLines Lines;
  Lines.ReadDelayNs = 1000000;
  Lines.SwitchDelayNs = 500000;
  const TAdapterSpeed Speed = TimeAdapter(Lines, 10);
  EXPECT_EQ(Speed.Reads, 10);
  EXPECT_GE(Speed.ReadNs, 1000000);
  EXPECT_GE(Speed.SwitchNs, 500000);
  EXPECT_LE(Speed.ReadsPerSecond(), 1000);
}

TEST(AdapterSpeed, ShortDurations) {
  const std::pair<int64_t, const char*> Cases[] = {
      {0, "0 ns"}, {999, "999 ns"}, {1000, "1 us"}, {40400, "40 us"}, {999499, "999 us"}, {1000000, "1.00 ms"}, {2504000, "2.50 ms"}};
  for (const auto& [Ns, Text] : Cases) EXPECT_EQ(FormatShortDuration(Ns), Text) << Ns;
}

}  // namespace
