// Start-up: the program started up to its first painted window, beside a bare Qt program that shows
// one window with a menu bar, the two started alternately in the same run: as a fresh user
// (again:0, new folders each start) and as a user whom an earlier start has set up (again:1). A
// probe loaded into both (bench/startup/paint_probe.cpp) reports the first paint through a pipe.
// Each reports the median time to that paint (first_paint_ms) and the median resident memory once
// idle (idle_MiB, of which idle_anon_MiB is not backed by files; idle_ratio against the bare
// program's), one second after that paint; the time of the paint is the one the probe reports, not
// when this process gets to read it. The platform is offscreen unless QT_QPA_PLATFORM names another.
// Both programs' own files are first written out and dropped from the page cache: a library just
// linked sits there in large pages, which the kernel maps whole, so that the resident memory would
// count the whole library.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kProbeFd = 3;
constexpr int kPaintTimeoutMs = 30000;
constexpr auto kIdleSettling = std::chrono::seconds(1);
constexpr double kMiB = 1024.0;   // /proc reports kB

struct Start {
    double firstPaintMs = 0;
    double idleMiB = 0;
    double idleAnonMiB = 0;
};

// The environment of a fresh user whose folders all lie in home.
std::vector<std::string> freshUserEnvironment(const fs::path& home)
{
    const std::vector<std::pair<std::string, fs::path>> folders = {
        {"HOME", home}, {"XDG_CONFIG_HOME", home / "config"}, {"XDG_DATA_HOME", home / "data"},
        {"XDG_CACHE_HOME", home / "cache"}, {"XDG_RUNTIME_DIR", home / "runtime"}};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        const std::string name = variable.substr(0, variable.find('='));
        const bool replaced = name == "LD_PRELOAD" || name == "QUILL_PAINT_PROBE_FD" ||
                              std::any_of(folders.begin(), folders.end(), [&](const auto& f) { return f.first == name; });
        if (!replaced)
            environment.push_back(variable);
    }
    for (const auto& [name, folder] : folders) {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        environment.push_back(name + "=" + folder.string());
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        environment.push_back("QT_QPA_PLATFORM=offscreen");
    environment.push_back("LD_PRELOAD=" QUILL_PAINT_PROBE);
    environment.push_back("QUILL_PAINT_PROBE_FD=" + std::to_string(kProbeFd));
    return environment;
}

// The value of the field (as "VmRSS:") of the process's status, in MiB.
double statusMiB(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(field.size())) / kMiB;
    return 0;
}

// Writes out the program and the shared libraries beside it and in the folders below, and drops
// them from the page cache, so that a start reads them as it would those of an installed program.
void dropFromPageCache(const fs::path& program)
{
    std::vector<fs::path> files = {program};
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(program.parent_path(), error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (entry.depth() > 0)
            entry.disable_recursion_pending();
        std::error_code unreadable;
        if (entry->is_regular_file(unreadable) && entry->path().extension() == ".so")
            files.push_back(entry->path());
    }
    for (const fs::path& file : files) {
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

// The time in the probe's line, once the pipe is readable, when the line holds one; otherwise now.
// The probe's own time leaves out how long a busy machine keeps this process from reading the pipe.
Clock::time_point reportedTime(int fd)
{
    const Clock::time_point now = Clock::now();
    char line[64] = {};
    const ssize_t length = read(fd, line, sizeof line - 1);
    long long nanoseconds = 0;
    if (length <= 0 || std::sscanf(line, "painted %lld", &nanoseconds) != 1 || nanoseconds <= 0)
        return now;
    return std::min(now, Clock::time_point(std::chrono::nanoseconds(nanoseconds)));
}

fs::path newHome()
{
    char folderTemplate[] = "/tmp/quill-startup-XXXXXX";
    return mkdtemp(folderTemplate);
}

// Starts program as the user whose folders lie in home, waits for its first paint and for it to
// settle, then ends it.
Start startOnce(const char* program, const fs::path& home, benchmark::State& state)
{
    const std::vector<std::string> environment = freshUserEnvironment(home);
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        state.SkipWithError("pipe failed");
        return {};
    }
    const Clock::time_point begun = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], kProbeFd);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        chdir(home.c_str());
        execve(program, argv, envp.data());
        _exit(127);
    }
    close(pipeFds[1]);
    pollfd painted{pipeFds[0], POLLIN, 0};
    const bool reported = poll(&painted, 1, kPaintTimeoutMs) == 1 && (painted.revents & POLLIN);
    Start start;
    const Clock::time_point paintedAt = reported ? reportedTime(pipeFds[0]) : Clock::now();
    start.firstPaintMs = std::chrono::duration<double, std::milli>(paintedAt - begun).count();
    if (reported) {
        std::this_thread::sleep_for(kIdleSettling);
        start.idleMiB = statusMiB(pid, "VmRSS:");
        start.idleAnonMiB = statusMiB(pid, "RssAnon:");
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(pipeFds[0]);
    if (!reported)
        state.SkipWithError((std::string(program) + " reported no painted window").c_str());
    return start;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A start in the folders of a user given, or else of a fresh user (new folders, removed after).
Start startIn(const char* program, const std::optional<fs::path>& user, benchmark::State& state)
{
    if (user)
        return startOnce(program, *user, state);
    const fs::path home = newHome();
    const Start start = startOnce(program, home, state);
    fs::remove_all(home);
    return start;
}

void startBoth(benchmark::State& state)
{
    dropFromPageCache(QUILL_PROGRAM);
    dropFromPageCache(QUILL_BARE_WINDOW);
    // Again: both start in the folders of a user whom one earlier start of the program has set up.
    std::optional<fs::path> user;
    if (state.range(0) != 0) {
        user = newHome();
        startOnce(QUILL_PROGRAM, *user, state);
    }
    std::vector<double> quillMs, bareMs, quillMiB, bareMiB, quillAnonMiB, bareAnonMiB;
    for (auto _ : state) {
        const Start quill = startIn(QUILL_PROGRAM, user, state);
        const Start bare = startIn(QUILL_BARE_WINDOW, user, state);
        quillMs.push_back(quill.firstPaintMs);
        bareMs.push_back(bare.firstPaintMs);
        quillMiB.push_back(quill.idleMiB);
        bareMiB.push_back(bare.idleMiB);
        quillAnonMiB.push_back(quill.idleAnonMiB);
        bareAnonMiB.push_back(bare.idleAnonMiB);
    }
    if (user)
        fs::remove_all(*user);
    state.counters["first_paint_ms"] = median(quillMs);
    state.counters["bare_first_paint_ms"] = median(bareMs);
    state.counters["ratio"] = median(quillMs) / median(bareMs);
    state.counters["idle_MiB"] = median(quillMiB);
    state.counters["bare_idle_MiB"] = median(bareMiB);
    state.counters["idle_ratio"] = median(quillMiB) / median(bareMiB);
    state.counters["idle_anon_MiB"] = median(quillAnonMiB);
    state.counters["bare_idle_anon_MiB"] = median(bareAnonMiB);
}

}  // namespace

BENCHMARK(startBoth)
    ->Name("Start_FirstPaint_vs_BareQtWindow")
    ->ArgName("again")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
