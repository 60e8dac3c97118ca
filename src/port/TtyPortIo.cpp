#include "port/TtyPortIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/ErrorCode.h"
#include "base/LogEntry.h"
#include "port/PortErrors.h"
#include "port/RS232.h"
#include "port/TtyHolder.h"

namespace {
std::string Hex4(unsigned Value) {
  char Text[8];
  std::snprintf(Text, sizeof Text, "$%04X", Value);
  return Text;
}

int IoctlResult(int Result) { return Result == 0 ? 0 : errno; }

uint8_t LevelsFromModemBits(int Bits) {
  uint8_t Levels = 0;
  if (Bits & TIOCM_CAR) Levels |= PortBits::MsrDcd;
  if (Bits & TIOCM_RNG) Levels |= PortBits::MsrRi;
  if (Bits & TIOCM_DSR) Levels |= PortBits::MsrDsr;
  if (Bits & TIOCM_CTS) Levels |= PortBits::MsrCts;
  return Levels;
}

// The delta bits of a 16550: CTS, DSR and DCD changed, and RI's trailing edge (RI went off).
uint8_t DeltaBits(uint8_t Before, uint8_t Now) {
  const uint8_t Changed = Before ^ Now;
  uint8_t Delta = 0;
  if (Changed & PortBits::MsrCts) Delta |= 0x01;
  if (Changed & PortBits::MsrDsr) Delta |= 0x02;
  if ((Before & PortBits::MsrRi) && !(Now & PortBits::MsrRi)) Delta |= 0x04;
  if (Changed & PortBits::MsrDcd) Delta |= PortBits::MsrDeltaDcd;
  return Delta;
}
}  // namespace

// ---- the device

namespace {
std::string InUseText(const std::string& Path, const std::string& Holder = {}) {
  return "The device " + Path + " is in use by another program" + (Holder.empty() ? "" : " (" + Holder + ")") +
         ". Close it there, then choose the device again.";
}
}  // namespace

