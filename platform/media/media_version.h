// The version of the media layer's movie library, as major.minor.micro ("59.27.100"). Any thread.
#pragma once

#include <string>

namespace platform {

std::string mediaLayerVersion();

}  // namespace platform
