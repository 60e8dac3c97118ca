/*
 * Checks that ReadStartOptions finds the device in a Device=value argument, bare or after a dash
 * or slash, in any letter case.
 */
#include "app/StartOptions.h"

#include <gtest/gtest.h>

namespace {
TEST(StartOptions, DeviceParameterInItsSpellings) {
  // A key without = or with other letters gives no device; the last Device wins.
  const std::pair<QStringList, QString> Cases[] = {
      {{"lintavo"}, ""},
      {{"lintavo", "Device=sim"}, "sim"},
      {{"lintavo", "-device=/dev/ttyUSB0"}, "/dev/ttyUSB0"},
      {{"lintavo", "/DEVICE=direct"}, "direct"},
      {{"lintavo", "Device"}, ""},
      {{"lintavo", "Devices=sim", "=sim"}, ""},
      {{"lintavo", "Device=sim", "Device=direct"}, "direct"},
  };
  for (const auto& [Arguments, Device] : Cases)
    EXPECT_EQ(ReadStartOptions(Arguments).Device, Device) << Arguments.join(' ').toStdString();
}
}  // namespace
