/*
 * Registers the program's command-line parameters, with Device last. A Device value reaches a
 * replaceable hook when parameters arrive later, while the start arguments are read back through
 * StartDevice.
 */
#include "app/ProgramParams.h"

#include "frame/CommonParams.h"
#include "base/Hook.h"
#include "services/Params.h"

namespace {
THook<void(const std::string&)> DeviceChooser;
const char* const DeviceParamName = "Device";
}  // namespace

void RegisterProgramParams() {
  RegisterLogParam();
  RegisterCommonParams();
  // After the others, so that it changes no match of theirs.
  RegisterParam(DeviceParamName, "Port device: Device=direct|sim|/dev/ttyUSB0", [](const std::string& Device) {
    // An empty value is ignored, and so is any value while no chooser is set.
    if (DeviceChooser && !Device.empty()) DeviceChooser(Device);
  });
}

TDeviceChooser SetDeviceChooser(TDeviceChooser Chooser) { return DeviceChooser.Set(std::move(Chooser)); }

std::string StartDevice(const std::vector<std::string>& Arguments) {
  return ParamValue(Arguments, DeviceParamName).value_or(std::string());
}
