/*
 * Owns the active backend and keeps the pointer used by ReadPortByte/WritePortByte on it or, when
 * none is installed, on a static empty bus.
 */
#include "port/PortIo.h"

namespace {
TEmptyBus EmptyBus;
std::unique_ptr<TPortIo> Owned;
}  // namespace

namespace PortIoDetail {
TPortIo* Active = &EmptyBus;
}

std::unique_ptr<TPortIo> SetActivePortIo(std::unique_ptr<TPortIo> Backend) {
  std::unique_ptr<TPortIo> Previous = std::move(Owned);
  Owned = std::move(Backend);
  PortIoDetail::Active = Owned ? Owned.get() : static_cast<TPortIo*>(&EmptyBus);
  return Previous;
}

TPortIo& ActivePortIo() { return *PortIoDetail::Active; }
