/*
 * Maps a message level to an event of the sound theme and hands it to an installable player hook:
 * PlayMessageSound checks the user's switch and skips empty events, and PlaySoundEvent checks that
 * a player is installed and logs a debug line before playing.
 */
#include "services/MessageSounds.h"

#include "base/Hook.h"
#include "base/LogEntry.h"

bool MessageSoundsOn = true;

namespace {
THook<void(const std::string&)> Player;
}

std::string MessageSoundEvent(TMessageLevel Level) {
  switch (Level) {
    case mlConfirmation: return "dialog-question";
    case mlDebug:
    case mlInformation: return "dialog-information";
    case mlWarning: return "dialog-warning";
    case mlError:
    case mlFatalError: return "dialog-error";
    // Levels without a case here give an empty event, which PlayMessageSound skips.
    default: return {};
  }
}

TSoundPlayer SetSoundPlayer(TSoundPlayer NewPlayer) { return Player.Set(std::move(NewPlayer)); }

void PlaySoundEvent(const std::string& Event) {
  if (!Player) return;
  MainLogAdd("Play windows sound " + Event + ".", mlDebug);
  Player(Event);
}

void PlayMessageSound(TMessageLevel Level) {
  const std::string Event = MessageSoundEvent(Level);
  if (MessageSoundsOn && !Event.empty()) PlaySoundEvent(Event);
}
