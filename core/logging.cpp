// Log texts built from a program format or an object's description, and their one-line writes.
#include "core/logging.h"

#include "core/console.h"
#include "core/error_log.h"
#include "core/main_thread.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/services/class_name.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/cf/developer_log.h"

#include <string>
#include <string_view>

std::FILE* g_logFile = stderr;

namespace {

std::string_view fileName(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

CFRef<CFStringRef> formattedText(XBLogFormat format, va_list arguments)
{
    const auto programFormat = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(format.text()));
    return CFRef<CFStringRef>::adopt(
        CFStringCreateWithFormatAndArguments(kCFAllocatorDefault, nullptr, programFormat, arguments));
}

CFRef<CFStringRef> subjectText(const char* file, SInt32 line, const NSObject* subject)
{
    if (!subject)
        return CFRef<CFStringRef>::retain(CFSTR("Log message was nil"));
    if (const auto* text = dynamic_cast<const NSString*>(subject))
        return CFRef<CFStringRef>::retain(text);
    const std::string name(fileName(file ? file : ""));
    return CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%s:%ld:<%s %p>: %@"),
                                                              name.c_str(), static_cast<long>(line),
                                                              platform::className(subject).c_str(), subject, subject));
}

void writeLine(const char* prefix, CFStringRef text)
{
    if (g_logFile)
        std::fprintf(g_logFile, "%s%s\n", prefix, CFStringToUTF8(text).c_str());
}

void warn(const char* file, CFStringRef text)
{
    if (g_logFile == stderr && platform::hasDeveloperLogSink())
        platform::developerLog(platform::LogLevel::Note, std::string(fileName(file ? file : "")).c_str(), "WARNING -- %s",
                               CFStringToUTF8(text).c_str());
    else
        writeLine("WARNING -- ", text);
    if (core::isMainThread())
        Show(text, 1);
}

void fail(CFStringRef text)
{
    writeLine("!!! ERROR !!! -- ", text);
    if (core::isMainThread()) {
        Bug(text);
        NSBeep();
    } else {
        dispatch_async_main(NSBeep);
    }
}

}  // namespace

void _XBLogWarning(const char* file, SInt32 line, const char* function, XBLogFormat format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const CFRef<CFStringRef> text = formattedText(format, arguments);
    va_end(arguments);
    warn(file, text);
}

void _XBLogWarning(const char* file, SInt32 line, const char* function, const NSObject* subject)
{
    warn(file, subjectText(file, line, subject));
}

void _XBLogError(const char* file, SInt32 line, const char* function, XBLogFormat format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const CFRef<CFStringRef> text = formattedText(format, arguments);
    va_end(arguments);
    fail(text);
}

void _XBLogError(const char* file, SInt32 line, const char* function, const NSObject* subject)
{
    fail(subjectText(file, line, subject));
}

void _XBLogMsg(const char* file, SInt32 line, const char* function, XBLogFormat format, ...) {}

void _XBLogMsg(const char* file, SInt32 line, const char* function, const NSObject* subject) {}

void _XBLog(const char* file, SInt32 line, const char* function, XBLogFormat format, ...) {}

void _XBLog(const char* file, SInt32 line, const char* function, const NSObject* subject) {}

NSString* _XBMakeLogStr(const char* file, SInt32 line, const char* function, XBLogFormat format, va_list arguments)
{
    return const_cast<NSString*>(static_cast<CFStringRef>(CFAutorelease(formattedText(format, arguments).release())));
}

NSString* _XBMakeLogStr(const char* file, SInt32 line, const char* function, const NSObject* subject)
{
    return const_cast<NSString*>(static_cast<CFStringRef>(CFAutorelease(subjectText(file, line, subject).release())));
}
