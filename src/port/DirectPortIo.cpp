#include "port/DirectPortIo.h"

#include <cerrno>
#include <fstream>
#include <string>

#include "frame/ErrorCode.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define LINTAVO_HAS_PORT_IO 1
#else
#define LINTAVO_HAS_PORT_IO 0
#endif

namespace {
constexpr unsigned long PortSpace = 65536;
constexpr int CapSysRawio = 17;

bool EffectiveCapability(int Bit) {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line)) {
    if (Line.rfind("CapEff:", 0) != 0) continue;
    try {
      return (std::stoull(Line.substr(7), nullptr, 16) >> Bit) & 1;
    } catch (...) {
      return false;
    }
  }
  return false;
}
}  // namespace

bool TDirectPortIo::Permitted() { return LINTAVO_HAS_PORT_IO && EffectiveCapability(CapSysRawio); }

std::unique_ptr<TDirectPortIo> TDirectPortIo::Open(std::string& Error) {
#if LINTAVO_HAS_PORT_IO
  if (ioperm(0, PortSpace, 1) != 0) {
    Error = "Direct port access was refused (" + ErrorCodeToText(errno) +
            "). Run the program as root or give it the capability: setcap cap_sys_rawio+ep <program>.";
    return nullptr;
  }
  return std::unique_ptr<TDirectPortIo>(new TDirectPortIo);
#else
  Error = "Direct port access exists only on x86 PCs; choose a serial device or the simulated bench.";
  return nullptr;
#endif
}

TDirectPortIo::~TDirectPortIo() {
#if LINTAVO_HAS_PORT_IO
  ioperm(0, PortSpace, 0);
#endif
}

uint8_t TDirectPortIo::ReadPort(uint16_t Address) {
#if LINTAVO_HAS_PORT_IO
  return inb(Address);
#else
  return 0xFF;
#endif
}

void TDirectPortIo::WritePort(uint16_t Address, uint8_t Value) {
#if LINTAVO_HAS_PORT_IO
  outb(Value, Address);
#endif
}
