#include "port/TtyPortIo.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "frame/ErrorCode.h"
#include "port/PortErrors.h"
#include "port/RS232.h"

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

std::unique_ptr<TTtyDevice> TTtyDevice::Open(const std::string& Path, std::string& Error) {
  const int Fd = ::open(Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (Fd < 0) {
    const int Code = errno;
    Error = "Cannot open the device " + Path + ": " + ErrorCodeToText(Code) + ".";
    if (Code == EACCES) Error += " Add your user to the group 'dialout' and log in again.";
    return nullptr;
  }
  termios Settings{};
  if (::tcgetattr(Fd, &Settings) != 0) {
    Error = "The device " + Path + " is not a serial port: " + ErrorCodeToText(errno) + ".";
    ::close(Fd);
    return nullptr;
  }
  // No flow control of any kind: the program owns RTS and DTR.
  Settings.c_cflag &= ~CRTSCTS;
  Settings.c_cflag |= CLOCAL | CREAD;
  Settings.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (::tcsetattr(Fd, TCSANOW, &Settings) != 0) {
    Error = "Cannot switch off flow control on " + Path + ": " + ErrorCodeToText(errno) + ".";
    ::close(Fd);
    return nullptr;
  }
  return std::unique_ptr<TTtyDevice>(new TTtyDevice(Fd));
}

TTtyDevice::~TTtyDevice() { ::close(FFd); }

int TTtyDevice::GetModemBits(int& Bits) { return IoctlResult(::ioctl(FFd, TIOCMGET, &Bits)); }
int TTtyDevice::SetModemBits(int Bits) { return IoctlResult(::ioctl(FFd, TIOCMSET, &Bits)); }
int TTtyDevice::SetBreak(bool On) { return IoctlResult(::ioctl(FFd, On ? TIOCSBRK : TIOCCBRK)); }

// ---- the register mapping

TTtyPortIo::TTtyPortIo(std::unique_ptr<TTtyLines> Lines, std::string DeviceId)
    : FLines(std::move(Lines)), FDeviceId(std::move(DeviceId)) {}

std::unique_ptr<TTtyPortIo> TTtyPortIo::Create(std::unique_ptr<TTtyLines> Lines, const std::string& DeviceId,
                                               std::string& Error) {
  int Bits = 0;
  int Result = Lines->SetModemBits(0);
  if (Result == 0) Result = Lines->SetBreak(false);
  if (Result == 0) Result = Lines->GetModemBits(Bits);
  if (Result != 0) {
    Error = "The device " + DeviceId + " does not let the program switch its modem lines: " +
            ErrorCodeToText(Result) + ".";
    return nullptr;
  }
  std::unique_ptr<TTtyPortIo> Port(new TTtyPortIo(std::move(Lines), DeviceId));
  Port->FLastLevels = LevelsFromModemBits(Bits);
  return Port;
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

uint8_t TTtyPortIo::ReadPort(uint16_t Address) {
  const TRegister Register = RegisterAt(Address);
  if (Register == TRegister::None) {
    ReportPortError(Refusal(Address, false));
    return 0xFF;
  }
  if (FFailed) return 0xFF;
  if (Register == TRegister::LineControl) return FLineControl;
  int Bits = 0;
  if (!Succeeded(FLines->GetModemBits(Bits))) return 0xFF;
  if (Register == TRegister::ModemControl) {
    uint8_t Value = FModemControl & ~(PortBits::McrDtr | PortBits::McrRts);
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
    if (Changed) Succeeded(FLines->SetBreak(Value & PortBits::LcrBreak));
    return;
  }
  const uint8_t LineBits = PortBits::McrDtr | PortBits::McrRts;
  const bool Changed = (Value ^ FModemControl) & LineBits;
  FModemControl = Value;
  if (!Changed) return;
  int Bits = 0;
  if (Value & PortBits::McrDtr) Bits |= TIOCM_DTR;
  if (Value & PortBits::McrRts) Bits |= TIOCM_RTS;
  Succeeded(FLines->SetModemBits(Bits));
}
