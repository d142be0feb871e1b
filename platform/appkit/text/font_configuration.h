// The system's font configuration (its files and font caches), which the toolkit reads whole at its
// first use of a font.
#pragma once

#include <functional>

namespace platform {

// Starts reading the font configuration on a worker, once. A program calls it as early as it can
// (from the start of its own set-up), so that the reading overlaps the rest of its loading and
// set-up. Main thread only.
void startReadingFontConfiguration();

// Runs work (the making of the toolkit's application) while a worker reads the font configuration
// (started here unless startReadingFontConfiguration started it), and returns once both have ended,
// so that the toolkit's first font finds the configuration read instead of reading it on the main
// thread, or a second time beside the worker. Without a thread to spare, only work runs and the
// toolkit reads the configuration at its first font.
void readFontConfigurationDuring(const std::function<void()>& work);

}  // namespace platform
