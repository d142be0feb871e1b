// The flatten program: no window; notices go out as distributed notifications.
#include "helpers/flatline/flatline.h"

#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/appkit/windowless_application.h"

#include <algorithm>
#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    FlatlineServices services{
        [](CFStringRef name, CFDictionaryRef userInfo) {
            NSDistributedNotificationCenter::defaultCenter()->postNotificationName(name, userInfo, true);
        },
        platform::helperSleep("FLATLINE_SECOND_MS"),   // tests shorten the waits
        [](const std::string& line) { std::cerr << line << std::endl; },
        Flatline_flattenMovie,
        Flatline_copyFile,
    };
    return platform::runWindowlessApplication(argc, argv, [&] { return Flatline_main(arguments, services); });
}
