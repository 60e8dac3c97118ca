#pragma once
// Direct I/O-port access (ioperm + inb/outb) on x86 Linux. Needs CAP_SYS_RAWIO and a kernel that
// hands I/O ports to programs (many virtual machines and containers do not): the permission is
// asked once when the backend is opened, because a port access without it would kill the process.

#include <memory>
#include <string>

#include "port/PortIo.h"

class TDirectPortIo final : public TPortIo {
public:
  // Asks the kernel for the ports once per process and keeps the answer: 0 when direct access
  // works here, else the errno of the refusal.
  static int ProbeResult();
  static bool Available() { return ProbeResult() == 0; }
  // Worth offering in the device list: it works, or it would with the capability.
  static bool Offered();
  // Enables all 65536 ports; null with Error set when the kernel refuses.
  static std::unique_ptr<TDirectPortIo> Open(std::string& Error);
  ~TDirectPortIo() override;

  uint8_t ReadPort(uint16_t Address) override;
  void WritePort(uint16_t Address, uint8_t Value) override;
  std::string DeviceId() const override { return "direct"; }

private:
  TDirectPortIo() = default;
};

// Why direct access was refused with Code, and what the user can do about it; ProgramPath is the
// program file that the capability would be given to.
std::string DirectRefusalText(int Code, const std::string& ProgramPath);

// The program's own file, with links resolved (the file a capability has to be set on).
std::string ProgramFilePath();
