// Modules beside the platform library: code that start-up does not need, with the libraries it
// depends on, lives in a module of its own that is opened when first needed and stays open for
// the run.
#pragma once

namespace platform {

// The entry of that name in the module file of that name (as "libqmsound.so") in the platform
// library's folder; null when the module or the entry is missing. Any thread.
void* moduleEntry(const char* module, const char* entry);

}  // namespace platform
