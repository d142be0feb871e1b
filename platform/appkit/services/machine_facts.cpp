#include "platform/appkit/services/machine_facts.h"

#include "platform/appkit/services/host_names.h"

#include <pwd.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

std::string trimmed(std::string text)
{
    const auto blank = [](unsigned char c) { return std::isspace(c) || c == '\0'; };
    while (!text.empty() && blank(static_cast<unsigned char>(text.back())))
        text.pop_back();
    const auto first = std::find_if_not(text.begin(), text.end(), [&](char c) { return blank(static_cast<unsigned char>(c)); });
    return {first, text.end()};
}

std::string firstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return trimmed(line);
}

// The value after the first line of the text that starts with the field name and a separator.
std::string fieldValue(std::istream&& in, const std::string& name, char separator)
{
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(name))
            continue;
        const std::size_t at = line.find(separator, name.size());
        if (at != std::string::npos && trimmed(line.substr(name.size(), at - name.size())).empty())
            return trimmed(line.substr(at + 1));
    }
    return {};
}

std::string fieldValue(const fs::path& file, const std::string& name, char separator)
{
    return fieldValue(std::ifstream(file), name, separator);
}

// The whole file, read once: the kernel makes /proc/cpuinfo anew at each read, asking every
// processor for its clock.
std::string wholeFile(const fs::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string unquoted(std::string text)
{
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

std::string hexId(const fs::path& file)
{
    std::string id = firstLine(file);
    if (id.starts_with("0x"))
        id.erase(0, 2);
    return id;
}

// The device's name in the PCI id database: a vendor line "vvvv  Name" is followed by its
// devices, each "\tdddd  Name".
std::string pciDeviceName(const std::string& root, const std::string& vendor, const std::string& device)
{
    for (const char* database : {"usr/share/misc/pci.ids", "usr/share/hwdata/pci.ids"}) {
        std::ifstream in(fs::path(root) / database);
        bool inVendor = false;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line[0] != '\t' && line[0] != '#')
                inVendor = line.starts_with(vendor + "  ");
            else if (inVendor && line.size() > 1 && line[1] != '\t' && line.substr(1).starts_with(device + "  "))
                return trimmed(line.substr(1 + device.size()));
        }
    }
    return {};
}

std::vector<std::string> displayDevices(const std::string& root)
{
    std::error_code error;
    std::vector<fs::path> devices;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(root) / "sys/bus/pci/devices", error))
        if (firstLine(entry.path() / "class").starts_with("0x03"))
            devices.push_back(entry.path());
    std::sort(devices.begin(), devices.end());
    std::vector<std::string> names;
    for (const fs::path& device : devices) {
        const std::string vendorId = hexId(device / "vendor");
        const std::string deviceId = hexId(device / "device");
        const std::string name = pciDeviceName(root, vendorId, deviceId);
        names.push_back(name.empty() ? vendorId + ":" + deviceId : name);
    }
    return names;
}

// The drivers of the DRM cards that are not PCI devices (those of a system on a chip, a virtual
// machine's), in card order.
std::vector<std::string> otherGraphicsDrivers(const std::string& root)
{
    std::error_code error;
    std::vector<fs::path> cards;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(root) / "sys/class/drm", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") && name.size() > 4 && name.find_first_not_of("0123456789", 4) == std::string::npos)
            cards.push_back(entry.path());
    }
    // By number: a shorter number first, numbers of one length as they spell.
    std::sort(cards.begin(), cards.end(), [](const fs::path& a, const fs::path& b) {
        const std::string left = a.filename().string(), right = b.filename().string();
        return left.size() != right.size() ? left.size() < right.size() : left < right;
    });
    std::vector<std::string> drivers;
    for (const fs::path& card : cards) {
        const fs::path uevent = card / "device/uevent";
        if (!fieldValue(uevent, "PCI_SLOT_NAME", '=').empty())
            continue;
        if (std::string driver = fieldValue(uevent, "DRIVER", '='); !driver.empty())
            drivers.push_back(std::move(driver));
    }
    return drivers;
}

