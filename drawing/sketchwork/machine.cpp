#include "drawing/sketchwork/machine.h"

#include "platform/appkit/services/host_names.h"
#include "platform/appkit/services/screen_service.h"

namespace {

constexpr int kOSX = 10;
constexpr int kSnowLeopard = 6;
constexpr int kLion = 7;
constexpr int kMountainLion = 8;
constexpr int kMaverick = 9;

bool isTenPointMinor(int minor)
{
    const platform::SystemVersion version = platform::systemVersion();
    return version.major == kOSX && version.minor == minor;
}

bool isAtOrBefore(int minor)
{
    const platform::SystemVersion version = platform::systemVersion();
    if (version.major != -1 && version.major < kOSX)
        return true;
    return version.major == kOSX && version.minor != -1 && version.minor <= minor;
}

bool isAtOrAfter(int minor)
{
    const platform::SystemVersion version = platform::systemVersion();
    if (version.major > kOSX)
        return true;
    return version.major == kOSX && version.minor >= minor;
}

}  // namespace

CFArrayRef ZBMachine::machineIPAddresses()
{
    return machineIPAddressesOfInterfaces(platform::interfaceAddresses().value_or(std::vector<platform::InterfaceAddress>{}));
}

CFArrayRef ZBMachine::machineIPAddressesOfInterfaces(const std::vector<platform::InterfaceAddress>& interfaces)
{
    CFMutableArrayRef addresses = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const platform::InterfaceAddress& interface : interfaces) {
        if (!interface.isIPv4 || interface.kind == platform::InterfaceKind::Other)
            continue;
        CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(interface.address));
        CFArrayAppendValue(addresses, text.get());
    }
    return addresses;
}

CFStringRef ZBMachine::name() { return CFStringCreateWithUTF8(platform::hostName()); }

SInt32 ZBMachine::majorOSVersion() { return platform::systemVersion().major; }
SInt32 ZBMachine::minorOSVersion() { return platform::systemVersion().minor; }

bool ZBMachine::isMajorOSVersionOSX() { return majorOSVersion() == kOSX; }
bool ZBMachine::isMajorOSVersionPriorToOSX() { return majorOSVersion() != -1 && majorOSVersion() < kOSX; }
bool ZBMachine::isMajorOSVersionAfterOSX() { return majorOSVersion() > kOSX; }

bool ZBMachine::isOSVersionEqualToSnowLeopard() { return isTenPointMinor(kSnowLeopard); }
bool ZBMachine::isOSVersionEqualToLion() { return isTenPointMinor(kLion); }
bool ZBMachine::isOSVersionEqualToMountainLion() { return isTenPointMinor(kMountainLion); }
bool ZBMachine::isOSVersionEqualToMaverick() { return isTenPointMinor(kMaverick); }

bool ZBMachine::isOSVersionEqualOrPriorToSnowLeopard() { return isAtOrBefore(kSnowLeopard); }
bool ZBMachine::isOSVersionEqualOrPriorToLion() { return isAtOrBefore(kLion); }
bool ZBMachine::isOSVersionEqualToOrAfterSnowLeopard() { return isAtOrAfter(kSnowLeopard); }
bool ZBMachine::isOSVersionEqualToOrAfterLion() { return isAtOrAfter(kLion); }
bool ZBMachine::isOSVersionEqualToOrAfterMountainLion() { return isAtOrAfter(kMountainLion); }

CGFloat ZBMachine::mainScreenScale()
{
    return isOSVersionEqualToOrAfterLion() ? platform::mainScreenBackingScale() : 1.0;
}
