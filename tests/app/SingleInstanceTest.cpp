// Two real starts of the program: the later one hands its command line to the first and ends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QThread>

#include "ProgramRun.h"

namespace {
TEST(SingleInstanceTest, ALaterStartHandsOverItsCommandLineAndEndsWithOne) {
  const TProgramRun Run;
  const auto First = Run.Start({"Device=sim"});
  ASSERT_TRUE(Run.WaitUntilListening());
  EXPECT_EQ(Run.Run({"Log=Debug"}), 1);
  // The first now logs debug lines: the next handover's trace among them.
  EXPECT_EQ(Run.Run({"Exit"}), 1);
  ASSERT_TRUE(First->waitForFinished(30000));
  EXPECT_EQ(First->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(First->exitCode(), 0);
  const std::string Log = Run.LogText();
  const size_t LogDebug = Log.find("\tI\tReading command line: " + TProgramRun::Program().toStdString() + " Log=Debug");
  const size_t Handover = Log.find("\tD\tA later start handed over its command line");
  const size_t Exit = Log.find("\tI\tReading command line: " + TProgramRun::Program().toStdString() + " Exit");
  ASSERT_NE(LogDebug, std::string::npos) << Log;
  ASSERT_NE(Handover, std::string::npos) << Log;
  EXPECT_LT(LogDebug, Handover);
  EXPECT_LT(Handover, Exit);
  // Only the later handover was traced: the first came before the level changed.
  EXPECT_EQ(Log.find("\tD\tA later start handed over its command line"), Log.rfind("\tD\tA later start handed over its command line"));
  // The first ended normally: "Finished" is the last line, and the name is free again.
  EXPECT_NE(Log.rfind("\tI\tFinished\r\n"), std::string::npos);
  EXPECT_EQ(Log.substr(Log.rfind("\tI\tFinished")), "\tI\tFinished\r\n");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Run.InstanceSocket())));
}

TEST(SingleInstanceTest, AfterAKilledInstanceTheNextStartRuns) {
  const TProgramRun Run;
  const auto Crashed = Run.Start({"Device=sim"});
  ASSERT_TRUE(Run.WaitUntilListening());
  Crashed->kill();  // no shut-down: the socket file stays behind
  ASSERT_TRUE(Crashed->waitForFinished(10000));
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(Run.InstanceSocket())));
  EXPECT_EQ(Run.Run({"Device=sim", "Exit"}), 0);
}
}  // namespace

namespace {
// The program's own private temporary folder of this user in Run's temporary folder.
QString FixedTempFolder(const TProgramRun& Run) { return Run.Folder("tmp") + "/_Lintavo-" + QString::number(geteuid()); }

// Starts a first instance, hands over one start and ends both; the later start's exit code.
int HandOverOnce(const TProgramRun& Run, const QStringList& Arguments) {
  const auto First = Run.Start({"Device=sim"});
  EXPECT_TRUE(Run.WaitUntilListening());
  const int Later = Run.Run(Arguments);
  EXPECT_EQ(Run.Run({"Device=sim", "Exit"}), 1);
  EXPECT_TRUE(First->waitForFinished(30000));
  EXPECT_EQ(First->exitCode(), 0);
  return Later;
}

TEST(SingleInstanceTest, AnotherUsersTemporaryFolderDoesNotBreakTheGuard) {
  // Made before the user's first start by someone else, open to all.
  const TProgramRun Run;
  ASSERT_TRUE(QDir().mkpath(FixedTempFolder(Run)));
  ASSERT_TRUE(QFile::setPermissions(FixedTempFolder(Run), QFileDevice::Permissions(0x7777)));
  EXPECT_EQ(HandOverOnce(Run, {"Log=Debug"}), 1);
  EXPECT_NE(Run.LogText().find("A later start handed over its command line"), std::string::npos);
}

TEST(SingleInstanceTest, WithoutARuntimeFolderTheGuardLivesInThePrivateTemporaryFolderAndTheLogSaysSo) {
  for (const bool Missing : {true, false}) {
    TProgramRun Run;
    if (Missing)
      Run.Environment.remove("XDG_RUNTIME_DIR");
    else  // there, but open to others: not taken either
      QFile::setPermissions(Run.Folder("run"), QFileDevice::Permissions(0x7755));
    const auto First = Run.Start({"Device=sim"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(FixedTempFolder(Run) + "/" + QFileInfo(QString::fromStdString(Run.InstanceSocket())).fileName()); }, 20000));
    EXPECT_EQ(Run.Run({"Device=sim", "Exit"}), 1);
    ASSERT_TRUE(First->waitForFinished(30000));
    const std::string Log = Run.LogText();
    EXPECT_NE(Log.find(Missing ? "\tW\tThe runtime folder XDG_RUNTIME_DIR is not set; the single-instance lock is kept in '"
                               : "is not private to this user"),
              std::string::npos)
        << Log;
  }
}

TEST(SingleInstanceTest, AStartTimedIntoTheEndOfTheRunningInstanceIsNotLost) {
  // The later start lands while the first ends after an "Exit": it is either taken by the first
  // before its end, or runs as the first once the end is over; either way its command line is read.
  const TProgramRun Run;
  for (int Delay = 0; Delay < 8; ++Delay) {
    const auto First = Run.Start({"Device=sim"});
    ASSERT_TRUE(Run.WaitUntilListening());
    ASSERT_EQ(Run.Run({"Log=Information"}), 1);  // the first is up and takes command lines
    // Either may reach the first before the other; the one that comes after the "Exit" runs as
    // the first. On the simulated bench, in case it does.
    const auto Exit = Run.Start({"Device=sim", "Exit"});
    QThread::msleep(Delay);
    const QString Marker = "Log=Mark" + QString::number(Delay);
    const auto Later = Run.Start({"Device=sim", Marker, "Exit"});
    ASSERT_TRUE(Exit->waitForFinished(30000));
    ASSERT_TRUE(Later->waitForFinished(30000));
    ASSERT_TRUE(First->waitForFinished(30000));
    EXPECT_EQ(First->exitCode(), 0);
    EXPECT_NE(Run.LogText().find(" Device=sim " + Marker.toStdString() + " Exit\r\n"), std::string::npos)
        << "start " << Delay << " exited with " << Later->exitCode();
  }
}

TEST(SingleInstanceTest, ALongTemporaryFolderNameAndALongCommandLineAreHandedOver) {
  TProgramRun Run;
  Run.Environment.remove("XDG_RUNTIME_DIR");
  const QString Long = Run.Folder("tmp") + "/" + QString(80, 'd');
  ASSERT_TRUE(QDir().mkpath(Long));
  Run.Environment.insert("TMPDIR", Long);
  // Longer than any socket address, and a single argument of 100 KB.
  const QString Argument = "Log=" + QString(100000, 'x');
  EXPECT_EQ(HandOverOnce(Run, {Argument}), 1);
  EXPECT_NE(Run.LogText().find("Reading command line: " + TProgramRun::Program().toStdString() + " " +
                               Argument.toStdString()),
            std::string::npos);
}
}  // namespace
