// Two real starts of the program: the later one hands its command line to the first and ends.

#include <gtest/gtest.h>
#include <unistd.h>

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
