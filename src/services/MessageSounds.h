#pragma once
// The sound of a message: the desktop's event sound for its level, played as its dialog opens.
// Switchable by the user (stored with the common settings); a sound that cannot be played (no
// sound device, no sound theme) is simply not heard.

#include <functional>
#include <string>

#include "base/MessageLevel.h"

// On by default; "Sounds..." switches it.
extern bool MessageSoundsOn;

// The event of the freedesktop sound theme for a level ("dialog-warning"); empty for none.
std::string MessageSoundEvent(TMessageLevel Level);
// Plays the level's event when sounds are on and a player is installed, after a debug line in
// the log.
void PlayMessageSound(TMessageLevel Level);

// What plays an event; the program installs the desktop's player, tests a recorder. Returns the
// previous one. Without one nothing is played.
using TSoundPlayer = std::function<void(const std::string& Event)>;
TSoundPlayer SetSoundPlayer(TSoundPlayer Player);
// Plays an event now, whether sounds are on or not ("Sounds..." lets the user hear them).
void PlaySoundEvent(const std::string& Event);
