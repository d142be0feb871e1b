#include "platform/appkit/text/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <system_error>

namespace platform {

namespace {

std::future<void> gReading;
bool gStarted = false;

}  // namespace

void startReadingFontConfiguration()
{
    if (gStarted)
        return;
    gStarted = true;
    try {
        gReading = std::async(std::launch::async, [] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare.
    }
}

void readFontConfigurationDuring(const std::function<void()>& work)
{
    startReadingFontConfiguration();
    work();
    if (gReading.valid())
        gReading.get();
}

}  // namespace platform
