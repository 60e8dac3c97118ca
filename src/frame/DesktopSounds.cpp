#include "frame/DesktopSounds.h"

#include <canberra.h>

#include "base/LogEntry.h"

namespace {
// One context for the program's run, opened on first use; null when it cannot be had.
ca_context* SoundContext() {
  static ca_context* const Context = [] {
    ca_context* Made = nullptr;
    if (ca_context_create(&Made) != CA_SUCCESS) return static_cast<ca_context*>(nullptr);
    ca_context_change_props(Made, CA_PROP_APPLICATION_NAME, "Lintavo", CA_PROP_APPLICATION_ID, "Lintavo", nullptr);
    // Opened once: without a sound server or device it is not tried again at every message.
    if (const int Result = ca_context_open(Made); Result != CA_SUCCESS) {
      MainLogAdd(std::string("No desktop sounds: ") + ca_strerror(Result), mlDebug);
      ca_context_destroy(Made);
      return static_cast<ca_context*>(nullptr);
    }
    return Made;
  }();
  return Context;
}
}  // namespace

void PlayDesktopSound(const std::string& Event) {
  ca_context* Context = SoundContext();
  if (!Context) return;
  const int Result = ca_context_play(Context, 0, CA_PROP_EVENT_ID, Event.c_str(), CA_PROP_CANBERRA_CACHE_CONTROL,
                                     "permanent", nullptr);
  if (Result != CA_SUCCESS) MainLogAdd("Sound event " + Event + " not played: " + ca_strerror(Result), mlDebug);
}
