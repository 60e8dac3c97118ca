#pragma once
// The program's command-line parameters and how its entry reads them.

#include <functional>
#include <string>
#include <vector>

// "Log", "Help", "Minimized", "Exit", then "Device", in this order.
void RegisterProgramParams();

// "Device=<name>" chooses the port device ("direct", "sim", "/dev/ttyUSB0"). The device given at
// start is opened with the main window (StartDevice); a later command line hands its choice to
// the handler. Returns the previous handler.
using TDeviceChooser = std::function<void(const std::string& Device)>;
TDeviceChooser SetDeviceChooser(TDeviceChooser Chooser);
// The device that the program's arguments name; empty for the default.
std::string StartDevice(const std::vector<std::string>& Arguments);
