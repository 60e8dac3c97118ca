#pragma once
// The desktop's event sounds through libcanberra, the library desktops play them with: the sound
// theme chosen on the desktop, the sound server or device it uses. Where there is no sound device
// or theme, nothing is heard and nothing fails.

#include <string>

// Plays the event (a name of the freedesktop sound theme, "dialog-error") without waiting for it.
void PlayDesktopSound(const std::string& Event);
