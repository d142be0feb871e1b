#include "platform/cf/developer_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace platform {

namespace {

std::atomic<DeveloperLogSink> g_sink{nullptr};
thread_local bool t_inSink = false;

const char* nameOf(LogLevel level)
{
    switch (level) {
    case LogLevel::Note: return "note";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "note";
}

void report(LogLevel level, const char* module, const std::string& text)
{
    const DeveloperLogSink sink = g_sink.load();
    if (sink && !t_inSink) {
        t_inSink = true;
        sink(level, module, text);
        t_inSink = false;
        if (level == LogLevel::Note)
            return;
    }
    std::fprintf(stderr, "Quillmatch: %s: %s: %s\n", nameOf(level), module, text.c_str());
}

}  // namespace

void developerLog(LogLevel level, const char* module, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list sizing;
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    report(level, module, text);
}

void setDeveloperLogSink(DeveloperLogSink sink)
{
    g_sink.store(sink);
}

bool hasDeveloperLogSink()
{
    return g_sink.load() != nullptr;
}

void logSaveFailure(const std::string& path, const std::string& reason)
{
    report(LogLevel::Error, "saving", path + " could not be saved: " + reason);
}

}  // namespace platform
