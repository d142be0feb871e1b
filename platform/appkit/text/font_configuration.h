// The system's font configuration (its files and font caches), which the toolkit reads whole at its
// first use of a font.
#pragma once

#include <functional>

namespace platform {

// Runs work (the making of the toolkit's application) while a worker reads the font configuration,
// and returns once both have ended, so that the toolkit's first font finds the configuration read
// instead of reading it on the main thread, or a second time beside the worker. Without a thread to
// spare, only work runs and the toolkit reads the configuration at its first font.
void readFontConfigurationDuring(const std::function<void()>& work);

}  // namespace platform
