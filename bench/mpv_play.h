// mpv as the anchor of playing a movie on screen: `mpv --vo=x11` (with --no-audio when the bench
// plays no sound) plays the file on the display that DISPLAY names, and the CPU time (user and
// system) of its process and any children it waited for is read from /proc over the measured
// seconds after the lead-in, as the bench measures the program. mpv's X video output takes a
// display numbered 10 or more for one reached over a network and then sends every picture through
// the X connection instead of shared memory; the run says which it did.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace benchsupport {

struct MpvPlay {
    bool played = false;
    double cpuSeconds = 0;       // over the measured seconds
    bool sharedMemory = false;   // its pictures reached the X server through shared memory
    long framesDropped = -1;     // by its video output over the whole run; -1 when it did not say
};

inline bool mpvPresent()
{
    return std::system("mpv --version >/dev/null 2>&1") == 0;
}

// CPU seconds of the process and of the children it waited for; negative once it is gone.
inline double processTreeCpuSeconds(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's name (in parentheses, which may hold blanks): the 12th to
    // 15th are utime, stime, cutime and cstime.
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string field;
    double ticks = 0;
    for (int index = 1; index <= 15 && fields >> field; ++index)
        if (index >= 12)
            ticks += std::stod(field);
    if (!fields || text.find(") Z") == nameEnd)
        return -1;
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The last count of dropped frames that the status line (--term-status-msg below) gave in the log.
inline long lastDropCount(const std::string& log)
{
    const std::string mark = "quill-dropped ";
    const std::size_t at = log.rfind(mark);
    return at == std::string::npos ? -1 : std::strtol(log.c_str() + at + mark.size(), nullptr, 10);
}

// Plays the file with mpv for the lead-in and the measured seconds, then ends it.
inline MpvPlay playWithMpv(const std::string& path, bool withSound, int leadInSeconds, int seconds)
{
    const std::filesystem::path log = std::filesystem::temp_directory_path() / ("quillmatch-bench-mpv-" + std::to_string(getpid()) + ".log");
    std::vector<std::string> arguments = {"mpv", "--no-config", "--vo=x11", "--term-status-msg=quill-dropped ${frame-drop-count}"};
    if (!withSound)
        arguments.emplace_back("--no-audio");
    arguments.push_back(path);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "mpv", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    MpvPlay played;
    if (spawned != 0)
        return played;
    std::this_thread::sleep_for(std::chrono::seconds(leadInSeconds));
    const double started = processTreeCpuSeconds(child);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double ended = processTreeCpuSeconds(child);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ignored;
    std::filesystem::remove(log, ignored);
    played.played = started >= 0 && ended >= started;
    played.cpuSeconds = ended - started;
    played.sharedMemory = text.find("Shared memory not supported") == std::string::npos;
    played.framesDropped = lastDropCount(text);
    if (!played.played)
        std::fprintf(stderr, "mpv did not play %s through the measured seconds:\n%s\n", path.c_str(), text.c_str());
    return played;
}

}  // namespace benchsupport
