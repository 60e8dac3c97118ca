/*
 * Checks how port devices are listed, how written names are matched to listed ones, which ids are
 * accepted, how a device becomes the active backend, and how the default device and the refusal of
 * direct access are worded. During each fixture test a TPortDeviceFolder stands in for /dev and
 * /sys, and TActivePortScope puts back the empty bus before and after. A full list is expected to
 * start with direct where TDirectPortIo offers it, then hold the serial devices, and always end
 * with the bench, sim. The plain tests without a fixture reset the backend themselves.
 */
#include "port/PortDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "port/DirectPortIo.h"
#include "port/SimBench.h"
#include "PortDeviceFolder.h"
#include "port/PortScopes.h"

namespace fs = std::filesystem;

namespace {
class PortDevicesTest : public ::testing::Test {
protected:
  TActivePortScope Backend;
  // Gives the ids in the order ListPortDevices returns them, so that tests compare order as well
  // as content.
  std::vector<std::string> ListedIds() {
    std::vector<std::string> Ids;
    for (const TPortDevice& Device : ListPortDevices()) Ids.push_back(Device.Id);
    return Ids;
  }
  // What the list holds besides the serial devices.
  static std::vector<std::string> WithDirectAndBench(std::vector<std::string> Ttys) {
    if (TDirectPortIo::Offered()) Ttys.insert(Ttys.begin(), "direct");
    Ttys.push_back("sim");
    return Ttys;
  }
  TPortDeviceFolder Folder;
};

// Only serial families with a number are listed: tty1, ttyUSBx and null are not. A ttyS port needs
// a sys type other than 0, so ttyS0 (type 4) is listed and ttyS1 (type 0) is not. Numbers sort as
// numbers: ttyUSB2 comes before ttyUSB10, though text order would put 10 first.
TEST_F(PortDevicesTest, ListsSerialTtysWithHardwareInNumberOrderAndTheBenchLast) {
  for (const char* Name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS0", "ttyS1", "tty1", "ttyUSBx", "null"}) Folder.Node(Name);
  Folder.UartType("ttyS0", 4);
  Folder.UartType("ttyS1", 0);  // a port the driver knows of but that is not there
  EXPECT_EQ(ListedIds(), WithDirectAndBench({"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB2", "/dev/ttyUSB10"}));
}

// The second listing sees the new ttyACM3 and no longer the removed ttyUSB0, so a listing keeps
// nothing from the one before.
TEST_F(PortDevicesTest, EachListingLooksAgain) {
  Folder.Node("ttyUSB0");
  EXPECT_EQ(ListedIds(), WithDirectAndBench({"/dev/ttyUSB0"}));
  Folder.Node("ttyACM3");
  fs::remove(Folder.Root / "dev" / "ttyUSB0");
  EXPECT_EQ(ListedIds(), WithDirectAndBench({"/dev/ttyACM3"}));
}

// An adapter is listed under its stable name, which still finds it when it comes back under
// another number; links that lead nowhere or to something else are passed over.
TEST_F(PortDevicesTest, AdapterWithAStableNameIsListedUnderIt) {
  // ttyUSB1 has a by-id link, so it is listed under the link's path. Its caption names both the
  // tty and the link, and ttyUSB0 without a link keeps its own name. The link to ttyUSB7, which
  // has no node, is left out.
  Folder.Node("ttyUSB0");
  Folder.Node("ttyUSB1");
  Folder.StableName("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "ttyUSB1");
  Folder.StableName("usb-gone-if00-port0", "ttyUSB7");
  const auto Devices = ListPortDevices();
  EXPECT_EQ(ListedIds(), WithDirectAndBench({"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"}));
  const auto Listed = std::find_if(Devices.begin(), Devices.end(),
                                   [](const TPortDevice& D) { return D.Id.find("FTDI") != std::string::npos; });
  ASSERT_NE(Listed, Devices.end());
  EXPECT_EQ(Listed->Caption, "/dev/ttyUSB1 (usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0)");

  // After the adapter comes back as ttyUSB2, its listed id is the same by-id path as before.
  fs::remove(Folder.Root / "dev" / "ttyUSB1");  // unplugged, and back as ttyUSB2
  Folder.Node("ttyUSB2");
  fs::remove(Folder.Root / "dev" / "serial" / "by-id" / "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
  Folder.StableName("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "ttyUSB2");
  EXPECT_EQ(ListedIds(), WithDirectAndBench({"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"}));
}

// Parameters may be written in any letter case: a name that the device folder does not have as
// written is the list's name of the same letters.
TEST_F(PortDevicesTest, DeviceNamesOfTheListMatchInAnyLetterCase) {
  Folder.Node("ttyUSB0");
  Folder.Node("ttyACM1");
  Folder.StableName("usb-FTDI_FT232R-if00-port0", "ttyACM1");
  Folder.Node("TTYS9");  // a node of that very name: taken as written
  // Each pair is written name and expected match. /dev/TTYS9 is an existing node and is kept as
  // written. /dev/TTYUSB7 matches nothing in any case and comes back unchanged, as do simulator
  // and the empty name.
  const std::pair<const char*, const char*> Cases[] = {
      {"SIM", "sim"}, {"Sim", "sim"}, {"DIRECT", "direct"}, {"/dev/TTYUSB0", "/dev/ttyUSB0"},
      {"/DEV/SERIAL/BY-ID/USB-FTDI_FT232R-IF00-PORT0", "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"/dev/TTYS9", "/dev/TTYS9"}, {"/dev/TTYUSB7", "/dev/TTYUSB7"},
      {"simulator", "simulator"}, {"", ""}};
  for (const auto& [Written, Listed] : Cases) EXPECT_EQ(MatchPortDeviceName(Written), Listed) << Written;
}

// With both folders missing, the listing still ends with the bench and its caption.
TEST_F(PortDevicesTest, MissingFoldersStillListTheBench) {
  const TPortDeviceFolders Previous = SetPortDeviceFolders({"/nonexistent/dev", "/nonexistent/sys"});
  const auto Devices = ListPortDevices();
  SetPortDeviceFolders(Previous);
  ASSERT_FALSE(Devices.empty());
  EXPECT_EQ(Devices.back().Id, "sim");
  EXPECT_EQ(Devices.back().Caption, "Simulated bench");
}

// Accepted ids are direct, sim, a numbered tty of a known family under /dev, and one plain name
// under serial/by-id. Letter case counts here, so SIM fails, unlike with MatchPortDeviceName. Dot
// parts, a family without a number, other folders, subfolders of by-id and by-path all fail.
TEST(PortDeviceIds, OnlyKnownDeviceNamesAreAccepted) {
  for (const char* Id : {"direct", "sim", "/dev/ttyS0", "/dev/ttyUSB12", "/dev/ttyACM3",
                         "/dev/serial/by-id/usb-1a86_USB2.0-Serial-if00-port0"})
    EXPECT_TRUE(IsPortDeviceId(Id)) << Id;
  for (const char* Id : {"", "SIM", "/dev/sda", "/dev/ttyUSB", "/dev/../etc/passwd", "/dev/ttyUSB0/../x", "ttyUSB0",
                         "/tmp/ttyUSB0", "/dev/serial/by-id/", "/dev/serial/by-id/..", "/dev/serial/by-id/.",
                         "/dev/serial/by-id/../../sda", "/dev/serial/by-id/x/y", "/dev/serial/by-path/pci-0:1"})
    EXPECT_FALSE(IsPortDeviceId(Id)) << Id;
}

TEST(PortDeviceActivation, BenchBecomesTheActiveBackend) {
  std::string Error;
  ASSERT_TRUE(ActivatePortDevice("sim", Error)) << Error;
  EXPECT_EQ(ActivePortIo().DeviceId(), "sim");
  EXPECT_NE(dynamic_cast<TSimBench*>(&ActivePortIo()), nullptr);
  // Without a fixture scope, the backend is reset by hand so that later tests start from the empty
  // bus.
  SetActivePortIo(nullptr);
}

TEST(PortDeviceActivation, FailureKeepsTheActiveBackendAndSaysWhy) {
  std::string Error;
  ASSERT_TRUE(ActivatePortDevice("sim", Error));
  // A well-formed id whose device cannot be opened gives an error naming it. An id outside the
  // accepted forms gives Unknown device. Neither failure replaces sim.
  EXPECT_FALSE(ActivatePortDevice("/dev/ttyUSB999", Error));
  EXPECT_NE(Error.find("/dev/ttyUSB999"), std::string::npos);
  EXPECT_FALSE(ActivatePortDevice("/etc/passwd", Error));
  EXPECT_NE(Error.find("Unknown device"), std::string::npos);
  EXPECT_EQ(ActivePortIo().DeviceId(), "sim");
  SetActivePortIo(nullptr);
}

// The default is direct only where the kernel really hands out the ports; otherwise the bench,
// with the reason kept for the log.
TEST(PortDeviceDefault, DirectOnlyWhereTheKernelGrantsThePorts) {
  std::string Note;
  const std::string Default = DefaultPortDevice(Note);
  // The branch depends on the machine. When direct is refused, the note must hold the same refusal
  // text the probe's result and the program's path give.
  if (TDirectPortIo::Available()) {
    EXPECT_EQ(Default, "direct");
    EXPECT_TRUE(Note.empty());
  } else {
    EXPECT_EQ(Default, "sim");
    EXPECT_NE(Note.find(DirectRefusalText(TDirectPortIo::ProbeResult(), ProgramFilePath())), std::string::npos);
  }
}

TEST(DirectRefusal, NamesTheCauseAndWhatToDo) {
#if defined(__x86_64__) || defined(__i386__)
  // The path holds a space and must appear in single quotes in the setcap advice so that it can be
  // pasted as it is.
  const std::string Denied = DirectRefusalText(EPERM, "/opt/lab tools/lintavo");
  EXPECT_NE(Denied.find("Error Code 1 - Operation not permitted"), std::string::npos) << Denied;
  EXPECT_NE(Denied.find("setcap cap_sys_rawio+ep '/opt/lab tools/lintavo'"), std::string::npos) << Denied;
  const std::string Missing = DirectRefusalText(ENOSYS, "/usr/bin/lintavo");
  EXPECT_NE(Missing.find("not available on this system"), std::string::npos) << Missing;
  EXPECT_NE(Missing.find("Error Code 38 - Function not implemented"), std::string::npos) << Missing;
  EXPECT_NE(Missing.find("serial device or the simulated bench"), std::string::npos) << Missing;
  for (const std::string& Text : {Denied, Missing}) {
    EXPECT_EQ(Text.find("as root"), std::string::npos) << "no advice to do what root already does: " << Text;
    EXPECT_EQ(Text.find('<'), std::string::npos) << Text;
  }
#else
  EXPECT_NE(DirectRefusalText(ENOSYS, "x").find("only on x86"), std::string::npos);
#endif
}

// The setcap advice uses this path, so it must be the absolute path of the program file itself,
// not of a link to it.
TEST(DirectRefusal, ProgramPathIsTheRealFile) {
  const std::string Path = ProgramFilePath();
  EXPECT_TRUE(fs::path(Path).is_absolute()) << Path;
  EXPECT_TRUE(fs::is_regular_file(Path)) << Path;
  EXPECT_FALSE(fs::is_symlink(Path)) << Path;
}
}  // namespace
