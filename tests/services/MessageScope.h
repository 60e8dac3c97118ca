#pragma once
// The message history and the "ignore all" answer as a start leaves them, at the start of a test
// and again at its end.

#include "services/Msg.h"

struct TMessageHistoryScope {
  TMessageHistoryScope() { Clear(); }
  ~TMessageHistoryScope() { Clear(); }
  static void Clear() {
    MessageHistory.clear();
    IgnoreAllState = iaNone;
  }
};
