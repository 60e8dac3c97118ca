#include "frame/MultiIns.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLocalSocket>
#include <QWidget>
#include <QTest>
#include <chrono>
#include <thread>

#include "FileFixture.h"
#include "frame/MsgDlg.h"

namespace {
struct InstanceGuardTest : FileFixture {
  // A guard of the instances "lintavo-test" whose handovers are collected.
  std::unique_ptr<TInstanceGuard> Guard() {
    return std::make_unique<TInstanceGuard>(AppTempDir, "lintavo-test", [this](const std::vector<std::string>& Arguments) {
      HandedOver.push_back(Arguments);
    });
  }
  std::vector<std::vector<std::string>> HandedOver;
};

TEST_F(InstanceGuardTest, ALaterStartHandsItsArgumentsToTheFirst) {
  const auto First = Guard();
  ASSERT_TRUE(First->Claim({"/opt/lintavo"}));
  struct stat Info;
  ASSERT_EQ(stat(First->SocketName().c_str(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 077, 0u);  // only this user may connect
  // Arguments arrive one by one, blanks and quotes kept as the system gave them.
  const std::vector<std::string> Arguments = {"/opt/lintavo", "Log=Debug", "my file.dat", "x\"", "Exit"};
  EXPECT_FALSE(Guard()->Claim(Arguments));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !HandedOver.empty(); }));
  EXPECT_EQ(HandedOver, std::vector<std::vector<std::string>>{Arguments});
  // And so does the next one.
  EXPECT_FALSE(Guard()->Claim({"/opt/lintavo", "Help"}));
  ASSERT_TRUE(QTest::qWaitFor([this] { return HandedOver.size() == 2; }));
}

TEST_F(InstanceGuardTest, ASocketLeftByACrashDoesNotBlockTheNextStart) {
  const std::string Name = AppTempDir + "lintavo-test.socket";
  // A bound socket whose process is gone: the file stays, nobody listens.
  const int Dead = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  Name.copy(Address.sun_path, sizeof Address.sun_path - 1);
  ASSERT_EQ(bind(Dead, reinterpret_cast<sockaddr*>(&Address), sizeof Address), 0);
  close(Dead);
  Put(AppTempDir + "lintavo-test.lock", "");
  const auto First = Guard();
  EXPECT_TRUE(First->Claim({"/opt/lintavo"}));
  EXPECT_FALSE(Guard()->Claim({"/opt/lintavo", "Exit"}));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !HandedOver.empty(); }));
}

TEST_F(InstanceGuardTest, TheEndOfTheFirstFreesTheName) {
  auto First = Guard();
  ASSERT_TRUE(First->Claim({"/opt/lintavo"}));
  First.reset();
  EXPECT_TRUE(Guard()->Claim({"/opt/lintavo"}));
}

TEST_F(InstanceGuardTest, AStartWhileTheRunningInstanceEndsBecomesTheFirst) {
  auto First = Guard();
  ASSERT_TRUE(First->Claim({"/opt/lintavo"}));
  First->StopListening();  // its end has begun: it would drop a command line now
  struct stat Info;
  EXPECT_NE(stat(First->SocketName().c_str(), &Info), 0);  // so there is nothing to hand over to
  // Its lock stays until its end completes, which happens while the later start waits. A hold of
  // the lock by the test stands for it, dropped by a thread since Claim blocks this one.
  First.reset();
  const int Ending = open((AppTempDir + "lintavo-test.lock").c_str(), O_RDWR);
  ASSERT_EQ(flock(Ending, LOCK_EX), 0);
  std::thread End([Ending] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    close(Ending);
  });
  const auto Later = Guard();
  EXPECT_TRUE(Later->Claim({"/opt/lintavo", "Log=Debug"}));
  End.join();
  EXPECT_EQ(stat(Later->SocketName().c_str(), &Info), 0);  // it listens for the starts after it
}

TEST_F(InstanceGuardTest, AnIncompleteHandoverIsIgnored) {
  const auto First = Guard();
  ASSERT_TRUE(First->Claim({"/opt/lintavo"}));
  QLocalSocket Peer;
  Peer.connectToServer(QString::fromStdString(First->SocketName()));
  ASSERT_TRUE(Peer.waitForConnected(5000));
  Peer.write("Exit");  // no end mark: the sender broke off
  Peer.waitForBytesWritten(5000);
  Peer.disconnectFromServer();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Log.Lines.empty(); }));
  EXPECT_EQ(Log.Lines.back().first, "A later start handed over no complete command line");
  EXPECT_TRUE(HandedOver.empty());
}

TEST_F(InstanceGuardTest, TheRunningWindowComesForwardUnlessMinimized) {
  QWidget Main;
  SetProgramMainWindow(&Main);
  TakeHandedOverCommandLine({"/opt/lintavo"});
  EXPECT_TRUE(Main.isVisible());  // a hidden window is shown
  Main.showMinimized();
  TakeHandedOverCommandLine({"/opt/lintavo"});
  EXPECT_TRUE(Main.isMinimized());
  SetProgramMainWindow(nullptr);
  EXPECT_EQ(Log.Lines.back().first, "Reading command line: /opt/lintavo");
}

TEST_F(InstanceGuardTest, AHandoverDuringTheStartWaitsForTheMainWindow) {
  SetProgramMainWindow(nullptr);
  TakeHandedOverCommandLine({"/opt/lintavo"});
  QTest::qWait(300);  // a retry or two, still without a window
  EXPECT_TRUE(Log.Lines.empty());
  QWidget Main;
  SetProgramMainWindow(&Main);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Log.Lines.empty(); }));
  EXPECT_EQ(Log.Lines.back().first, "Reading command line: /opt/lintavo");
  SetProgramMainWindow(nullptr);
}

TEST(InstanceNameTest, ShortAndDistinctForEveryProgramFile) {
  EXPECT_EQ(InstanceName("/opt/lintavo/lintavo").rfind("lintavo-", 0), 0u);
  EXPECT_EQ(InstanceName("/opt/lintavo/lintavo").size(), std::string("lintavo-").size() + 16);
  EXPECT_EQ(InstanceName("/opt/lintavo/lintavo"), InstanceName("/opt/lintavo/lintavo"));
  EXPECT_NE(InstanceName("/opt/lintavo/lintavo"), InstanceName("/home/me/lintavo/lintavo"));
}
}  // namespace
