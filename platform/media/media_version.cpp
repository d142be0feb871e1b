#include "platform/media/media_version.h"

extern "C" {
#include <libavformat/version.h>
}

namespace platform {

std::string mediaLayerVersion()
{
    return std::to_string(LIBAVFORMAT_VERSION_MAJOR) + "." + std::to_string(LIBAVFORMAT_VERSION_MINOR) + "." +
           std::to_string(LIBAVFORMAT_VERSION_MICRO);
}

}  // namespace platform
