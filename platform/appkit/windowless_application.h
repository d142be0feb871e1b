// Programs without windows (helper programs): the toolkit's core application, which notices and
// timers need, lives for the run of the program's body.
#pragma once

#include <functional>

namespace platform {

// Runs body inside a core application made from the command line; answers body's result.
int runWindowlessApplication(int argc, char** argv, const std::function<int()>& body);

// Waits whole seconds between a helper's attempts. Tests shorten each second to the milliseconds
// (0 to 1000) that the environment variable names.
std::function<void(int seconds)> helperSleep(const char* environmentVariable);

}  // namespace platform
