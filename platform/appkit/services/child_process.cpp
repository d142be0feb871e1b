// Child processes over posix_spawn, a pidfd watched by a socket notifier, and the notice channel.
#include "platform/appkit/services/child_process.h"

#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notice_channel.h"
#include "platform/cf/developer_log.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <string_view>
#include <thread>
#include <unistd.h>

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

extern char** environ;

namespace platform {

namespace {

constexpr const char* kChildProcessModule = "appkit/child_process";

int openPidfd(pid_t pid)
{
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

// Whether the entry "NAME=value" sets the variable.
bool setsVariable(const char* entry, std::string_view name)
{
    return std::strncmp(entry, name.data(), name.size()) == 0 && entry[name.size()] == '=';
}

// The environment of the child: ours, with the extra entries and the notice channel named.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> added = extra;
    std::string channel = kNoticeChannelVariable;
    channel += '=';
    channel += std::to_string(kNoticeChannelDescriptor);
    added.push_back(std::move(channel));
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        const bool replaced = std::any_of(added.begin(), added.end(), [entry](const std::string& addition) {
            return setsVariable(*entry, std::string_view(addition).substr(0, addition.find('=')));
        });
        if (!replaced)
            entries.emplace_back(*entry);
    }
    entries.insert(entries.end(), added.begin(), added.end());
    return entries;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (auto& text : strings)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// posix_spawn from a thread of its own that runs at the child's nice value: Linux keeps nice values
// per thread and a child starts at its spawning thread's, so the child never runs at ours.
int spawnAtLowerPriority(pid_t& pid, const std::string& program, const posix_spawn_file_actions_t& actions,
                         char* const argv[], char* const environment[], int niceIncrement)
{
    int spawned = 0;
    std::thread([&] {
        errno = 0;
        const int ours = getpriority(PRIO_PROCESS, 0);
        if (setpriority(PRIO_PROCESS, 0, std::min(ours + niceIncrement, 19)) != 0)
            developerLog(LogLevel::Warning, kChildProcessModule, "priority of %s not lowered: %s", program.c_str(), std::strerror(errno));
        spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environment);
    }).join();
    return spawned;
}

}  // namespace

struct ChildProcess::State {
    pid_t pid = 0;
    int pidfd = -1;
    int channel = -1;   // our end of the notice channel
    bool running = true;
    EndHandler onEnd;
    QSocketNotifier* endNotifier = nullptr;
    QSocketNotifier* channelNotifier = nullptr;
    NoticeFrameReader reader{[](DecodedNotice&& notice) { deliverNoticeFromChild(std::move(notice)); }};

    ~State()
    {
        if (running && pidfd >= 0) {
            syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0);
            siginfo_t info{};
            waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd), &info, WEXITED);
            NSDistributedNotificationCenter::defaultCenter()->forgetSender(pid);
        }
        closeChannel();
        closeEndWatch();
    }

    void closeChannel()
    {
        if (channelNotifier) {
            channelNotifier->setEnabled(false);
            channelNotifier->deleteLater();
            channelNotifier = nullptr;
        }
        if (channel >= 0)
            close(channel);
        channel = -1;
    }

    void closeEndWatch()
    {
        if (endNotifier) {
            endNotifier->setEnabled(false);
            endNotifier->deleteLater();
            endNotifier = nullptr;
        }
        if (pidfd >= 0)
            close(pidfd);
        pidfd = -1;
    }

    // Reads what the channel holds now; closes it at its end or when the child breaks the framing.
    void drainChannel()
    {
        UInt8 buffer[65536];
        while (channel >= 0) {
            ssize_t count = read(channel, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (count <= 0 || !reader.feed(buffer, static_cast<std::size_t>(count))) {
                if (count > 0)
                    developerLog(LogLevel::Warning, kChildProcessModule, "malformed notices of child %d ignored", pid);
                closeChannel();
            }
        }
    }

    static void childEnded(const std::weak_ptr<State>& weak)
    {
        auto self = weak.lock();
        if (!self || !self->running)
            return;
        self->drainChannel();
        siginfo_t info{};
        if (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(self->pidfd), &info, WEXITED | WNOHANG) != 0
            || info.si_pid == 0)
            return;
        self->running = false;
        NSDistributedNotificationCenter::defaultCenter()->forgetSender(self->pid);
        self->closeEndWatch();
        self->closeChannel();
        ChildExit exit;
        exit.exited = info.si_code == CLD_EXITED;
        exit.code = info.si_status;
        dispatch_async_main([weak, exit] {
            if (auto state = weak.lock(); state && state->onEnd)
                state->onEnd(exit);
        });
    }
};