std::unique_ptr<TTtyDevice> TTtyDevice::Open(const std::string& Path, std::string& Error) {
  // Opening raises DTR and RTS, also when the lock below is refused: a holder is looked for first.
  if (const std::string Holder = FindTtyHolder(Path); !Holder.empty()) {
    Error = InUseText(Path, Holder);
    return nullptr;
  }
  const int Fd = ::open(Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (Fd < 0) {
    const int Code = errno;
    if (Code == EBUSY) {  // held with TIOCEXCL by another program
      Error = InUseText(Path);
      return nullptr;
    }
    Error = "Cannot open the device " + Path + ": " + ErrorCodeToText(Code) + ".";
    if (Code == EACCES) Error += " Add your user to the group 'dialout' and log in again.";
    return nullptr;
  }
  const auto Fail = [&](const std::string& Text) {
    Error = Text;
    ::close(Fd);
    return nullptr;
  };
  // Serial terminal programs lock the device the same way: whoever holds it keeps its lines.
  if (::flock(Fd, LOCK_EX | LOCK_NB) != 0)
    return Fail(errno == EWOULDBLOCK ? InUseText(Path)
                                     : "Cannot lock the device " + Path + ": " + ErrorCodeToText(errno) + ".");
  // Root may open a tty that another program made exclusive without locking it; it is theirs too.
  int Exclusive = 0;
  if (::ioctl(Fd, TIOCGEXCL, &Exclusive) == 0 && Exclusive) return Fail(InUseText(Path));
  // Linux raised DTR and RTS on open: off again at once, before the slower terminal settings. A
  // tty without modem lines refuses; the port mapping reports that.
  int Raised = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(Fd, TIOCMBIC, &Raised);
  termios Settings{};
  if (::tcgetattr(Fd, &Settings) != 0)
    return Fail("The device " + Path + " is not a serial port: " + ErrorCodeToText(errno) + ".");
  // Programs that do not lock cannot open it either while we hold it (root still can).
  if (::ioctl(Fd, TIOCEXCL) != 0)
    return Fail("Cannot take the device " + Path + " for this program: " + ErrorCodeToText(errno) + ".");
  // No flow control of any kind: the program owns RTS and DTR.
  Settings.c_cflag &= ~CRTSCTS;
  Settings.c_cflag |= CLOCAL | CREAD;
  Settings.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (::tcsetattr(Fd, TCSANOW, &Settings) != 0) {
    ::ioctl(Fd, TIOCNXCL);
    return Fail("Cannot switch off flow control on " + Path + ": " + ErrorCodeToText(errno) + ".");
  }
  return std::unique_ptr<TTtyDevice>(new TTtyDevice(Fd));
}

// Closing drops the lock; the exclusive flag is cleared first for any other holder of the tty.
TTtyDevice::~TTtyDevice() {
  ::ioctl(FFd, TIOCNXCL);
  ::close(FFd);
}

int TTtyDevice::GetModemBits(int& Bits) { return IoctlResult(::ioctl(FFd, TIOCMGET, &Bits)); }
int TTtyDevice::SwitchModemBits(int Bits, bool On) { return IoctlResult(::ioctl(FFd, On ? TIOCMBIS : TIOCMBIC, &Bits)); }
int TTtyDevice::SetBreak(bool On) { return IoctlResult(::ioctl(FFd, On ? TIOCSBRK : TIOCCBRK)); }

// ---- the register mapping

TTtyPortIo::TTtyPortIo(std::unique_ptr<TTtyLines> Lines, std::string DeviceId)
    : FLines(std::move(Lines)), FDeviceId(std::move(DeviceId)) {}

std::unique_ptr<TTtyPortIo> TTtyPortIo::Create(std::unique_ptr<TTtyLines> Lines, const std::string& DeviceId,
                                               std::string& Error) {
  int Bits = 0;
  int Result = Lines->SwitchModemBits(TIOCM_DTR | TIOCM_RTS, false);
  if (Result == 0) Result = Lines->GetModemBits(Bits);
  if (Result != 0) {
    Error = "The device " + DeviceId + " does not let the program switch its modem lines: " +
            ErrorCodeToText(Result) + ".";
    return nullptr;
  }
  std::unique_ptr<TTtyPortIo> Port(new TTtyPortIo(std::move(Lines), DeviceId));
  Port->FLastLevels = LevelsFromModemBits(Bits);
  if (const int BreakResult = Port->FLines->SetBreak(false); BreakResult != 0) Port->BreakMissing(BreakResult);
  Port->FSpeed = TimeAdapter(*Port->FLines);
  MainLogAdd(AdapterSpeedText(DeviceId, Port->FSpeed), mlInformation);
  return Port;
}

void TTtyPortIo::Release() {
  FLines.reset();
  FFailed = true;
}

TTtyPortIo::TRegister TTtyPortIo::RegisterAt(uint16_t Address) {
  if (!PortSelected()) return TRegister::None;
  if (Address == LineControlAddress) return TRegister::LineControl;
  if (Address == LineControlAddress + 1) return TRegister::ModemControl;
  if (Address == ModemStatusAddress) return TRegister::ModemStatus;
  return TRegister::None;
}

std::string TTtyPortIo::Refusal(uint16_t Address, bool Write) const {
  const TRegister Register = RegisterAt(Address);
  if (Register == TRegister::ModemStatus && Write)
    return "The modem-status register " + Hex4(Address) + " cannot be written through the device " + FDeviceId + ".";
  if (Register != TRegister::None) return {};
  std::string Text = "The address " + Hex4(Address) + " is not reachable through the device " + FDeviceId + ".";
  if (PortSelected())
    Text += " It maps only the registers " + Hex4(LineControlAddress) + " (line control), " +
            Hex4(LineControlAddress + 1) + " (modem control) and " + Hex4(ModemStatusAddress) +
            " (modem status) of the selected port.";
  else
    Text += " No port is selected.";
  return Text;
}

bool TTtyPortIo::Succeeded(int Result) {
  if (Result == 0) return true;
  FFailed = true;
  ReportPortError("The device " + FDeviceId + " stopped answering: " + ErrorCodeToText(Result) +
                  ". Its lines are no longer switched or read; choose the device again on the Common tab.");
  return false;
}

void TTtyPortIo::BreakMissing(int Result) {
  FHasBreak = false;
  ReportPortError("TxD (break) is not available on the device " + FDeviceId + " (" + ErrorCodeToText(Result) +
                  "): TxD stays off. DTR, RTS and the input lines work.");
}

// A driver that lacks break says so with one of these; anything else means the device is gone.
void TTtyPortIo::SwitchBreak(bool On) {
  const int Result = FLines->SetBreak(On);
  if (Result == ENOTTY || Result == EINVAL || Result == EOPNOTSUPP || Result == ENOSYS)
    BreakMissing(Result);
  else
    Succeeded(Result);
}

uint8_t TTtyPortIo::ReadPort(uint16_t Address) {
  const TRegister Register = RegisterAt(Address);
  if (Register == TRegister::None) {
    ReportPortError(Refusal(Address, false));
    return 0xFF;
  }
  const uint8_t LineBits = PortBits::McrDtr | PortBits::McrRts;
  if (Register == TRegister::LineControl)
    return FFailed || !FHasBreak ? FLineControl & ~PortBits::LcrBreak : FLineControl;
  int Bits = 0;
  // A lost device reads with every line off, not as a bus full of ones.
  if (FFailed || !Succeeded(FLines->GetModemBits(Bits)))
    return Register == TRegister::ModemControl ? FModemControl & ~LineBits : 0;
  if (Register == TRegister::ModemControl) {
    uint8_t Value = FModemControl & ~LineBits;
    if (Bits & TIOCM_DTR) Value |= PortBits::McrDtr;
    if (Bits & TIOCM_RTS) Value |= PortBits::McrRts;
    return Value;
  }
  const uint8_t Levels = LevelsFromModemBits(Bits);
  const uint8_t Status = Levels | DeltaBits(FLastLevels, Levels);
  FLastLevels = Levels;
  return Status;
}

void TTtyPortIo::WritePort(uint16_t Address, uint8_t Value) {
  const TRegister Register = RegisterAt(Address);
  if (const std::string Refused = Refusal(Address, true); !Refused.empty()) {
    ReportPortError(Refused);
    return;
  }
  if (FFailed) return;
  // Each ioctl may be a USB transfer, so only changed lines are sent.
  if (Register == TRegister::LineControl) {
    const bool Changed = (Value ^ FLineControl) & PortBits::LcrBreak;
    FLineControl = Value;
    if (Changed && FHasBreak) SwitchBreak(Value & PortBits::LcrBreak);
    return;
  }
  const uint8_t Changed = (Value ^ FModemControl) & (PortBits::McrDtr | PortBits::McrRts);
  FModemControl = Value;
  int Raise = 0;
  int Lower = 0;
  if (Changed & PortBits::McrDtr) (Value & PortBits::McrDtr ? Raise : Lower) |= TIOCM_DTR;
  if (Changed & PortBits::McrRts) (Value & PortBits::McrRts ? Raise : Lower) |= TIOCM_RTS;
  if (Raise && !Succeeded(FLines->SwitchModemBits(Raise, true))) return;
  if (Lower) Succeeded(FLines->SwitchModemBits(Lower, false));
}
