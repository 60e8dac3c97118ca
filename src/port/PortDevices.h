#pragma once
// The devices the port routines can work through, and switching between them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TTtyLines;

struct TPortDevice {
  std::string Id;       // as stored and given on the command line: "direct", "/dev/ttyUSB0", "sim"
  std::string Caption;  // as listed on the Common tab
};

inline const std::string DirectDeviceId = "direct";
inline const std::string SimDeviceId = "sim";
inline const std::string StableTtyFolder = "/dev/serial/by-id/";

// Where the device list looks: the device folder (with serial/by-id below it) and the kernel's tty
// classes. Tests point them at a folder of their own.
struct TPortDeviceFolders {
  std::string Dev = "/dev";
  std::string SysTty = "/sys/class/tty";
};
// Returns the previous folders.
TPortDeviceFolders SetPortDeviceFolders(TPortDeviceFolders Folders);

// "direct" when it can work here, every serial tty that has hardware behind it (under its stable
// name from serial/by-id when it has one), and the simulated bench. Read afresh on every call.
std::vector<TPortDevice> ListPortDevices();

// What to use when nothing is stored: direct port access when the kernel grants it, else the
// bench. Note says why direct was passed over (empty when it was not).
std::string DefaultPortDevice(std::string& Note);

// Device names the program accepts: "direct", "sim", /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM* and
// the stable names /dev/serial/by-id/<name>.
bool IsPortDeviceId(const std::string& Id);

// The name as the list writes it ("sim" for "SIM", "/dev/ttyUSB0" for "/dev/TTYUSB0"): parameters may
// be written in any letter case. A name the device folder has as written stays as it is.
std::string MatchPortDeviceName(const std::string& Name);

// Two names of one device: the same name, or a stable name and the tty it leads to.
bool SamePortDevice(const std::string& A, const std::string& B);

// Opens the device and makes it the active backend. Choosing the active device again opens it
// anew (the way back after it failed). On failure the active backend stays as it was and Error
// says why.
bool ActivatePortDevice(const std::string& Id, std::string& Error);

std::string PortDeviceCaption(const std::string& Id);

// How a tty is opened: the real device by default, a fake in tests. Returns the previous opener.
using TTtyOpener = std::function<std::unique_ptr<TTtyLines>(const std::string& Path, std::string& Error)>;
TTtyOpener SetTtyOpener(TTtyOpener Opener);
