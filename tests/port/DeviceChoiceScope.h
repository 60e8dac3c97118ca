#pragma once
// No device chosen (the default in use), at the start of a test and again at its end.

#include "port/DeviceSession.h"

struct TDeviceChoiceScope {
  TDeviceChoiceScope() { KeepPortDeviceChoice(""); }
  ~TDeviceChoiceScope() { KeepPortDeviceChoice(""); }
};
