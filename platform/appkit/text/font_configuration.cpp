#include "platform/appkit/text/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <future>
#include <system_error>

namespace platform {

void readFontConfigurationDuring(const std::function<void()>& work)
{
    std::future<void> reading;
    try {
        reading = std::async(std::launch::async, [] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare.
    }
    work();
    if (reading.valid())
        reading.get();
}

}  // namespace platform
