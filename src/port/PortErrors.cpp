#include "port/PortErrors.h"

#include <cstdio>

namespace {
TPortErrorHandler Current;
}

TPortErrorHandler SetPortErrorHandler(TPortErrorHandler Handler) {
  TPortErrorHandler Previous = std::move(Current);
  Current = std::move(Handler);
  return Previous;
}

void ReportPortError(const std::string& Text) {
  if (Current)
    Current(Text);
  else
    std::fprintf(stderr, "%s\n", Text.c_str());
}
