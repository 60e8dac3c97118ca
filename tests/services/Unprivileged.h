#pragma once
// Runs part of a test in a child process as an ordinary user. Root, as CI runs the tests, reads
// and writes every file whatever its permissions, so a file without them would test nothing
// there: under root the child drops to the user nobody (65534) first. The folders the child uses
// must be open to it. True when the child ran the body to its end without a failure.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

inline bool RunUnprivileged(const std::function<void()>& Body) {
  const pid_t Child = fork();
  if (Child < 0) return false;
  if (Child == 0) {
    constexpr uid_t Nobody = 65534;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)) _exit(2);
    Body();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int Status = 0;
  waitpid(Child, &Status, 0);
  return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}
