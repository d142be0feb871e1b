#include "platform/appkit/windowless_application.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <thread>

int platform::runWindowlessApplication(int argc, char** argv, const std::function<int()>& body)
{
    QCoreApplication application(argc, argv);
    return body();
}

std::function<void(int)> platform::helperSleep(const char* environmentVariable)
{
    const char* value = std::getenv(environmentVariable);
    int milliseconds = value ? std::atoi(value) : 1000;
    if (milliseconds < 0 || milliseconds > 1000)
        milliseconds = 1000;
    return [milliseconds](int seconds) { std::this_thread::sleep_for(std::chrono::milliseconds(seconds * milliseconds)); };
}
