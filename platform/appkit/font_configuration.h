// The system's font configuration (its files and font caches), which the toolkit reads whole at its
// first use of a font. On the main thread.
#pragma once

namespace platform {

// Starts reading the font configuration on a worker, so that it is read while the toolkit connects
// to the display. Once per process.
void startReadingFontConfiguration();

// Waits until the reading started has ended (at once when none runs), so that the toolkit's first
// font finds the configuration read instead of reading it a second time beside the worker.
void awaitFontConfiguration();

}  // namespace platform
