#include "helper_launcher.h"

#include "platform/appkit/services/child_process.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/developer_log.h"

#include <algorithm>
#include <csignal>

CFStringRef const KQTaskDidTerminateNotification = CFSTR("KQTaskDidTerminateNotification");

namespace {

constexpr const char* kModule = "movie/export/helper_launcher";

// Tasks of ours whose child runs, for `unique`.
std::vector<std::weak_ptr<KQTask>>& runningTasks()
{
    static std::vector<std::weak_ptr<KQTask>> tasks;
    return tasks;
}

void assertionFailed(const char* expression)
{
    platform::developerLog(platform::LogLevel::Error, kModule, "KQAssertionFailed: %s", expression);
}

}  // namespace

std::shared_ptr<KQTask> KQTask::task()
{
    return std::shared_ptr<KQTask>(new KQTask);
}

std::shared_ptr<KQTask> KQTask::launchedTaskWithLaunchPath_arguments_priority(const std::string& path,
                                                                             const std::vector<std::string>& arguments,
                                                                             SInt32 priority)
{
    auto created = task();
    created->setLaunchPath(path);
    created->setArguments(arguments);
    created->setPriority(priority);
    return created->launch() ? created : nullptr;
}

std::shared_ptr<KQTask> KQTask::launchedTaskWithLaunchPath_arguments(const std::string& path,
                                                                    const std::vector<std::string>& arguments)
{
    return launchedTaskWithLaunchPath_arguments_priority(path, arguments, 0);
}

KQTask::~KQTask() = default;

bool KQTask::launch()
{
    if (launched_) {
        assertionFailed("!self.launched");
        return false;
    }
    if (path_.empty()) {
        assertionFailed("path != nil");
        return false;
    }
    auto& tasks = runningTasks();
    std::erase_if(tasks, [](const auto& weak) { return weak.expired() || !weak.lock()->launched_; });
    if (unique_) {
        for (const auto& weak : std::vector(tasks)) {
            if (auto other = weak.lock(); other && other->path_ == path_)
                other->killProcess(SIGKILL);
        }
    }
    std::weak_ptr<KQTask> weak = weak_from_this();
    std::string error;
    child_ = platform::ChildProcess::start(path_, arguments_, nice_, [weak](const platform::ChildExit& exit) {
        if (auto self = weak.lock())
            self->childEnded(exit.exited, exit.code);
    }, &error);
    if (!child_) {
        platform::developerLog(platform::LogLevel::Warning, kModule, "launch: %s", error.c_str());
        return false;
    }
    launched_ = true;
    tasks.push_back(weak);
    return true;
}

void KQTask::interrupt()
{
    if (!launched_) {
        assertionFailed("self.launched");
        return;
    }
    if (child_)
        killProcess(SIGKILL);
    else
        doKillSignal_ = SIGKILL;
}

void KQTask::terminate()
{
    if (!launched_) {
        assertionFailed("self.launched");
        return;
    }
    if (child_)
        killProcess(SIGTERM);
    else
        doKillSignal_ = SIGTERM;
}

void KQTask::killProcess(int signal)
{
    if (!launched_)
        return;
    if (child_)
        child_->sendSignal(signal);
    launched_ = false;
    exportCompleted(kStatusKilled);
}

void KQTask::exportCompleted(SInt32 status)
{
    if (terminationStatus_ == 0)
        terminationStatus_ = status;
    // Observers may release the task; keep it alive through the post.
    auto keep = shared_from_this();
    NSNotificationCenter::defaultCenter()->postNotificationName(KQTaskDidTerminateNotification, this);
}

void KQTask::childEnded(bool exited, int code)
{
    if (!launched_)
        return;   // killed by us: reported already
    launched_ = false;
    exportCompleted(exited ? code : kStatusCrashOffset + code);
}

SInt32 KQTask::terminationStatus() const
{
    if (launched_) {
        assertionFailed("!self.launched");
        return kStatusAskedWhileRunning;
    }
    return terminationStatus_;
}

platform::ProcessID KQTask::processIdentifier() const
{
    return child_ ? child_->pid() : 0;
}
