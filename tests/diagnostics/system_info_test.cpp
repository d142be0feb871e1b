// The machine's description: this machine's facts, and the facts of a made-up system folder tree
// (display devices joined in address order, other devices skipped, names from the PCI id database).
#include "diagnostics/system_info.h"

#include "platform/appkit/services/machine_facts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace {

TEST(SystemInfo, ThisMachineHasItsFields)
{
    const KQSystemInfo& machine = KQSystemInfo::shareInstance();
    EXPECT_EQ(&machine, &KQSystemInfo::shareInstance());
    EXPECT_TRUE(std::regex_match(machine.memorySize(), std::regex("[1-9][0-9]{6,}"))) << machine.memorySize();
    EXPECT_FALSE(machine.machineModel().empty());
    EXPECT_FALSE(machine.CPUBrand().empty());
    EXPECT_NE(machine.CPUBrand(), "unknown");
    if (machine.GPUInfo())
        EXPECT_FALSE(machine.GPUInfo()->empty());
}

class MadeUpSystem : public testing::Test {
protected:
    void SetUp() override { fs::remove_all(root_); }
    void TearDown() override { fs::remove_all(root_); }

    void write(const fs::path& file, const std::string& text)
    {
        fs::create_directories((root_ / file).parent_path());
        std::ofstream(root_ / file) << text;
    }
    void pciDevice(const std::string& address, const std::string& kind, const std::string& vendor, const std::string& device)
    {
        const fs::path folder = fs::path("sys/bus/pci/devices") / address;
        write(folder / "class", kind + "\n");
        write(folder / "vendor", vendor + "\n");
        write(folder / "device", device + "\n");
    }

    const fs::path root_ = fs::temp_directory_path() / ("qm_system_info_" + std::to_string(getpid()));
};

TEST_F(MadeUpSystem, DisplayDevicesAreJoinedInAddressOrder)
{
    write("sys/firmware/devicetree/base/model", std::string("Board Model 4\0", 14));
    write("proc/cpuinfo", "processor\t: 0\nmodel name\t: Made-up CPU @ 2.00GHz\ncpu MHz\t\t: 1995.5\n\nprocessor\t: 1\nmodel name\t: Other\n");
    write("etc/os-release", "NAME=\"Made Up\"\nVERSION=\"22.04 (x)\"\nVERSION_ID=\"22.04\"\n");
    write("usr/share/misc/pci.ids", "# comment\n1234  Made Up Graphics\n\t1111  Frame Buffer 2000\n\t\t5678 9999  Subsystem\n10de  Other Vendor\n\t1111  Not this one\n");
    pciDevice("0000:00:02.0", "0x030000", "0x1234", "0x1111");
    pciDevice("0000:00:01.0", "0x020000", "0x8086", "0x100e");   // a network card
    pciDevice("0000:01:00.0", "0x038000", "0x1af4", "0x1050");   // not in the database

    const platform::MachineFacts facts = platform::readMachineFacts(root_.string());
    EXPECT_EQ(facts.model, "Board Model 4");
    EXPECT_EQ(facts.cpuBrand, "Made-up CPU @ 2.00GHz");
    EXPECT_EQ(facts.processorCount, 2);
    EXPECT_DOUBLE_EQ(facts.cpuMHz, 1995.5);
    write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "3400000\n");
    EXPECT_DOUBLE_EQ(platform::readMachineFacts(root_.string()).cpuMHz, 3400);
    EXPECT_EQ(platform::operatingSystemVersion(root_.string()), "22.04");

    const KQSystemInfo info(facts, 2048);
    EXPECT_EQ(info.machineModel(), "Board Model 4");
    EXPECT_EQ(info.memorySize(), "2147483648");
    EXPECT_EQ(info.GPUInfo(), "Frame Buffer 2000_+_1af4:1050");
}

TEST_F(MadeUpSystem, WhatTheSystemDoesNotSayIsUnknown)
{
    write("sys/class/dmi/id/product_name", "Desk 9000\n");
    pciDevice("0000:00:01.0", "0x020000", "0x8086", "0x100e");
    const platform::MachineFacts facts = platform::readMachineFacts(root_.string());
    const KQSystemInfo info(facts, -1);
    EXPECT_EQ(info.machineModel(), "Desk 9000");
    EXPECT_EQ(info.memorySize(), "unknown");
    EXPECT_EQ(info.CPUBrand(), "unknown");
    EXPECT_EQ(facts.processorCount, 1);
    EXPECT_EQ(facts.cpuMHz, 0);
    EXPECT_FALSE(info.GPUInfo());
    EXPECT_EQ(platform::operatingSystemVersion(root_.string()), "");
    EXPECT_EQ(platform::operatingSystemName(root_.string()), "");
}

