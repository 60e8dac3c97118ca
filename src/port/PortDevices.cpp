#include "port/PortDevices.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "base/Hook.h"
#include "port/DirectPortIo.h"
#include "port/SimBench.h"
#include "port/TtyPortIo.h"

namespace fs = std::filesystem;

namespace {
const std::regex TtyName(R"((ttyS|ttyUSB|ttyACM)([0-9]{1,3}))");

TPortDeviceFolders Folders;
THook<std::unique_ptr<TTtyLines>(const std::string&, std::string&)> TtyOpener;

// The 8250 driver creates ttyS nodes for ports that are not there; their "type" reads 0.
bool HasUart(const std::string& SysTtyDir, const std::string& Name) {
  if (Name.rfind("ttyS", 0) != 0) return true;
  std::ifstream Type(SysTtyDir + "/" + Name + "/type");
  int Value = 0;
  return (Type >> Value) && Value != 0;
}

// A name udev put in serial/by-id: one path element, never "." or "..".
bool IsStableName(const std::string& Name) {
  return !Name.empty() && Name != "." && Name != ".." && Name.find('/') == std::string::npos;
}

// Kernel tty name -> its stable name, from the links in serial/by-id (the first in name order).
std::map<std::string, std::string> StableNames(const std::string& DevDir) {
  std::vector<fs::path> Links;
  std::error_code Ignored;
  for (const auto& Entry : fs::directory_iterator(fs::path(DevDir) / "serial" / "by-id", Ignored))
    if (Entry.is_symlink(Ignored)) Links.push_back(Entry.path());
  std::sort(Links.begin(), Links.end());
  std::map<std::string, std::string> Names;
  for (const fs::path& Link : Links) {
    std::error_code Dangling;
    const fs::path Target = fs::canonical(Link, Dangling);
    if (!Dangling && IsStableName(Link.filename().string()))
      Names.emplace(Target.filename().string(), Link.filename().string());
  }
  return Names;
}

const std::string DevPrefix = "/dev/";
bool IsTtyId(const std::string& Id) { return Id.rfind(DevPrefix, 0) == 0 && IsPortDeviceId(Id); }
// Where a tty's name leads in the device folder that the list reads.
fs::path InDeviceFolder(const std::string& Id) { return fs::path(Folders.Dev) / Id.substr(DevPrefix.size()); }
}  // namespace

bool SamePortDevice(const std::string& A, const std::string& B) {
  if (A == B) return true;
  if (!IsTtyId(A) || !IsTtyId(B)) return false;
  std::error_code Missing;
  return fs::equivalent(InDeviceFolder(A), InDeviceFolder(B), Missing) && !Missing;
}

std::string MatchPortDeviceName(const std::string& Name) {
  if (Name == DirectDeviceId || Name == SimDeviceId) return Name;
  std::error_code Missing;
  if (Name.rfind(DevPrefix, 0) == 0 && fs::exists(fs::symlink_status(InDeviceFolder(Name), Missing))) return Name;
  const auto SameLetters = [&Name](const std::string& Id) {
    return Id.size() == Name.size() && std::equal(Id.begin(), Id.end(), Name.begin(), [](char A, char B) {
             return std::tolower(static_cast<unsigned char>(A)) == std::tolower(static_cast<unsigned char>(B));
           });
  };
  for (const std::string& Fixed : {DirectDeviceId, SimDeviceId})
    if (SameLetters(Fixed)) return Fixed;
  for (const TPortDevice& Device : ListPortDevices())
    if (SameLetters(Device.Id)) return Device.Id;
  return Name;
}

TPortDeviceFolders SetPortDeviceFolders(TPortDeviceFolders NewFolders) {
  std::swap(NewFolders, Folders);
  return NewFolders;
}

TTtyOpener SetTtyOpener(TTtyOpener Opener) { return TtyOpener.Set(std::move(Opener)); }

