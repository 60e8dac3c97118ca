#pragma once
// Direct I/O-port access (ioperm + inb/outb) on x86 Linux. Needs CAP_SYS_RAWIO: the permission is
// asked once when the backend is opened, because a port access without it would kill the process.

#include <memory>
#include <string>

#include "port/PortIo.h"

class TDirectPortIo final : public TPortIo {
public:
  // True when this process holds CAP_SYS_RAWIO on an x86 build: the backend can then be opened.
  static bool Permitted();
  // Enables all 65536 ports; null with Error set when the kernel refuses.
  static std::unique_ptr<TDirectPortIo> Open(std::string& Error);
  ~TDirectPortIo() override;

  uint8_t ReadPort(uint16_t Address) override;
  void WritePort(uint16_t Address, uint8_t Value) override;
  std::string DeviceId() const override { return "direct"; }

private:
  TDirectPortIo() = default;
};
