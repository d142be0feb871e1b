// Questions about the computer: interface addresses, its name, the system release and the main
// screen's scale. Stateless; every answer comes from the platform when asked.
#pragma once

#include "drawing/sketchwork/export.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/services/machine_info.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"

#include <vector>

class SKETCHWORK_EXPORT ZBMachine {
public:
    ZBMachine() = delete;

    // A new list of the dotted IPv4 addresses of the Ethernet and Wi-Fi interfaces, in the
    // system's order (the caller releases it); empty when the interfaces cannot be read.
    static CFArrayRef machineIPAddresses();
    // The same over given interface entries.
    static CFArrayRef machineIPAddressesOfInterfaces(const std::vector<platform::InterfaceAddress>& interfaces);
    // The machine's name (the caller releases it).
    static CFStringRef name();
    static bool isIPad() { return false; }
    static bool isIPhone() { return false; }

    // The release's numbers, -1 when unknown.
    static SInt32 majorOSVersion();
    static SInt32 minorOSVersion();
    static bool isMajorOSVersionOSX();
    static bool isMajorOSVersionPriorToOSX();
    static bool isMajorOSVersionAfterOSX();
    static bool isOSVersionEqualToSnowLeopard();
    static bool isOSVersionEqualToLion();
    static bool isOSVersionEqualToMountainLion();
    static bool isOSVersionEqualToMaverick();
    static bool isOSVersionEqualOrPriorToSnowLeopard();
    static bool isOSVersionEqualOrPriorToLion();
    static bool isOSVersionEqualToOrAfterSnowLeopard();
    static bool isOSVersionEqualToOrAfterLion();
    static bool isOSVersionEqualToOrAfterMountainLion();

    // 1 before Lion, else the main screen's backing scale.
    static CGFloat mainScreenScale();
};
