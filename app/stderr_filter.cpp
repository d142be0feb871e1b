// The level is set with the C library's log mask; no command line is built.
#include "app/stderr_filter.h"

#include "platform/appkit/timer.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <syslog.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::array<std::string_view, 8> kFilteredTexts = {
    "CGCMSUtilsGetICCProfileDescription", "ApplePersistenceIgnoreState", "Carbon Component Manager",
    "CG_CONTEXT_SHOW_BACKTRACE",          "initWithCGLContext",          "Fallingback to pbuffer",
    "CAImageQueueSetOwner",               "CalendarFoundation",
};
constexpr std::size_t kBufferSize = 2048;
constexpr double kTemporaryStop = 0.1;

bool g_testing_pipe = false;

bool isAscii(std::string_view text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) > 0x7F)
            return false;
    }
    return true;
}

void writeAll(int fd, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = write(fd, bytes, length);
        if (written <= 0)
            return;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

void filterLoop(int readEnd)
{
    std::string buffer(kBufferSize, '\0');
    for (;;) {
        const ssize_t got = read(readEnd, buffer.data(), buffer.size());
        if (got <= 0)
            break;
        if (!doesPipeContain(buffer.data(), static_cast<std::size_t>(got)))
            writeAll(STDOUT_FILENO, buffer.data(), static_cast<std::size_t>(got));
    }
    close(readEnd);
}

int maskOf(const char* level)
{
    if (!level)
        return -1;
    if (std::strcmp(level, "w") == 0)
        return LOG_UPTO(LOG_WARNING);
    if (std::strcmp(level, "c") == 0)
        return LOG_UPTO(LOG_CRIT);
    if (std::strcmp(level, "p") == 0)
        return LOG_UPTO(LOG_EMERG);
    return -1;
}

}  // namespace

int KQSetConsoleWarningLevel()
{
    syslog(LOG_NOTICE, "%s", "Quillmatch started");
    return KQSetConsoleWarningLevel(nullptr, "w");
}

int KQSetConsoleWarningLevel(const char* process, const char* level)
{
    if (process && std::atol(process) != static_cast<long>(getpid()))
        return -1;
    const int mask = maskOf(level);
    if (mask < 0)
        return -1;
    setlogmask(mask);
    return 0;
}

void KQSetConsoleWarningLevelTemporarilyStop()
{
    KQSetConsoleWarningLevel(nullptr, "c");
    NSTimer::scheduledTimerWithTimeInterval(kTemporaryStop, false,
                                            [](NSTimer*) { KQSetConsoleWarningLevel(nullptr, "w"); });
}

void setPipe()
{
    int ends[2];
    if (pipe(ends) != 0)
        return;
    std::fflush(stderr);
    if (dup2(ends[1], STDERR_FILENO) < 0) {
        close(ends[0]);
        close(ends[1]);
        return;
    }
    close(ends[1]);
    std::thread(filterLoop, ends[0]).detach();
}

bool doesPipeContain(const char* bytes, std::size_t length)
{
    if (g_testing_pipe || !bytes)
        return false;
    g_testing_pipe = true;
    const std::string_view chunk(bytes, length);
    bool found = false;
    if (isAscii(chunk)) {
        for (std::string_view text : kFilteredTexts) {
            if (chunk.find(text) != std::string_view::npos) {
                found = true;
                break;
            }
        }
    }
    g_testing_pipe = false;
    return found;
}
