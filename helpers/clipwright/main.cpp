// The export program: no window; notices go out as distributed notifications.
#include "helpers/clipwright/clipwright.h"

#include "platform/appkit/distributed_notification_center.h"
#include "platform/appkit/windowless_application.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace {

// Milliseconds that one second of waiting between attempts lasts: tests shorten it through
// CLIPWRIGHT_SECOND_MS.
int millisecondsPerSecond()
{
    const char* value = std::getenv("CLIPWRIGHT_SECOND_MS");
    int milliseconds = value ? std::atoi(value) : 1000;
    return milliseconds >= 0 && milliseconds <= 1000 ? milliseconds : 1000;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    int unit = millisecondsPerSecond();
    ClipwrightServices services{
        [](CFStringRef name, CFDictionaryRef userInfo, bool immediate) {
            NSDistributedNotificationCenter::defaultCenter()->postNotificationName(name, userInfo, immediate);
        },
        [unit](int seconds) { std::this_thread::sleep_for(std::chrono::milliseconds(seconds * unit)); },
        [] { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); },
        [](const std::string& line) { std::cerr << line << std::endl; },
    };
    return platform::runWindowlessApplication(argc, argv, [&] { return Clipwright_main(arguments, services); });
}