// Graphics that are not PCI devices (a system on a chip, a virtual machine's) are named by their
// DRM card's driver, after the PCI display devices; a card on a PCI device is not named twice.
TEST_F(MadeUpSystem, CardsOffThePciBusAreNamedByTheirDriver)
{
    pciDevice("0000:00:02.0", "0x030000", "0x1234", "0x1111");
    write("sys/class/drm/card0/device/uevent", "DRIVER=bochs-drm\nPCI_CLASS=30000\nPCI_SLOT_NAME=0000:00:02.0\n");
    write("sys/class/drm/card10/device/uevent", "DRIVER=virtio_gpu\n");
    write("sys/class/drm/card2/device/uevent", "OF_NAME=gpu\nDRIVER=vc4-drm\n");
    write("sys/class/drm/card2-HDMI-A-1/status", "connected\n");
    write("sys/class/drm/renderD128/device/uevent", "DRIVER=v3d\n");
    const KQSystemInfo info(platform::readMachineFacts(root_.string()), 1024);
    EXPECT_EQ(info.GPUInfo(), "1234:1111_+_vc4-drm_+_virtio_gpu");
}

TEST_F(MadeUpSystem, TheSystemIsNamedAsItNamesItself)
{
    const struct {
        const char* osRelease;
        const char* debianVersion;
        const char* name;
    } cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nID=debian\n", "12.11\n",
         "Debian GNU/Linux 12.11 (bookworm)"},
        {"PRETTY_NAME=\"Debian GNU/Linux trixie/sid\"\nNAME=\"Debian GNU/Linux\"\nID=debian\n", "trixie/sid\n",
         "Debian GNU/Linux trixie/sid"},
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION_ID=\"12\"\nID=debian\n", "11.9\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME=\"Ubuntu 22.04.4 LTS\"\nVERSION_ID=\"22.04\"\nID=ubuntu\n", "bookworm/sid\n", "Ubuntu 22.04.4 LTS"},
        {"NAME=\"Made Up\"\nVERSION=\"3 (x)\"\nVERSION_ID=3\n", nullptr, "Made Up 3 (x)"},
    };
    for (const auto& c : cases) {
        fs::remove_all(root_);
        write("etc/os-release", c.osRelease);
        if (c.debianVersion)
            write("etc/debian_version", c.debianVersion);
        EXPECT_EQ(platform::operatingSystemName(root_.string()), c.name) << c.osRelease;
    }
}

// The version as far as the system says it: Debian's point release of its major version, a
// VERSION that adds the maintenance number, else VERSION_ID.
TEST_F(MadeUpSystem, TheSystemVersionHasItsPointRelease)
{
    const struct {
        const char* osRelease;
        const char* debianVersion;
        const char* version;
    } cases[] = {
        {"VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\nID=debian\n", "12.11\n", "12.11"},
        {"VERSION_ID=\"12\"\nID=debian\n", "11.9\n", "12"},
        {"VERSION_ID=\"12\"\nID=debian\n", "bookworm/sid\n", "12"},
        {"NAME=\"Debian GNU/Linux\"\nID=debian\n", "trixie/sid\n", ""},
        {"VERSION_ID=\"22.04\"\nVERSION=\"22.04.4 LTS (Jammy Jellyfish)\"\nID=ubuntu\n", "bookworm/sid\n", "22.04.4"},
        {"VERSION_ID=\"22.04\"\nVERSION=\"22.04 LTS\"\nID=ubuntu\n", nullptr, "22.04"},
        {"VERSION_ID=3\nVERSION=\"30 (x)\"\n", nullptr, "3"},
        {"VERSION_ID=3\nVERSION=\"3.1.4 (x)\"\n", "3.9\n", "3.1.4"},
    };
    for (const auto& c : cases) {
        fs::remove_all(root_);
        write("etc/os-release", c.osRelease);
        if (c.debianVersion)
            write("etc/debian_version", c.debianVersion);
        EXPECT_EQ(platform::operatingSystemVersion(root_.string()), c.version) << c.osRelease;
    }
}

}  // namespace
