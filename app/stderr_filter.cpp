// The level is set with the C library's log mask; no command line is built.
#include "app/stderr_filter.h"

#include "platform/appkit/services/process.h"
#include "platform/appkit/services/timer.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 8> kFilteredTexts = {
    "CGCMSUtilsGetICCProfileDescription", "ApplePersistenceIgnoreState", "Carbon Component Manager",
    "CG_CONTEXT_SHOW_BACKTRACE",          "initWithCGLContext",          "Fallingback to pbuffer",
    "CAImageQueueSetOwner",               "CalendarFoundation",
};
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

std::optional<platform::SystemLogLevel> levelOf(const char* level)
{
    if (!level)
        return std::nullopt;
    if (std::strcmp(level, "w") == 0)
        return platform::SystemLogLevel::warning;
    if (std::strcmp(level, "c") == 0)
        return platform::SystemLogLevel::critical;
    if (std::strcmp(level, "p") == 0)
        return platform::SystemLogLevel::emergency;
    return std::nullopt;
}

}  // namespace

int KQSetConsoleWarningLevel()
{
    platform::logSystemNotice("Quillmatch started");
    return KQSetConsoleWarningLevel(nullptr, "w");
}

int KQSetConsoleWarningLevel(const char* process, const char* level)
{
    if (process && std::atol(process) != static_cast<long>(platform::processID()))
        return -1;
    const auto chosen = levelOf(level);
    if (!chosen)
        return -1;
    platform::setSystemLogLevel(*chosen);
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
    platform::filterStandardError(doesPipeContain);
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
