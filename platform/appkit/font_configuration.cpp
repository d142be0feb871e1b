#include "platform/appkit/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <system_error>
#include <utility>

namespace platform {

namespace {

bool gStarted = false;
std::future<void> gReading;

}  // namespace

void startReadingFontConfiguration()
{
    if (std::exchange(gStarted, true))
        return;
    try {
        gReading = std::async(std::launch::async, [] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: the toolkit reads the configuration at its first font.
    }
}

void awaitFontConfiguration()
{
    if (gReading.valid())
        gReading.get();
}

}  // namespace platform
