// The program asked to end by the system (log-out, shutdown, kill, Ctrl+C in a terminal) ends as
// after "Exit": its settings are stored and the log says "Finished".

#include <gtest/gtest.h>

#include <signal.h>

#include "ProgramRun.h"

namespace {
class TerminationSignalTest : public testing::TestWithParam<int> {};

TEST_P(TerminationSignalTest, EndsNormallyAndStoresItsSettings) {
  const TProgramRun Run;
  const auto Program = Run.Start({"Device=sim"});
  ASSERT_TRUE(Run.WaitUntilListening());
  ASSERT_EQ(kill(pid_t(Program->processId()), GetParam()), 0);
  ASSERT_TRUE(Program->waitForFinished(30000));
  EXPECT_EQ(Program->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(Program->exitCode(), 0);
  const std::string Log = Run.LogText();
  EXPECT_NE(Log.find(std::string("\tI\tEnding on the system's request (SIG") + sigabbrev_np(GetParam()) + ")"),
            std::string::npos)
      << Log;
  ASSERT_NE(Log.rfind("\tI\tFinished"), std::string::npos) << Log;
  EXPECT_EQ(Log.substr(Log.rfind("\tI\tFinished")), "\tI\tFinished\r\n");
  EXPECT_NE(TProgramRun::Read(Run.UserFile("Lintavo.ini")).find("Device=sim"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalTest, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& Info) { return std::string(sigabbrev_np(Info.param)); });
}  // namespace
