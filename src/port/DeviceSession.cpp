/*
 * Keeps the user's device choice in one string and switches the active backend through
 * ActivatePortDevice, telling the Changed hook when the device in use changes. Chosen is set from
 * stored options or when a named device opens; the fallback to the bench never sets it.
 */
#include "port/DeviceSession.h"

#include "base/Hook.h"
#include "base/LogEntry.h"
#include "services/Msg.h"
#include "port/PortDevices.h"
#include "port/PortIo.h"
#include "port/RS232.h"

namespace {
std::string Chosen;
THook<void()> Changed;

void TellChanged() {
  if (Changed) Changed();
}
}  // namespace

const std::string& ChosenPortDevice() { return Chosen; }
void KeepPortDeviceChoice(const std::string& Id) { Chosen = Id; }

std::string DeviceToOpen(const std::string& FromCommandLine) {
  return FromCommandLine.empty() ? Chosen : FromCommandLine;
}

void OpenStartDevice(const std::string& Named) {
  std::string Wanted = MatchPortDeviceName(Named);
  // Empty only when Named is empty, since an unmatched name comes back unchanged.
  if (Wanted.empty()) {
    // Not a message before the window is even up: the reason goes to the log.
    std::string Note;
    Wanted = DefaultPortDevice(Note);
    if (!Note.empty()) MainLogAdd(Note, mlInformation);
  }
  std::string Error;
  if (!ActivatePortDevice(Wanted, Error)) {
    ReportError(Error + "\nThe simulated bench is used instead.");
    ActivatePortDevice(SimDeviceId, Error);
  } else if (!Named.empty()) {
    Chosen = Wanted;
  }
}

bool ChoosePortDevice(const std::string& Name, std::string& Error) {
  const std::string Id = MatchPortDeviceName(Name);
  // Already open and working: only the choice is recorded; the device is not reopened, the lines
  // keep their state and the hook is not told.
  if (SamePortDevice(ActivePortIo().DeviceId(), Id) && !ActivePortIo().Failed()) {
    Chosen = Id;
    return true;
  }
  if (!ActivatePortDevice(Id, Error)) return false;
  Chosen = Id;
  // Zeroes every line flag, so output lines start off for the new device.
  LineState = {};
  TellChanged();
  return true;
}

void ChoosePortDeviceOrReport(const std::string& Name) {
  std::string Error;
  if (!ChoosePortDevice(Name, Error)) ReportError(Error);
}

void ReloadPortDevice() {
  if (!Chosen.empty()) ChoosePortDeviceOrReport(Chosen);
  // Tells the hook even when nothing was reopened, so the bench is wired with freshly loaded
  // parts.
  TellChanged();
}

std::function<void()> SetPortDeviceChanged(std::function<void()> Handler) { return Changed.Set(std::move(Handler)); }
