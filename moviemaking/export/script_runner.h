// Running a script that comes with the program: an executable file in the resource folder's
// scripts/, started directly with an argument list (never through a shell), waited for on the
// calling thread up to the task time-out. A missing script, one that cannot start and one that
// fails are all silent. Any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct KQAppleScriptRunner {
    static void runScriptFromPath(const std::string& path, const std::vector<std::string>& arguments = {});
    // The bundle's script of that name; none when it is absent or not executable.
    static std::optional<std::string> scriptPath(const char* name);
    // Runs the bundle's "SyncDevices" script when it is there.
    static void runFromDefaultScriptLocation(const std::vector<std::string>& arguments = {});
};
