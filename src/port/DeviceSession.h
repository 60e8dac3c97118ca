#pragma once
// The port device in use and the user's choice of it: the device opened at start (the bench in
// place of one that fails), a device chosen later or chosen again after it failed, and the lines
// of a device newly opened. The window shows the device in use through the one hook below.

#include <functional>
#include <string>

// The device last chosen (in the list or by Device=) that opened; empty while the default is
// used. A device that failed, and the bench taken in its place, are no choice.
const std::string& ChosenPortDevice();
void KeepPortDeviceChoice(const std::string& Id);
// The device to open at start: the one the command line names, else the stored choice; empty
// for the default.
std::string DeviceToOpen(const std::string& FromCommandLine);

// Opens the device at start. Without one named, direct access is taken only where the kernel
// grants it, else the bench, with the reason in the log; a named device that does not open is
// reported and the bench is used in its place. A named device that opens counts as chosen.
void OpenStartDevice(const std::string& Named);

// Makes the device named the device in use, as a choice in the list does; the name may be
// written in another letter case than the list's. A device that failed is opened anew when
// chosen again. A newly opened device starts with its outputs off, and the hook is told. On
// failure the device in use stays and Error says why.
bool ChoosePortDevice(const std::string& Name, std::string& Error);
// The same, with a failure reported.
void ChoosePortDeviceOrReport(const std::string& Name);

// After the device options were loaded again (the file was changed outside): opens a newly
// stored device and tells the hook, so that the bench is wired with its new parts.
void ReloadPortDevice();

// Called when the device in use changed (opened anew, or its parts changed); returns the
// previous handler.
std::function<void()> SetPortDeviceChanged(std::function<void()> Changed);