double cpuMHz(const std::string& root, const std::string& cpuinfo)
{
    const std::string maximumKHz = firstLine(fs::path(root) / "sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    if (!maximumKHz.empty())
        return std::strtod(maximumKHz.c_str(), nullptr) / 1000;
    return std::strtod(fieldValue(std::istringstream(cpuinfo), "cpu MHz", ':').c_str(), nullptr);
}

int processorCount(const std::string& cpuinfo)
{
    std::istringstream in(cpuinfo);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("processor") && line.find(':') != std::string::npos)
            ++count;
    return std::max(count, 1);
}

std::string osReleaseField(const std::string& root, const std::string& name)
{
    for (const char* file : {"etc/os-release", "usr/lib/os-release"})
        if (fs::exists(fs::path(root) / file))
            return unquoted(fieldValue(fs::path(root) / file, name, '='));
    return {};
}

// Debian's point release of that major version ("12.11"); empty on another system or release.
std::string debianPointRelease(const std::string& root, const std::string& version)
{
    const std::string pointRelease = firstLine(fs::path(root) / "etc/debian_version");
    if (osReleaseField(root, "ID") != "debian" || version.empty() || !pointRelease.starts_with(version + "."))
        return {};
    return pointRelease;
}

}  // namespace

MachineFacts readMachineFacts(const std::string& root)
{
    MachineFacts facts;
    facts.model = firstLine(fs::path(root) / "sys/class/dmi/id/product_name");
    if (facts.model.empty())
        facts.model = firstLine(fs::path(root) / "sys/firmware/devicetree/base/model");
    const std::string cpuinfo = wholeFile(fs::path(root) / "proc/cpuinfo");
    facts.cpuBrand = fieldValue(std::istringstream(cpuinfo), "model name", ':');
    facts.cpuMHz = cpuMHz(root, cpuinfo);
    facts.processorCount = processorCount(cpuinfo);
    facts.displayDevices = displayDevices(root);
    for (std::string& driver : otherGraphicsDrivers(root))
        facts.displayDevices.push_back(std::move(driver));
    return facts;
}

std::string operatingSystemVersion(const std::string& root)
{
    const std::string version = osReleaseField(root, "VERSION_ID");
    if (std::string pointRelease = debianPointRelease(root, version); !pointRelease.empty())
        return pointRelease;
    // A VERSION that spells the same release with its maintenance number ("22.04.4 LTS").
    const std::string described = osReleaseField(root, "VERSION");
    if (version.empty() || !described.starts_with(version + "."))
        return version;
    return described.substr(0, described.find_first_not_of("0123456789.", version.size()));
}

std::string operatingSystemName(const std::string& root)
{
    std::string name = osReleaseField(root, "PRETTY_NAME");
    if (name.empty())
        name = trimmed(osReleaseField(root, "NAME") + " " + osReleaseField(root, "VERSION"));
    const std::string version = osReleaseField(root, "VERSION_ID");
    const std::string pointRelease = debianPointRelease(root, version);
    if (pointRelease.empty())
        return name;
    const std::size_t at = name.find(" " + version + " ");
    return at == std::string::npos ? name : name.replace(at + 1, version.size(), pointRelease);
}

std::string userFullName()
{
    const passwd* entry = getpwuid(getuid());
    if (!entry)
        return loginName();
    std::string gecos = entry->pw_gecos ? entry->pw_gecos : "";
    gecos = gecos.substr(0, gecos.find(','));
    return gecos.empty() ? loginName() : gecos;
}

}  // namespace platform

std::string platform::currentProcessName()
{
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

int platform::usableProcessorCount()
{
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof(usable), &usable) != 0)
        return std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    return std::max(1, CPU_COUNT(&usable));
}
