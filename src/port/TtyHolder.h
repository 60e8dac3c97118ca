#pragma once
// Who else holds a serial device. Linux raises DTR and RTS on every open of a tty, also on an open
// that is refused afterwards, and a board whose reset hangs on DTR then resets under the program
// that holds it. So the device is looked up before it is opened: in the lock files that terminal
// programs write (UUCP style, "LCK..ttyUSB0" holding the holder's process id) and in the open
// files of the processes this user may see.

#include <string>
#include <vector>

struct TTtyHolderPlaces {
  std::vector<std::string> LockDirs = {"/run/lock", "/var/lock"};
  std::string Proc = "/proc";
};
// Returns the previous places; tests point the lock folders at one of their own.
TTtyHolderPlaces SetTtyHolderPlaces(TTtyHolderPlaces Places);

// "'minicom', process 1234", with the lock file when one names it; empty when no other process
// holds the device (or it cannot be found: opening it then reports why). This process's own
// files do not count: the program lets go of its device before opening it again.
std::string FindTtyHolder(const std::string& Path);
