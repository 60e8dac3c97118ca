/*
 * Routes port error texts to the installed handler, or to standard error with a newline when none
 * is set.
 */
#include "port/PortErrors.h"

#include <cstdio>

#include "base/Hook.h"

namespace {
THook<void(const std::string&)> Handler;
}

TPortErrorHandler SetPortErrorHandler(TPortErrorHandler NewHandler) { return Handler.Set(std::move(NewHandler)); }

void ReportPortError(const std::string& Text) {
  if (Handler)
    Handler(Text);
  else
    std::fprintf(stderr, "%s\n", Text.c_str());
}
