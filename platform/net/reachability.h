// Whether a named host can be reached: its name resolves and the kernel has a route to one of its
// addresses. No packet is sent. Blocks while the name resolves:
// call it off the main thread. Any thread.
#pragma once

#include <string>

namespace platform {

bool hostReachable(const std::string& host);

}  // namespace platform
