#include "port/RealTime.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <cerrno>
#include <stdexcept>

#include "FakeSchedulingCalls.h"
#include "frame/RecordingLog.h"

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

// The system's own calls: the thread is in SCHED_FIFO during the run where the process may be
// (root here), otherwise the refusal is logged; afterwards it has its old policy either way.
TEST(RealTimeSystem, TheThreadGetsItsPolicyBack) {
  TRecordingLog Log;
  RealTimeScheduling = true;
  ResetRealTimeNotices();
  const int Before = sched_getscheduler(0);
  {
    const TRealTimeScope Run;
    if (RealTimeActive())
      EXPECT_EQ(sched_getscheduler(0), SCHED_FIFO);
    else
      EXPECT_FALSE(Log.Lines.empty());
  }
  EXPECT_EQ(sched_getscheduler(0), Before);
  EXPECT_FALSE(RealTimeActive());
  RealTimeScheduling = false;
  ResetRealTimeNotices();
}
}  // namespace
