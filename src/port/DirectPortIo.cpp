/*
 * Gets permission for all I/O ports from the kernel with ioperm and reads and writes them with
 * inb/outb; on other architectures requests fail with ENOSYS and reads give 0xFF. A one-time probe
 * decides whether direct access is offered or used by default, while each Open asks again and
 * holds the permission until the backend is destroyed.
 */
#include "port/DirectPortIo.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include "base/ErrorCode.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define LINTAVO_HAS_PORT_IO 1
#else
#define LINTAVO_HAS_PORT_IO 0
#endif

namespace {
// Covers every 16-bit port address, 0 to 0xFFFF.
constexpr unsigned long PortSpace = 65536;

int RequestPorts() {
#if LINTAVO_HAS_PORT_IO
  return ioperm(0, PortSpace, 1) == 0 ? 0 : errno;
#else
  return ENOSYS;
#endif
}

void ReleasePorts() {
#if LINTAVO_HAS_PORT_IO
  ioperm(0, PortSpace, 0);
#endif
}

// A shell word for the path: quoted when it holds anything but plain characters.
std::string ShellWord(const std::string& Text) {
  // For example, /usr/bin/lintavo stays as it is, my prog becomes 'my prog', a quote inside
  // becomes '\'' and empty text gives ''.
  if (!Text.empty() && Text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._+-") ==
                           std::string::npos)
    return Text;
  std::string Quoted = "'";
  for (char C : Text) Quoted += C == '\'' ? std::string("'\\''") : std::string(1, C);
  return Quoted + "'";
}
}  // namespace

int TDirectPortIo::ProbeResult() {
  static const int Result = [] {
    const int Code = RequestPorts();
    // The probe gives the permission back, so that only an opened backend holds it.
    if (Code == 0) ReleasePorts();
    return Code;
  }();
  return Result;
}

bool TDirectPortIo::Offered() {
  const int Code = ProbeResult();
  // EPERM and EACCES mean the capability would help; other codes such as ENOSYS mean it never can.
  return Code == 0 || Code == EPERM || Code == EACCES;
}

std::string ProgramFilePath() {
  std::error_code Failed;
  const std::filesystem::path Path = std::filesystem::read_symlink("/proc/self/exe", Failed);
  // Falls back to the bare program name when the link cannot be read.
  return Failed ? std::string("lintavo") : Path.string();
}

std::string DirectRefusalText(int Code, const std::string& ProgramPath) {
  if (!LINTAVO_HAS_PORT_IO)
    return "Direct port access exists only on x86 PCs; choose a serial device or the simulated bench.";
  if (Code == EPERM || Code == EACCES)
    return "Direct port access was refused (" + ErrorCodeToText(Code) +
           "): the program needs the capability CAP_SYS_RAWIO. Give it once with: setcap cap_sys_rawio+ep " +
           ShellWord(ProgramPath) + ", or choose a serial device or the simulated bench.";
  return "Direct port access is not available on this system (" + ErrorCodeToText(Code) +
         "): its kernel does not hand I/O ports to programs, as in many virtual machines and containers. "
         "Use a serial device or the simulated bench.";
}

std::unique_ptr<TDirectPortIo> TDirectPortIo::Open(std::string& Error) {
  if (const int Code = RequestPorts(); Code != 0) {
    Error = DirectRefusalText(Code, ProgramFilePath());
    return nullptr;
  }
  return std::unique_ptr<TDirectPortIo>(new TDirectPortIo);
}

TDirectPortIo::~TDirectPortIo() { ReleasePorts(); }

uint8_t TDirectPortIo::ReadPort(uint16_t Address) {
#if LINTAVO_HAS_PORT_IO
  return inb(Address);
#else
  // Gives the same answer as the empty bus.
  return 0xFF;
#endif
}

void TDirectPortIo::WritePort(uint16_t Address, uint8_t Value) {
#if LINTAVO_HAS_PORT_IO
  outb(Value, Address);
#endif
}
