// Running other programs: a program and its argument list, started directly (never through a
// shell, so no argument is ever read as shell syntax), with an empty standard input and the
// inherited environment. Standard output and standard error are captured, each up to a bound; a
// program that writes more, or runs longer than its time-out, is killed. runTask blocks until the
// program has ended or been killed (any thread); runTaskAsynchronously returns at once and reports
// the end on the main run loop (main thread).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct TaskRequest {
    std::string program;                      // a path, or a name looked up in PATH
    std::vector<std::string> arguments;       // UTF-8, each handed over as one argument
    double timeoutSeconds = 60;               // wall time after which the program is killed
    std::size_t outputLimit = 8 * 1024 * 1024;   // bytes kept of each output stream
    std::string workingDirectory;             // empty: the caller's
};

struct TaskResult {
    bool launched = false;          // false: the program could not be started (missing, not executable)
    bool timedOut = false;          // killed at the time-out
    bool outputTruncated = false;   // wrote more than the limit (killed if it was still running)
    int exitStatus = -1;            // the exit code when the program ended by itself; -1 otherwise
    std::string output;             // standard output, at most outputLimit bytes
    std::string errorOutput;        // standard error, at most outputLimit bytes
};

TaskResult runTask(const TaskRequest& request);

// Starts the program as runTask does; onEnd is called once, from the main run loop and never
// before this returns, with the result of the program's end, of its kill, or of a failed start.
void runTaskAsynchronously(const TaskRequest& request, std::function<void(const TaskResult&)> onEnd);

// Starts the program with the arguments as runTask does and returns at once, neither waiting for it
// nor reading its output; the program is reaped when it ends. False when it could not be started.
bool startDetachedTask(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace platform
