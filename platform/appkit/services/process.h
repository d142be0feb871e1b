// This process: its id, the system's release, its messages to the system log with the level below
// which they are dropped, and a filter on its standard error. Any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>
#include <sys/types.h>

namespace platform {

using ProcessID = pid_t;

ProcessID processID();

// The number of running processes of this user whose program name (as the kernel keeps it, at
// most 15 characters) is one of the names; this process counts when its name is among them.
std::size_t countUserProcessesNamed(const std::vector<std::string>& names);

// The running processes of this user in the order of their ids: the program name (as the kernel
// keeps it) and whether it shows on the desktop (its environment names a display).
struct RunningProcess {
    ProcessID id = 0;
    std::string name;
    bool visible = false;
};
std::vector<RunningProcess> userProcesses();

// The release of the system's kernel ("6.1.0-18-amd64"); empty when unknown.
std::string systemRelease();

// Writes the text to the system log as a notice, and hands it to the observer when one is set.
void logSystemNotice(const char* text);
// For tests: the observer that also receives every notice (null: none).
using SystemNoticeObserver = void (*)(const char* text);
void setSystemNoticeObserver(SystemNoticeObserver observer);

// The least severe of the process's own system-log messages that still reach the log.
enum class SystemLogLevel { warning, critical, emergency };
void setSystemLogLevel(SystemLogLevel level);

// Replaces standard error with a pipe that a background thread reads: each chunk read goes on
// unchanged to standard output unless drop answers true for it. False, standard error as it was,
// when the pipe cannot be set up.
using StandardErrorDrop = bool (*)(const char* bytes, std::size_t length);
bool filterStandardError(StandardErrorDrop drop);

}  // namespace platform
