#pragma once
// The port device the user chose, kept as "Device" in section "Options", and the parts of the
// simulated bench, kept in section "Bench".

#include <functional>
#include <string>

#include "options/DIniFile.h"

class TfMain;

// The device last chosen (in the list or by Device=) that opened; empty while the default is
// used. A device that failed, and the bench taken in its place, are no choice.
const std::string& ChosenPortDevice();
void KeepPortDeviceChoice(const std::string& Id);
// The device to open at start: the one the command line names, else the stored choice; empty
// for the default.
std::string DeviceToOpen(const std::string& FromCommandLine);

// Loads or stores the device choice and the bench's parts. Stored values that the bench cannot
// use (not numbers, or beyond what its parts can be) are reported and leave the parts as they
// were.
void RWPortOptions(TDIniFile& Ini, bool Save);
// The handler for MainIni.
TRWOptions PortOptionsHandler();
// Runs after the options were loaded again (the file was changed outside): the window opens a
// newly stored device and wires the bench anew. Returns the previous one.
std::function<void()> SetPortOptionsLoaded(std::function<void()> Loaded);
// What the main window does then: opens the stored device and wires the bench with its parts.
void ReloadPortOptions(TfMain& Main);
