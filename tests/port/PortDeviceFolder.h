#pragma once
// A folder standing in for /dev (with serial/by-id) and /sys/class/tty while it lives: the device
// list reads it instead of the machine's.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "port/PortDevices.h"

struct TPortDeviceFolder {
  TPortDeviceFolder()
      : Root(std::filesystem::temp_directory_path() / ("lintavo-devices-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(Root / "dev" / "serial" / "by-id");
    std::filesystem::create_directories(Root / "sys");
    Previous = SetPortDeviceFolders({(Root / "dev").string(), (Root / "sys").string()});
  }
  ~TPortDeviceFolder() {
    SetPortDeviceFolders(Previous);
    std::filesystem::remove_all(Root);
  }
  void Node(const std::string& Name) const { std::ofstream(Root / "dev" / Name).put('x'); }
  void UartType(const std::string& Name, int Type) const {
    std::filesystem::create_directories(Root / "sys" / Name);
    std::ofstream(Root / "sys" / Name / "type") << Type << "\n";
  }
  // A link as udev makes it: relative, to the tty two folders up.
  void StableName(const std::string& Name, const std::string& Tty) const {
    std::filesystem::create_symlink("../../" + Tty, Root / "dev" / "serial" / "by-id" / Name);
  }

  std::filesystem::path Root;
  TPortDeviceFolders Previous;
};