ChildProcess::ChildProcess(std::shared_ptr<State> state) : state_(std::move(state)) {}
ChildProcess::~ChildProcess() = default;

pid_t ChildProcess::pid() const { return state_->pid; }
bool ChildProcess::isRunning() const { return state_->running; }

bool ChildProcess::sendSignal(int signal)
{
    if (!state_->running || state_->pidfd < 0)
        return false;
    return syscall(SYS_pidfd_send_signal, state_->pidfd, signal, nullptr, 0) == 0;
}

std::unique_ptr<ChildProcess> ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                                                  int niceIncrement, EndHandler onEnd, std::string* error,
                                                  const std::vector<std::string>& extraEnvironment)
{
    auto fail = [error](const std::string& reason) -> std::unique_ptr<ChildProcess> {
        if (error)
            *error = reason;
        return nullptr;
    };
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return fail(std::string("no notice channel: ") + std::strerror(errno));
    int childEnd = sockets[1];
    if (childEnd == kNoticeChannelDescriptor) {
        // dup2 onto itself would keep close-on-exec.
        childEnd = fcntl(sockets[1], F_DUPFD_CLOEXEC, 10);
        close(sockets[1]);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, childEnd, kNoticeChannelDescriptor);
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = childEnvironment(extraEnvironment);
    pid_t pid = 0;
    std::vector<char*> argvPointers = pointers(argv);
    std::vector<char*> environmentPointers = pointers(environment);
    const int spawned = niceIncrement > 0
                            ? spawnAtLowerPriority(pid, program, actions, argvPointers.data(), environmentPointers.data(), niceIncrement)
                            : posix_spawn(&pid, program.c_str(), &actions, nullptr, argvPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    close(childEnd);
    if (spawned != 0) {
        close(sockets[0]);
        return fail(std::string("cannot start ") + program + ": " + std::strerror(spawned));
    }

    auto state = std::make_shared<State>();
    state->pid = pid;
    state->channel = sockets[0];
    state->onEnd = std::move(onEnd);
    state->pidfd = openPidfd(pid);
    if (state->pidfd < 0) {
        kill(pid, SIGKILL);   // not reaped yet, so the id is still this child's
        waitpid(pid, nullptr, 0);
        state->running = false;
        return fail(std::string("cannot watch the child: ") + std::strerror(errno));
    }
    NSDistributedNotificationCenter::defaultCenter()->acceptSender(pid);
    fcntl(state->channel, F_SETFL, fcntl(state->channel, F_GETFL) | O_NONBLOCK);

    std::weak_ptr<State> weak = state;
    state->channelNotifier = new QSocketNotifier(state->channel, QSocketNotifier::Read);
    QObject::connect(state->channelNotifier, &QSocketNotifier::activated, [weak] {
        if (auto self = weak.lock())
            self->drainChannel();
    });
    state->endNotifier = new QSocketNotifier(state->pidfd, QSocketNotifier::Read);
    QObject::connect(state->endNotifier, &QSocketNotifier::activated, [weak] { State::childEnded(weak); });
    return std::unique_ptr<ChildProcess>(new ChildProcess(std::move(state)));
}

}  // namespace platform
