#include "platform/appkit/services/process.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <syslog.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kBufferSize = 2048;

void writeAll(int fd, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written <= 0)
            return;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

void filterLoop(int readEnd, StandardErrorDrop drop)
{
    std::string buffer(kBufferSize, '\0');
    for (;;) {
        const ssize_t got = ::read(readEnd, buffer.data(), buffer.size());
        if (got <= 0)
            break;
        if (!drop(buffer.data(), static_cast<std::size_t>(got)))
            writeAll(STDOUT_FILENO, buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(readEnd);
}

// The program name of the process whose /proc folder is given, when this user runs it.
std::optional<std::string> userProcessName(const std::filesystem::path& folder)
{
    struct stat status;
    if (stat(folder.c_str(), &status) != 0 || status.st_uid != getuid())
        return std::nullopt;
    std::ifstream comm(folder / "comm");
    std::string name;
    if (!std::getline(comm, name))
        return std::nullopt;
    return name;
}

// Whether the environment of the process whose /proc folder is given names a display; only the
// names of its variables are looked at.
bool showsOnDesktop(const std::filesystem::path& folder)
{
    std::ifstream environment(folder / "environ", std::ios::binary);
    std::string variable;
    while (std::getline(environment, variable, '\0'))
        if (variable.starts_with("DISPLAY=") || variable.starts_with("WAYLAND_DISPLAY="))
            return true;
    return false;
}

// Calls visit(folder, id, name) for each process this user runs.
template <typename Visit>
void forEachUserProcess(Visit visit)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.empty() || pid.size() > 9 || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (std::optional<std::string> name = userProcessName(entry.path()))
            visit(entry.path(), static_cast<ProcessID>(std::stol(pid)), std::move(*name));
    }
}

}  // namespace

std::size_t countUserProcessesNamed(const std::vector<std::string>& names)
{
    std::size_t count = 0;
    forEachUserProcess([&](const std::filesystem::path&, ProcessID, std::string name) {
        count += std::find(names.begin(), names.end(), name) != names.end();
    });
    return count;
}

std::vector<RunningProcess> userProcesses()
{
    std::vector<RunningProcess> processes;
    forEachUserProcess([&processes](const std::filesystem::path& folder, ProcessID id, std::string name) {
        processes.push_back({id, std::move(name), showsOnDesktop(folder)});
    });
    std::sort(processes.begin(), processes.end(), [](const RunningProcess& a, const RunningProcess& b) { return a.id < b.id; });
    return processes;
}

ProcessID processID()
{
    return ::getpid();
}

std::string systemRelease()
{
    utsname name{};
    return ::uname(&name) == 0 ? name.release : "";
}

namespace {

std::atomic<SystemNoticeObserver> g_noticeObserver{nullptr};

}  // namespace

void logSystemNotice(const char* text)
{
    ::syslog(LOG_NOTICE, "%s", text);
    if (const SystemNoticeObserver observer = g_noticeObserver.load())
        observer(text);
}

void setSystemNoticeObserver(SystemNoticeObserver observer)
{
    g_noticeObserver.store(observer);
}

void setSystemLogLevel(SystemLogLevel level)
{
    switch (level) {
    case SystemLogLevel::warning: ::setlogmask(LOG_UPTO(LOG_WARNING)); break;
    case SystemLogLevel::critical: ::setlogmask(LOG_UPTO(LOG_CRIT)); break;
    case SystemLogLevel::emergency: ::setlogmask(LOG_UPTO(LOG_EMERG)); break;
    }
}

bool filterStandardError(StandardErrorDrop drop)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return false;
    std::fflush(stderr);
    if (::dup2(ends[1], STDERR_FILENO) < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    ::close(ends[1]);
    std::thread(filterLoop, ends[0], drop).detach();
    return true;
}

}  // namespace platform
