// KQTask: runs a helper program as a child process without waiting for it, at a lowered
// scheduling priority, and announces its end by the local notification
// KQTaskDidTerminateNotification (object: the task, no user information), exactly once per run.
// The program gets its arguments as a list, never through a shell. Only our own child is ever
// signalled. Main thread.
#pragma once

#include "platform/appkit/services/process.h"
#include "platform/cf/base.h"
#include "platform/cf/string.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class ChildProcess;
}

extern CFStringRef const KQTaskDidTerminateNotification;

class KQTask : public std::enable_shared_from_this<KQTask> {
public:
    // terminationStatus values besides a helper's own non-zero exit code.
    static constexpr SInt32 kStatusKilled = -1;          // we killed it
    static constexpr SInt32 kStatusAskedWhileRunning = -3;
    static constexpr SInt32 kStatusCrashOffset = 128;    // ended by a signal not ours: 128 + signal

    // A task started with the program and its arguments at the priority increment (above 0:
    // lowered by that much); null, with a developer log line, when the program cannot be started.
    static std::shared_ptr<KQTask> launchedTaskWithLaunchPath_arguments_priority(const std::string& path,
                                                                                const std::vector<std::string>& arguments,
                                                                                SInt32 priority);
    static std::shared_ptr<KQTask> launchedTaskWithLaunchPath_arguments(const std::string& path,
                                                                       const std::vector<std::string>& arguments);
    static std::shared_ptr<KQTask> task();

    ~KQTask();

    // Starts the program; refused (developer log) when launched already or without a path. With
    // `unique`, a task of ours still running the same program is killed first. False when the
    // program could not be started.
    bool launch();
    // Kill with signal 9 (interrupt) or 15 (terminate); refused unless launched. Without a child
    // (a task that was never started) the signal is kept in doKillSignal.
    void interrupt();
    void terminate();
    // Signals the child, clears launched and reports the end with status -1.
    void killProcess(int signal);
    // Sets terminationStatus when still 0 and posts the end notification.
    void exportCompleted(SInt32 status);

    bool isRunning() const { return launched_; }
    // 0: ended by itself with exit code 0; -1: killed by us; another exit code as it was;
    // 128 + signal for a child that died of a signal we did not send. -3 while launched.
    SInt32 terminationStatus() const;

    const std::string& launchPath() const { return path_; }
    void setLaunchPath(const std::string& path) { path_ = path; }
    const std::vector<std::string>& arguments() const { return arguments_; }
    void setArguments(const std::vector<std::string>& arguments) { arguments_ = arguments; }
    SInt32 priority() const { return nice_; }
    void setPriority(SInt32 priority) { nice_ = priority; }
    bool unique() const { return unique_; }
    void setUnique(bool unique) { unique_ = unique; }
    bool launched() const { return launched_; }
    void setLaunched(bool launched) { launched_ = launched; }   // for launchers that stand in for a real child
    platform::ProcessID processIdentifier() const;
    SInt32 doKillSignal() const { return doKillSignal_; }

private:
    KQTask() = default;
    void childEnded(bool exited, int code);

    std::vector<std::string> arguments_;
    std::string path_;
    bool launched_ = false;
    bool unique_ = true;
    SInt32 terminationStatus_ = 0;
    SInt32 nice_ = 0;
    SInt32 doKillSignal_ = 0;
    std::unique_ptr<platform::ChildProcess> child_;
};
