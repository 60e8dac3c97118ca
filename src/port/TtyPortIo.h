#pragma once
// A serial tty device (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*, /dev/serial/by-id/*) standing in for
// the selected port's registers: base+3 (break bit), base+4 (DTR, RTS) and base+6 (modem status)
// are mapped onto the tty's modem ioctls; every other address is refused with a message. Works with
// USB adapters and needs only access to the device.

#include <memory>
#include <string>

#include "port/AdapterSpeed.h"
#include "port/PortIo.h"

// The ioctl calls the backend makes, as a seam: the device below, or a fake in tests. Each call
// returns 0 or an errno value.
class TTtyLines {
public:
  virtual ~TTtyLines() = default;
  virtual int GetModemBits(int& Bits) = 0;              // TIOCMGET
  virtual int SwitchModemBits(int Bits, bool On) = 0;   // TIOCMBIS / TIOCMBIC: only the lines named
  virtual int SetBreak(bool On) = 0;                    // TIOCSBRK / TIOCCBRK
};

// An opened tty, held for this program alone (flock and TIOCEXCL, released on destruction), with
// hardware flow control off so that RTS really follows the program.
class TTtyDevice final : public TTtyLines {
public:
  static std::unique_ptr<TTtyDevice> Open(const std::string& Path, std::string& Error);
  ~TTtyDevice() override;
  int GetModemBits(int& Bits) override;
  int SwitchModemBits(int Bits, bool On) override;
  int SetBreak(bool On) override;

private:
  explicit TTtyDevice(int Fd) : FFd(Fd) {}
  int FFd;
};

class TTtyPortIo final : public TPortIo {
public:
  // Linux raises DTR and RTS when a tty is opened: they are switched off here at once, with break,
  // to match the all-zero line flags. Null with Error set when the device refuses the modem ioctls;
  // a device without break is kept, with TxD off.
  static std::unique_ptr<TTtyPortIo> Create(std::unique_ptr<TTtyLines> Lines, const std::string& DeviceId,
                                            std::string& Error);

  uint8_t ReadPort(uint16_t Address) override;
  void WritePort(uint16_t Address, uint8_t Value) override;
  std::string DeviceId() const override { return FDeviceId; }
  std::string Refusal(uint16_t Address, bool Write) const override;
  bool Failed() const override { return FFailed; }
  void Release() override;
  bool HasBreak() const { return FHasBreak; }
  // How fast the device answered when it was opened (logged then).
  const TAdapterSpeed& Speed() const { return FSpeed; }

private:
  TTtyPortIo(std::unique_ptr<TTtyLines> Lines, std::string DeviceId);
  enum class TRegister { None, LineControl, ModemControl, ModemStatus };
  static TRegister RegisterAt(uint16_t Address);
  // False after a failed ioctl, which is reported once; the device is then left alone.
  bool Succeeded(int Result);
  void SwitchBreak(bool On);
  void BreakMissing(int Result);

  std::unique_ptr<TTtyLines> FLines;
  std::string FDeviceId;
  uint8_t FLineControl = 0;
  uint8_t FModemControl = 0;
  uint8_t FLastLevels = 0;  // modem-status levels at the last read, for the delta bits
  bool FFailed = false;
  bool FHasBreak = true;
  TAdapterSpeed FSpeed;
};
