#pragma once
// A backend that records every access and answers reads from a table (0xFF where nothing is set).

#include <map>
#include <string>
#include <vector>

#include "port/PortIo.h"

struct TPortAccess {
  char Kind;  // 'R' or 'W'
  uint16_t Address;
  uint8_t Value;
  bool operator==(const TPortAccess&) const = default;
};

class TRecordingPortIo final : public TPortIo {
public:
  std::vector<TPortAccess> Log;
  std::map<uint16_t, uint8_t> Values;

  uint8_t ReadPort(uint16_t Address) override {
    const auto Found = Values.find(Address);
    const uint8_t Value = Found == Values.end() ? 0xFF : Found->second;
    Log.push_back({'R', Address, Value});
    return Value;
  }
  void WritePort(uint16_t Address, uint8_t Value) override { Log.push_back({'W', Address, Value}); }
  std::string DeviceId() const override { return "recording"; }
};

// Installs a recording backend for one test and restores the empty bus afterwards.
class TRecordingPortScope {
public:
  TRecordingPortScope() {
    auto Owned = std::make_unique<TRecordingPortIo>();
    Port = Owned.get();
    SetActivePortIo(std::move(Owned));
  }
  ~TRecordingPortScope() { SetActivePortIo(nullptr); }
  TRecordingPortIo* Port;
};
