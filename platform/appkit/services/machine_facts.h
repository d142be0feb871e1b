// What the system says about this machine: its model, processor, display devices and the version
// of the operating system (its memory: platform/toolbox/memory_figures.h), read from /sys, /proc
// and os-release under a root folder ("/" for this machine, another folder of the same layout in
// tests). A fact that cannot be read is empty. Any thread.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct MachineFacts {
    std::string model;                        // DMI product name, else the device tree's model
    std::string cpuBrand;                     // the first "model name" of /proc/cpuinfo
    std::vector<std::string> displayDevices;  // PCI devices of class 0x03 in address order, then the
                                              // drivers of DRM cards that are not PCI devices
    double cpuMHz = 0;                        // the highest clock of processor 0, else its present one
    int processorCount = 1;                   // the processors /proc/cpuinfo lists, at least 1
};

// A display device is named from the PCI id database when one is installed, else by its vendor
// and device numbers ("1234:1111").
MachineFacts readMachineFacts(const std::string& root = "/");
// The version of the operating system as far as it says it: Debian's point release ("12.11"), else
// VERSION of os-release where it begins with VERSION_ID and a further number ("22.04.4"), else
// VERSION_ID ("12", "22.04").
std::string operatingSystemVersion(const std::string& root = "/");
// The operating system as its makers name it: PRETTY_NAME of os-release, else its NAME and
// VERSION, with Debian's point release in place of the major version ("Debian GNU/Linux 12.11
// (bookworm)"); empty without os-release.
std::string operatingSystemName(const std::string& root = "/");
// The user's full name (the first field of the password database's comment), else the login name;
// empty when unknown.
std::string userFullName();
// The name of this process (its command name, as the system lists it); empty when unknown.
std::string currentProcessName();
// The processors this process may run on, at least 1.
int usableProcessorCount();

}  // namespace platform
