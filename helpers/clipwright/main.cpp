// The export program: no window; notices go out as distributed notifications.
#include "helpers/clipwright/clipwright.h"

#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/appkit/windowless_application.h"

#include <chrono>
#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    ClipwrightServices services{
        [](CFStringRef name, CFDictionaryRef userInfo, bool immediate) {
            NSDistributedNotificationCenter::defaultCenter()->postNotificationName(name, userInfo, immediate);
        },
        platform::helperSleep("CLIPWRIGHT_SECOND_MS"),   // tests shorten the waits
        [] { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); },
        [](const std::string& line) { std::cerr << line << std::endl; },
    };
    return platform::runWindowlessApplication(argc, argv, [&] { return Clipwright_main(arguments, services); });
}
