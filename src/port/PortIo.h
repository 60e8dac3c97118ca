#pragma once
// The one active way to the I/O address space. Every register access of the program goes through
// ReadPortByte/WritePortByte, which call the active backend: direct port I/O, a tty device, or the
// simulated bench. Before any backend is chosen the "empty bus" answers: reads give 0xFF and
// writes go nowhere.

#include <cstdint>
#include <memory>
#include <string>

class TPortIo {
public:
  virtual ~TPortIo() = default;
  virtual uint8_t ReadPort(uint16_t Address) = 0;
  virtual void WritePort(uint16_t Address, uint8_t Value) = 0;
  // The device's identifier as listed and stored: "direct", "/dev/ttyUSB0", "sim", "none".
  virtual std::string DeviceId() const = 0;
  // Why the backend cannot read or write the address; empty when it can. Raw register access
  // asks first, so a refused address is neither read nor written.
  virtual std::string Refusal(uint16_t Address, bool Write) const { return {}; }
  // True after the device stopped answering: it then reads every line off until it is chosen again.
  virtual bool Failed() const { return false; }
  // Lets go of a device held for this program alone, so that it can be opened again; afterwards
  // the backend acts as failed.
  virtual void Release() {}
};

// Reads 0xFF everywhere, like a bus with nothing on it.
class TEmptyBus final : public TPortIo {
public:
  uint8_t ReadPort(uint16_t) override { return 0xFF; }
  void WritePort(uint16_t, uint8_t) override {}
  std::string DeviceId() const override { return "none"; }
};

namespace PortIoDetail {
extern TPortIo* Active;  // never null
}

// Installs Backend as the active one (null restores the empty bus) and returns the previous one.
std::unique_ptr<TPortIo> SetActivePortIo(std::unique_ptr<TPortIo> Backend);
TPortIo& ActivePortIo();

inline uint8_t ReadPortByte(uint16_t Address) { return PortIoDetail::Active->ReadPort(Address); }
inline void WritePortByte(uint16_t Address, uint8_t Value) { PortIoDetail::Active->WritePort(Address, Value); }
