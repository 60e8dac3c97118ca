#include "port/RealTime.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

#include "FakeSchedulingCalls.h"
#include "services/RecordingLog.h"

namespace {
struct RealTimeTest : ::testing::Test {
  TFakeSchedulingCalls Calls;
  TRecordingLog Log;
};

TEST_F(RealTimeTest, ARunIsFifoAndLockedAndNormalAgainAfterIt) {
  EXPECT_TRUE(RealTimeAllowed());
  {
    const TRealTimeScope Run;
    EXPECT_EQ(Calls.Policy, SCHED_FIFO);
    EXPECT_EQ(Calls.Priority, RealTimePriority);
    EXPECT_TRUE(Calls.Locked);
    EXPECT_TRUE(RealTimeActive());
  }
  EXPECT_EQ(Calls.Policy, SCHED_OTHER);
  EXPECT_EQ(Calls.Priority, 0);
  EXPECT_FALSE(Calls.Locked);
  EXPECT_FALSE(RealTimeActive());
  EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(RealTimeTest, ARunEndedByAnErrorIsNormalAgain) {
  Calls.Policy = SCHED_BATCH;  // whatever the thread had comes back
  Calls.Priority = 0;
  EXPECT_THROW(
      {
        const TRealTimeScope Run;
        throw std::runtime_error("the run failed");
      },
      std::runtime_error);
  EXPECT_EQ(Calls.Policy, SCHED_BATCH);
  EXPECT_FALSE(Calls.Locked);
  EXPECT_FALSE(RealTimeActive());
}

TEST_F(RealTimeTest, OffByDefaultAndOffChangesNothing) {
  RealTimeScheduling = false;
  const TRealTimeScope Run;
  EXPECT_EQ(Calls.PolicyChanges, 0);
  EXPECT_FALSE(Calls.Locked);
}

TEST_F(RealTimeTest, ARunStartedInsideARunLeavesTheOuterInCharge) {
  const TRealTimeScope Outer;
  { const TRealTimeScope Inner; }
  EXPECT_EQ(Calls.Policy, SCHED_FIFO);
  EXPECT_TRUE(Calls.Locked);
  EXPECT_EQ(Calls.PolicyChanges, 1);
}

TEST_F(RealTimeTest, WhenNotAllowedTheRunGoesOnAndSaysSoOnce) {
  Calls.Allowed = 0;
  EXPECT_FALSE(RealTimeAllowed());
  { const TRealTimeScope First; }
  { const TRealTimeScope Second; }
  EXPECT_EQ(Calls.PolicyChanges, 0);
  EXPECT_FALSE(Calls.Locked);
  ASSERT_EQ(Log.Lines.size(), 1u);
  EXPECT_EQ(Log.Lines[0].first,
            "Real-time scheduling is not allowed for this process (it needs CAP_SYS_NICE or an RTPRIO limit above 0): "
            "the runs go on at normal priority.");
  EXPECT_EQ(Log.Lines[0].second, mlWarning);
}

TEST_F(RealTimeTest, ARefusedPolicyOrLockIsLoggedOnceAndUndone) {
  Calls.SetError = EPERM;
  Calls.LockError = ENOMEM;
  for (int Run = 0; Run < 2; ++Run) {
    const TRealTimeScope Scope;
    EXPECT_EQ(Calls.Policy, SCHED_OTHER);
    EXPECT_FALSE(RealTimeActive());
  }
  EXPECT_FALSE(Calls.Locked);
  ASSERT_EQ(Log.Lines.size(), 2u);  // the lock and the policy, once each
  EXPECT_NE(Log.Lines[0].first.find("memory cannot be locked"), std::string::npos);
  EXPECT_NE(Log.Lines[1].first.find("Real-time scheduling was refused"), std::string::npos);
  EXPECT_NE(Log.Lines[1].first.find("normal priority"), std::string::npos);
}

// The system's own calls.
struct RealTimeSystemRun : ::testing::Test {
  RealTimeSystemRun() {
    RealTimeScheduling = true;
    ResetRealTimeNotices();
  }
  ~RealTimeSystemRun() override {
    RealTimeScheduling = false;
    ResetRealTimeNotices();
  }
  // Runs Child in a process of its own and returns its exit code.
  template <typename TChild>
  static int InChildProcess(TChild&& Child) {
    const pid_t Pid = fork();
    if (Pid == 0) _exit(Child());
    int Status = -1;
    waitpid(Pid, &Status, 0);
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  }
  TRecordingLog Log;
};

// The thread is in SCHED_FIFO during the run where the process may be (root here), otherwise the
// refusal is logged; afterwards it has its old policy either way.
TEST_F(RealTimeSystemRun, TheThreadGetsItsPolicyBack) {
  const int Before = sched_getscheduler(0);
  {
    const TRealTimeScope Run;
    if (RealTimeActive())
      EXPECT_EQ(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK, SCHED_FIFO);
    else
      EXPECT_FALSE(Log.Lines.empty());
  }
  EXPECT_EQ(sched_getscheduler(0), Before);
  EXPECT_FALSE(RealTimeActive());
}

// A thread or a program started during a run (a file opened from the menu while the generator
// runs) must not keep the run's priority for its whole life.
TEST_F(RealTimeSystemRun, ThreadsAndProcessesStartedInARunBeginAtNormalScheduling) {
  const TRealTimeScope Run;
  if (!RealTimeActive()) GTEST_SKIP() << "real-time scheduling is not allowed here";
  int ThreadPolicy = -1;
  std::thread([&ThreadPolicy] { ThreadPolicy = sched_getscheduler(0); }).join();
  EXPECT_EQ(ThreadPolicy, SCHED_OTHER);
  EXPECT_EQ(InChildProcess([] { return sched_getscheduler(0) == SCHED_OTHER ? 0 : 1; }), 0);
}

// A process that may use real-time scheduling only by its RTPRIO limit lacks CAP_SYS_NICE: its
// run must still end in normal scheduling. Played by dropping the capability during the run.
TEST_F(RealTimeSystemRun, AThreadWithoutCapSysNiceGetsItsPolicyBack) {
  const int Before = sched_getscheduler(0);
  const int Result = InChildProcess([Before] {
    {
      const TRealTimeScope Run;
      if (!RealTimeActive()) return 2;
      __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
      __user_cap_data_struct Data[_LINUX_CAPABILITY_U32S_3] = {};
      if (syscall(SYS_capget, &Header, Data) != 0) return 3;
      Data[CAP_TO_INDEX(CAP_SYS_NICE)].effective &= ~CAP_TO_MASK(CAP_SYS_NICE);
      if (syscall(SYS_capset, &Header, Data) != 0) return 3;
    }
    return (sched_getscheduler(0) & ~SCHED_RESET_ON_FORK) == Before ? 0 : 1;
  });
  if (Result == 2 || Result == 3) GTEST_SKIP() << "real-time scheduling or capabilities cannot be used here";
  EXPECT_EQ(Result, 0);
}
}  // namespace
