#pragma once
// The devices the port routines can work through, and switching between them.

#include <string>
#include <vector>

struct TPortDevice {
  std::string Id;       // as stored and given on the command line: "direct", "/dev/ttyUSB0", "sim"
  std::string Caption;  // as listed on the Common tab
};

inline const std::string DirectDeviceId = "direct";
inline const std::string SimDeviceId = "sim";

// "direct" when permitted, every serial tty that has hardware behind it, and the simulated bench.
// DevDir and SysTtyDir are parameters so that tests can list a folder of their own.
std::vector<TPortDevice> ListPortDevices(const std::string& DevDir = "/dev",
                                         const std::string& SysTtyDir = "/sys/class/tty");

// What to use when nothing is stored: direct port access when permitted, else the bench.
std::string DefaultPortDevice();

// Device names the program accepts: "direct", "sim" and /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*.
bool IsPortDeviceId(const std::string& Id);

// Opens the device and makes it the active backend. On failure the active backend stays as it
// was and Error says why.
bool ActivatePortDevice(const std::string& Id, std::string& Error);

std::string PortDeviceCaption(const std::string& Id);
