#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "VirtualEscapeKey.h"
#include "tabparts/EscapeKey.h"
#include "tabparts/XInputEscape.h"
#include "clock/Clock.h"

extern char** environ;

namespace {
void PostEscape(QWidget& Window) {
  QApplication::postEvent(&Window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

// The tests run on the offscreen platform: the desktop's keyboard is the one without X11.
TEST(EscapeWithoutX11, PressWaitingForTheWindowIsSeenAtTheNextLookOnly) {
  QWidget Window;
  TEscapeWatch Run;
  PostEscape(Window);  // pressed, not yet handled: the run processes no events between looks
  EXPECT_TRUE(EscapePressed());
  EXPECT_FALSE(EscapePressed());
}

TEST(EscapeWithoutX11, PressHandledBeforeTheRunDoesNotStopIt) {
  QWidget Window;
  PostEscape(Window);
  QApplication::processEvents();
  TEscapeWatch Run;
  EXPECT_FALSE(EscapePressed());
}

TEST(EscapePressed, IsDownNowOrPressedSinceTheLastLook) {
  TVirtualClock Clock;
  TVirtualEscapeKey Key;
  Key.Tap(5000000, 10000000);   // a tap of 5 ms between the looks at 0 and 40 ms
  Key.Hold(100000000);          // held from 100 ms on
  TEscapeWatch Run;
  const std::pair<int64_t, bool> Looks[] = {{40000000, true}, {80000000, false}, {120000000, true}, {160000000, true}};
  for (const auto& [At, Pressed] : Looks) {
    Clock.NowNs = At;
    EXPECT_EQ(EscapePressed(), Pressed) << At;
  }
}

// A private X server for the real keyboard: Xvfb, whose keys the XTEST extension presses.
class TXvfb {
public:
  TXvfb() {
    int Pipe[2];
    if (pipe(Pipe) != 0) return;
    const std::string Fd = std::to_string(Pipe[1]);
    const char* Args[] = {"Xvfb", "-displayfd", Fd.c_str(), "-nolisten", "tcp", "-screen", "0", "320x240x24", nullptr};
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&FPid, "Xvfb", &Actions, nullptr, const_cast<char**>(Args), environ) != 0) FPid = 0;
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[1]);
    // Xvfb writes its display number once it accepts connections; end of file if it failed.
    char Digit;
    while (read(Pipe[0], &Digit, 1) == 1 && Digit != '\n') FName += Digit;
    close(Pipe[0]);
    if (!FName.empty()) FName = ":" + FName;
  }
  ~TXvfb() {
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }
  const std::string& Name() const { return FName; }

private:
  pid_t FPid = 0;
  std::string FName;
};
}  // namespace

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {
struct EscapeOnX11 : ::testing::Test {
  void SetUp() override {
    if (Server.Name().empty()) GTEST_SKIP() << "Xvfb could not be started (the package xvfb is missing)";
    Presser = XOpenDisplay(Server.Name().c_str());
    ASSERT_NE(Presser, nullptr);
    Keyboard = OpenXInputKeyboard(Server.Name().c_str());
    ASSERT_NE(Keyboard, nullptr);
  }
  void TearDown() override {
    Keyboard.reset();
    if (Presser) XCloseDisplay(Presser);
  }
  void Key(bool Down) {
    XTestFakeKeyEvent(Presser, XKeysymToKeycode(Presser, XK_Escape), Down, CurrentTime);
    XSync(Presser, False);
  }
  // One look, as EscapePressed makes it.
  bool Look() {
    const bool Down = Keyboard->DownNow();
    return Keyboard->PressedSinceLastLook() || Down;
  }
  TXvfb Server;
  Display* Presser = nullptr;
  std::unique_ptr<TEscapeKeyboard> Keyboard;
};

TEST_F(EscapeOnX11, TapBetweenTwoLooksIsLatchedByTheServer) {
  Key(true);  // before the run: forgotten
  Key(false);
  Keyboard->BeginRun();
  EXPECT_FALSE(Look());
  Key(true);
  Key(false);  // released before the look: only the latch knows of it
  EXPECT_TRUE(Look());
  EXPECT_FALSE(Look());
  Key(true);  // held: down at every look
  EXPECT_TRUE(Look());
  EXPECT_TRUE(Look());
  Key(false);
  Keyboard->EndRun();
}
}  // namespace