namespace {
// Each kind of device answers the same questions: whether an id names one of its devices, which
// of its devices are here, and how to open one. A new kind is one more entry of the table.
struct TPortBackend {
  bool (*Names)(const std::string& Id);
  void (*List)(std::vector<TPortDevice>& Devices);
  std::unique_ptr<TPortIo> (*Open)(const std::string& Id, std::string& Error);
};

bool IsTtyDeviceId(const std::string& Id) {
  if (Id.rfind(StableTtyFolder, 0) == 0) return IsStableName(Id.substr(StableTtyFolder.size()));
  return Id.rfind(DevPrefix, 0) == 0 && std::regex_match(Id.substr(DevPrefix.size()), TtyName);
}

// Every serial tty that has hardware behind it, under its stable name from serial/by-id when it
// has one.
void ListTtyDevices(std::vector<TPortDevice>& Devices) {
  struct TFound {
    std::string Kind;
    int Number;
  };
  std::vector<TFound> Ttys;
  std::error_code Ignored;
  for (const auto& Entry : fs::directory_iterator(Folders.Dev, Ignored)) {
    const std::string Name = Entry.path().filename().string();
    std::smatch Match;
    if (std::regex_match(Name, Match, TtyName) && HasUart(Folders.SysTty, Name))
      Ttys.push_back({Match[1].str(), std::stoi(Match[2].str())});
  }
  std::sort(Ttys.begin(), Ttys.end(),
            [](const TFound& A, const TFound& B) { return std::tie(A.Kind, A.Number) < std::tie(B.Kind, B.Number); });
  // An adapter with a stable name is listed under it, so that a stored choice finds it again
  // after it came back under another number.
  const std::map<std::string, std::string> Stable = StableNames(Folders.Dev);
  for (const TFound& Tty : Ttys) {
    const std::string Name = Tty.Kind + std::to_string(Tty.Number);
    const auto Link = Stable.find(Name);
    if (Link == Stable.end())
      Devices.push_back({"/dev/" + Name, "/dev/" + Name});
    else
      Devices.push_back({StableTtyFolder + Link->second, "/dev/" + Name + " (" + Link->second + ")"});
  }
}

std::unique_ptr<TPortIo> OpenTtyDevice(const std::string& Id, std::string& Error) {
  auto Lines = TtyOpener ? TtyOpener.Call(Id, Error) : std::unique_ptr<TTtyLines>(TTtyDevice::Open(Id, Error));
  if (!Lines) return nullptr;
  return TTtyPortIo::Create(std::move(Lines), Id, Error);
}

// In the order of the list: direct, the ttys, the bench.
const TPortBackend Backends[] = {
    {[](const std::string& Id) { return Id == DirectDeviceId; },
     [](std::vector<TPortDevice>& Devices) {
       if (TDirectPortIo::Offered()) Devices.push_back({DirectDeviceId, PortDeviceCaption(DirectDeviceId)});
     },
     [](const std::string&, std::string& Error) -> std::unique_ptr<TPortIo> { return TDirectPortIo::Open(Error); }},
    {IsTtyDeviceId, ListTtyDevices, OpenTtyDevice},
    {[](const std::string& Id) { return Id == SimDeviceId; },
     [](std::vector<TPortDevice>& Devices) { Devices.push_back({SimDeviceId, PortDeviceCaption(SimDeviceId)}); },
     [](const std::string&, std::string&) -> std::unique_ptr<TPortIo> { return std::make_unique<TSimBench>(); }},
};

const TPortBackend* BackendOf(const std::string& Id) {
  for (const TPortBackend& Backend : Backends)
    if (Backend.Names(Id)) return &Backend;
  return nullptr;
}
}  // namespace

bool IsPortDeviceId(const std::string& Id) { return BackendOf(Id) != nullptr; }

std::vector<TPortDevice> ListPortDevices() {
  std::vector<TPortDevice> Devices;
  for (const TPortBackend& Backend : Backends) Backend.List(Devices);
  return Devices;
}

std::string DefaultPortDevice(std::string& Note) {
  Note.clear();
  if (TDirectPortIo::Available()) return DirectDeviceId;
  Note = DirectRefusalText(TDirectPortIo::ProbeResult(), ProgramFilePath()) + " The simulated bench is used.";
  return SimDeviceId;
}

std::string PortDeviceCaption(const std::string& Id) {
  if (Id == SimDeviceId) return "Simulated bench";
  return Id;
}

bool ActivatePortDevice(const std::string& Id, std::string& Error) {
  // The device is held for this program alone: let go of it before it can be opened again.
  if (SamePortDevice(ActivePortIo().DeviceId(), Id)) ActivePortIo().Release();
  const TPortBackend* Backend = BackendOf(Id);
  if (!Backend) {
    Error = "Unknown device '" + Id + "'. Use direct, sim or a serial device such as /dev/ttyUSB0.";
    return false;
  }
  std::unique_ptr<TPortIo> Opened = Backend->Open(Id, Error);
  if (!Opened) return false;
  SetActivePortIo(std::move(Opened));
  return true;
}
