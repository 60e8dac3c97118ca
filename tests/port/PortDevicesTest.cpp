#include "port/PortDevices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "port/DirectPortIo.h"
#include "port/SimBench.h"

namespace fs = std::filesystem;

namespace {
class PortDevicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    Root = fs::temp_directory_path() / ("lintavo-devices-" + std::to_string(::getpid()));
    fs::create_directories(Root / "dev");
    fs::create_directories(Root / "sys");
  }
  void TearDown() override {
    fs::remove_all(Root);
    SetActivePortIo(nullptr);
  }
  void Node(const std::string& Name) { std::ofstream(Root / "dev" / Name).put('x'); }
  void UartType(const std::string& Name, int Type) {
    fs::create_directories(Root / "sys" / Name);
    std::ofstream(Root / "sys" / Name / "type") << Type << "\n";
  }
  std::vector<std::string> ListedIds() {
    std::vector<std::string> Ids;
    for (const TPortDevice& Device : ListPortDevices((Root / "dev").string(), (Root / "sys").string()))
      Ids.push_back(Device.Id);
    return Ids;
  }
  fs::path Root;
};

TEST_F(PortDevicesTest, ListsSerialTtysWithHardwareInNumberOrderAndTheBenchLast) {
  for (const char* Name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS0", "ttyS1", "tty1", "ttyUSBx", "null"}) Node(Name);
  UartType("ttyS0", 4);
  UartType("ttyS1", 0);  // a port the driver knows of but that is not there
  std::vector<std::string> Expected;
  if (TDirectPortIo::Permitted()) Expected.push_back("direct");
  for (const char* Id : {"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB2", "/dev/ttyUSB10", "sim"}) Expected.push_back(Id);
  EXPECT_EQ(ListedIds(), Expected);
}

TEST_F(PortDevicesTest, MissingFoldersStillListTheBench) {
  const auto Devices = ListPortDevices("/nonexistent/dev", "/nonexistent/sys");
  ASSERT_FALSE(Devices.empty());
  EXPECT_EQ(Devices.back().Id, "sim");
  EXPECT_EQ(Devices.back().Caption, "Simulated bench");
}

TEST(PortDeviceIds, OnlyKnownDeviceNamesAreAccepted) {
  for (const char* Id : {"direct", "sim", "/dev/ttyS0", "/dev/ttyUSB12", "/dev/ttyACM3"}) EXPECT_TRUE(IsPortDeviceId(Id)) << Id;
  for (const char* Id : {"", "SIM", "/dev/sda", "/dev/ttyUSB", "/dev/../etc/passwd", "/dev/ttyUSB0/../x", "ttyUSB0",
                         "/tmp/ttyUSB0"})
    EXPECT_FALSE(IsPortDeviceId(Id)) << Id;
}

TEST(PortDeviceActivation, BenchBecomesTheActiveBackend) {
  std::string Error;
  ASSERT_TRUE(ActivatePortDevice("sim", Error)) << Error;
  EXPECT_EQ(ActivePortIo().DeviceId(), "sim");
  EXPECT_NE(dynamic_cast<TSimBench*>(&ActivePortIo()), nullptr);
  SetActivePortIo(nullptr);
}

TEST(PortDeviceActivation, FailureKeepsTheActiveBackendAndSaysWhy) {
  std::string Error;
  ASSERT_TRUE(ActivatePortDevice("sim", Error));
  EXPECT_FALSE(ActivatePortDevice("/dev/ttyUSB999", Error));
  EXPECT_NE(Error.find("/dev/ttyUSB999"), std::string::npos);
  EXPECT_FALSE(ActivatePortDevice("/etc/passwd", Error));
  EXPECT_NE(Error.find("Unknown device"), std::string::npos);
  EXPECT_EQ(ActivePortIo().DeviceId(), "sim");
  SetActivePortIo(nullptr);
}

TEST(PortDeviceDefault, DirectOnlyWithPermissionElseTheBench) {
  EXPECT_EQ(DefaultPortDevice(), TDirectPortIo::Permitted() ? "direct" : "sim");
}
}  // namespace
