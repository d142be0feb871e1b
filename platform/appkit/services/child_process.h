// Programs that run beside us without being waited for. A child is started directly from a
// program path and an argument list (posix_spawn, never a shell, so no argument is read as shell
// syntax), with standard input from /dev/null, the inherited environment and output, optionally at
// a lowered scheduling priority, and with the private channel over which its distributed notices
// reach us (notice_channel.h). Its end is watched through a pidfd on the main run loop and it is
// reaped by us, so the exit status is its own. Signals go through the pidfd: they reach this child
// only, never a process that later takes over its id. Main thread; the application must exist.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

struct ChildExit {
    bool exited = false;   // ended by itself through exit; false: ended by a signal
    int code = 0;          // exit code when exited, else the signal number
    bool succeeded() const { return exited && code == 0; }
};

class ChildProcess {
public:
    using EndHandler = std::function<void(const ChildExit& exit)>;

    // Starts the program with the arguments that follow it; niceIncrement above 0 lowers the
    // child's priority by that much (at most to the lowest priority). The end handler is called
    // once, from the run loop, after every notice the child sent has been delivered; never after
    // the object is destroyed. Null, with a reason in *error, when the program cannot be started.
    // Entries "NAME=value" of extraEnvironment are added to the child's environment (replacing ours).
    static std::unique_ptr<ChildProcess> start(const std::string& program, const std::vector<std::string>& arguments,
                                               int niceIncrement, EndHandler onEnd, std::string* error = nullptr,
                                               const std::vector<std::string>& extraEnvironment = {});

    // A child still running is killed (SIGKILL) and reaped; its end handler is not called.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const;
    bool isRunning() const;   // true until the end has been seen
    // Sends the signal to this child; false once it has ended.
    bool sendSignal(int signal);

    struct State;

private:
    explicit ChildProcess(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

}  // namespace platform
