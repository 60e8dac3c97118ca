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
#include <QTimer>
#include <chrono>
#include <atomic>
#include <future>
#include <thread>

#include "services/FileFixture.h"
#include "frame/MsgDlg.h"

namespace {
struct InstanceGuardTest : FileFixture {
  // A guard of the instances "lintavo-test" in Dir whose handovers are collected.
  std::unique_ptr<TInstanceGuard> Guard(const std::string& Dir = AppTempDir) {
    return std::make_unique<TInstanceGuard>(
        Dir, "lintavo-test", [this](const std::vector<std::string>& Arguments) { HandedOver.push_back(Arguments); },
        [this] { return Ready.load(); });
  }
  // A later start's claim: on a thread of its own, since it waits for this one's answer.
  bool ClaimLater(const std::vector<std::string>& Arguments, const std::string& Dir = AppTempDir,
                  TInstanceGuard::TWaiting Waiting = {}) {
    auto Claimed = std::async(std::launch::async, [&] { return Guard(Dir)->Claim(Arguments, Waiting); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return Claimed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
    return Claimed.get();
  }
  std::vector<std::vector<std::string>> HandedOver;
  std::atomic<bool> Ready = true;
};

TEST_F(InstanceGuardTest, ALaterStartHandsItsArgumentsToTheFirst) {
  const auto First = Guard();
  ASSERT_TRUE(First->Claim({"/opt/lintavo"}));
  struct stat Info;
  ASSERT_EQ(stat(First->SocketName().c_str(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 077, 0u);  // only this user may connect
  // Arguments arrive one by one, blanks and quotes kept as the system gave them.
  const std::vector<std::string> Arguments = {"/opt/lintavo", "Log=Debug", "my file.dat", "x\"", "Exit"};
  // Taken when the later start ends.
  EXPECT_FALSE(ClaimLater(Arguments));
  EXPECT_EQ(HandedOver, std::vector<std::vector<std::string>>{Arguments});
  // And so does the next one.
  EXPECT_FALSE(ClaimLater({"/opt/lintavo", "Help"}));
  EXPECT_EQ(HandedOver.size(), 2u);
}

TEST_F(InstanceGuardTest, LongFolderNamesAndLongCommandLinesAreHandedOver) {
  // Longer than a socket address holds.
  const std::string Dir = AppTempDir + std::string(120, 'd') + "/";
  ASSERT_TRUE(CreateDirs(Dir));
  const auto First = Guard(Dir);
  ASSERT_TRUE(First->Claim({"/opt/lintavo"}));
  const std::vector<std::string> Arguments = {"/opt/lintavo", std::string(200000, 'x'), std::string(100000, 'y')};
  EXPECT_FALSE(ClaimLater(Arguments, Dir));
  EXPECT_EQ(HandedOver, std::vector<std::vector<std::string>>{Arguments});
}

TEST_F(InstanceGuardTest, ACommandLineTooLongToTakeIsRefusedWithAMessageOnBothSides) {
  const auto First = Guard();
  ASSERT_TRUE(First->Claim({"/opt/lintavo"}));
  QLocalSocket Peer;
  Peer.connectToServer(QString::fromStdString(First->SocketName()));
  ASSERT_TRUE(Peer.waitForConnected(5000));
  const unsigned long long Length = TInstanceGuard::MaxHandoverBytes + 1;
  QByteArray Prefix(8, '\0');
  for (int i = 0; i < 8; ++i) Prefix[i] = char((Length >> (8 * i)) & 0xFF);
  Peer.write(Prefix);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Peer.bytesAvailable() > 0 || Peer.state() != QLocalSocket::ConnectedState; }));
  EXPECT_EQ(Peer.readAll(), QByteArray("R"));
  EXPECT_NE(Log.Lines.back().first.find("more than the 16777216 taken"), std::string::npos);
  EXPECT_TRUE(HandedOver.empty());
  // The later start's side: it says so and ends.
  EXPECT_FALSE(ClaimLater({"/opt/lintavo", std::string(TInstanceGuard::MaxHandoverBytes, 'x')}));
  ASSERT_FALSE(MessageHistory.empty());
  EXPECT_EQ(MessageHistory.back().Text.rfind("The command line of %1 bytes is too long", 0), 0u);
  EXPECT_TRUE(HandedOver.empty());
}

TEST_F(InstanceGuardTest, AStartIsAskedToTryAgainWhileTheRunningInstanceIsNotReady) {
  const auto First = Guard();
  ASSERT_TRUE(First->Claim({"/opt/lintavo"}));
  Ready = false;  // its window is not there yet
  std::atomic<int> Tries = 0;
  QTimer::singleShot(300, [this] { Ready = true; });
  EXPECT_FALSE(ClaimLater({"/opt/lintavo", "Exit"}, AppTempDir, [&Tries] { return ++Tries > 0; }));
  EXPECT_GT(Tries, 0);
  EXPECT_EQ(HandedOver, (std::vector<std::vector<std::string>>{{"/opt/lintavo", "Exit"}}));
  // A start that gives up while it waits ends without handing over.
  Ready = false;
  EXPECT_FALSE(ClaimLater({"/opt/lintavo", "Help"}, AppTempDir, [&Tries] { return ++Tries < 10; }));
  EXPECT_EQ(HandedOver.size(), 1u);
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
  EXPECT_FALSE(ClaimLater({"/opt/lintavo", "Exit"}));
  EXPECT_FALSE(HandedOver.empty());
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

TEST_F(InstanceGuardTest, AHandoverStillUnansweredWhenTheEndBeginsIsNotLost) {
  auto First = Guard();
  ASSERT_TRUE(First->Claim({"/opt/lintavo"}));
  // The later start connects and sends while this instance handles no more events: its message
  // loop has ended. Then the end closes the socket and drops the lock.
  auto Claimed = std::async(std::launch::async, [this] { return Guard()->Claim({"/opt/lintavo", "Log=Debug"}); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  First->StopListening();
  First.reset();
  ASSERT_EQ(Claimed.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_TRUE(Claimed.get());  // it ran as the first
  EXPECT_TRUE(HandedOver.empty());
}

TEST_F(InstanceGuardTest, AnIncompleteHandoverIsRefused) {
  const auto First = Guard();
  ASSERT_TRUE(First->Claim({"/opt/lintavo"}));
  QLocalSocket Peer;
  Peer.connectToServer(QString::fromStdString(First->SocketName()));
  ASSERT_TRUE(Peer.waitForConnected(5000));
  Peer.write(QByteArray("\4\0\0\0\0\0\0\0Exit", 12));  // no end mark: not a command line
  ASSERT_TRUE(QTest::qWaitFor([&] { return Peer.bytesAvailable() > 0; }));
  EXPECT_EQ(Peer.readAll(), QByteArray("R"));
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

TEST_F(InstanceGuardTest, TheProgramTakesHandoversOnlyWithAWindowAndNotWhileEnding) {
  SetProgramMainWindow(nullptr);
  EXPECT_FALSE(ReadyForHandover());  // its start: the parameters act on the window
  QWidget Main;
  SetProgramMainWindow(&Main);
  EXPECT_TRUE(ReadyForHandover());  // made, not yet shown
  Main.show();
  EXPECT_TRUE(ReadyForHandover());
  Main.close();  // the user closed it: the end has begun
  EXPECT_FALSE(ReadyForHandover());
  SetProgramMainWindow(nullptr);
}

TEST(InstanceNameTest, ShortAndDistinctForEveryProgramFile) {
  EXPECT_EQ(InstanceName("/opt/lintavo/lintavo").rfind("lintavo-", 0), 0u);
  EXPECT_EQ(InstanceName("/opt/lintavo/lintavo").size(), std::string("lintavo-").size() + 16);
  EXPECT_EQ(InstanceName("/opt/lintavo/lintavo"), InstanceName("/opt/lintavo/lintavo"));
  EXPECT_NE(InstanceName("/opt/lintavo/lintavo"), InstanceName("/home/me/lintavo/lintavo"));
}
}  // namespace
