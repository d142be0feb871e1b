// Names of fresh copies beside their targets, the steps of saves, and flushes.
#include "platform/saving/sibling_names.h"

#include "platform/saving/save_steps.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace platform::saving {

namespace {

namespace fs = std::filesystem;

std::atomic<unsigned> sCounter{0};

std::mutex sStepMutex;
std::function<void(unsigned)> sStepHook;
unsigned sStep = 0;

bool allDigits(std::string_view text)
{
    return !text.empty() && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void setSaveStepHook(std::function<void(unsigned step)> hook)
{
    const std::lock_guard lock(sStepMutex);
    sStepHook = std::move(hook);
    sStep = 0;
}

void saveStep()
{
    const std::lock_guard lock(sStepMutex);
    if (sStepHook)
        sStepHook(++sStep);
}

std::string freshSibling(const std::string& target, std::string_view ending)
{
    const fs::path path(target);
    const std::string name = "." + path.filename().string() + "." + std::to_string(getpid()) + "." +
                             std::to_string(sCounter.fetch_add(1)) + std::string(ending);
    return (path.parent_path() / name).string();
}

pid_t ownerOf(std::string_view file, std::string_view ending, std::string_view& name)
{
    if (file.size() <= 1 + ending.size() || file.front() != '.' || !file.ends_with(ending))
        return 0;
    std::string_view rest = file.substr(1, file.size() - 1 - ending.size());
    const std::size_t numberDot = rest.rfind('.');
    if (numberDot == std::string_view::npos || !allDigits(rest.substr(numberDot + 1)))
        return 0;
    rest = rest.substr(0, numberDot);
    const std::size_t pidDot = rest.rfind('.');
    if (pidDot == std::string_view::npos || pidDot == 0 || !allDigits(rest.substr(pidDot + 1)))
        return 0;
    name = rest.substr(0, pidDot);
    const long long pid = std::stoll(std::string(rest.substr(pidDot + 1)));
    return pid > 0 && pid <= 0x7fffffff ? static_cast<pid_t>(pid) : 0;
}

bool processGone(pid_t pid)
{
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

bool nameTaken(const std::string& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool synchronise(const std::string& path, bool folder)
{
    const int descriptor = open(path.empty() ? "." : path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = fsync(descriptor) == 0;
    return close(descriptor) == 0 && synced;
}

bool synchroniseParent(const std::string& path)
{
    return synchronise(fs::path(path).parent_path().string(), true);
}

}  // namespace platform::saving
