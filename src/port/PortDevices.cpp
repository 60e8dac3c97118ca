#include "port/PortDevices.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "port/DirectPortIo.h"
#include "port/SimBench.h"
#include "port/TtyPortIo.h"

namespace fs = std::filesystem;

namespace {
const std::regex TtyName(R"((ttyS|ttyUSB|ttyACM)([0-9]{1,3}))");

// The 8250 driver creates ttyS nodes for ports that are not there; their "type" reads 0.
bool HasUart(const std::string& SysTtyDir, const std::string& Name) {
  if (Name.rfind("ttyS", 0) != 0) return true;
  std::ifstream Type(SysTtyDir + "/" + Name + "/type");
  int Value = 0;
  return (Type >> Value) && Value != 0;
}
}  // namespace

bool IsPortDeviceId(const std::string& Id) {
  if (Id == DirectDeviceId || Id == SimDeviceId) return true;
  const std::string Prefix = "/dev/";
  return Id.rfind(Prefix, 0) == 0 && std::regex_match(Id.substr(Prefix.size()), TtyName);
}

std::vector<TPortDevice> ListPortDevices(const std::string& DevDir, const std::string& SysTtyDir) {
  std::vector<TPortDevice> Devices;
  if (TDirectPortIo::Permitted()) Devices.push_back({DirectDeviceId, PortDeviceCaption(DirectDeviceId)});

  struct TFound {
    std::string Kind;
    int Number;
  };
  std::vector<TFound> Ttys;
  std::error_code Ignored;
  for (const auto& Entry : fs::directory_iterator(DevDir, Ignored)) {
    const std::string Name = Entry.path().filename().string();
    std::smatch Match;
    if (std::regex_match(Name, Match, TtyName) && HasUart(SysTtyDir, Name))
      Ttys.push_back({Match[1].str(), std::stoi(Match[2].str())});
  }
  std::sort(Ttys.begin(), Ttys.end(),
            [](const TFound& A, const TFound& B) { return std::tie(A.Kind, A.Number) < std::tie(B.Kind, B.Number); });
  for (const TFound& Tty : Ttys) {
    const std::string Id = "/dev/" + Tty.Kind + std::to_string(Tty.Number);
    Devices.push_back({Id, Id});
  }

  Devices.push_back({SimDeviceId, PortDeviceCaption(SimDeviceId)});
  return Devices;
}

std::string DefaultPortDevice() { return TDirectPortIo::Permitted() ? DirectDeviceId : SimDeviceId; }

std::string PortDeviceCaption(const std::string& Id) {
  if (Id == SimDeviceId) return "Simulated bench";
  return Id;
}

bool ActivatePortDevice(const std::string& Id, std::string& Error) {
  std::unique_ptr<TPortIo> Backend;
  if (Id == SimDeviceId) {
    Backend = std::make_unique<TSimBench>();
  } else if (Id == DirectDeviceId) {
    Backend = TDirectPortIo::Open(Error);
  } else if (IsPortDeviceId(Id)) {
    if (auto Device = TTtyDevice::Open(Id, Error)) Backend = TTtyPortIo::Create(std::move(Device), Id, Error);
  } else {
    Error = "Unknown device '" + Id + "'. Use direct, sim or a serial device such as /dev/ttyUSB0.";
  }
  if (!Backend) return false;
  SetActivePortIo(std::move(Backend));
  return true;
}
