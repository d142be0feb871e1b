// Logging of the Cocoa code: warnings and errors with their source place, each written as one line
// to the log destination; the message and debug forms take the same arguments and do nothing.
// Logging never changes the caller's course.
//
// - The format of a log text is always a string literal of the program (XBLogFormat): outside text
//   (names, paths, file contents, translations) travels only as an argument of it, so that a "%"
//   in it is never read as a conversion. A subject that is an object is described, never used as a
//   format: a string subject is logged as it stands, any other object as
//   "<file name>:<line>:<<class> <address>>: <description>", null as "Log message was nil".
// - A warning is written as "WARNING -- <text>", an error as "!!! ERROR !!! -- <text>", in UTF-8,
//   followed by a line end, with one write per line. While the destination is standard error and
//   the program has set the developer log's sink (the run's log, platform/cf/developer_log.h), a
//   warning goes to that log as a note of its source file instead, off the terminal. On the main
//   thread a warning also goes to the
//   diagnostic console and an error to the developer error log (Bug); an error beeps (on the main
//   thread, to which other threads hand the beep).
// Any thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>

// The log destination: standard error output unless changed.
extern std::FILE* g_logFile;

// A format of the program's own: only a string literal converts to it.
class XBLogFormat {
public:
    template <std::size_t N>
    consteval XBLogFormat(const char (&text)[N]) : text_(text)
    {
    }
    const char* text() const { return text_; }

private:
    const char* text_;
};

void _XBLogWarning(const char* file, SInt32 line, const char* function, XBLogFormat format, ...);
void _XBLogWarning(const char* file, SInt32 line, const char* function, const NSObject* subject);
void _XBLogError(const char* file, SInt32 line, const char* function, XBLogFormat format, ...);
void _XBLogError(const char* file, SInt32 line, const char* function, const NSObject* subject);
void _XBLogMsg(const char* file, SInt32 line, const char* function, XBLogFormat format, ...);
void _XBLogMsg(const char* file, SInt32 line, const char* function, const NSObject* subject);
void _XBLog(const char* file, SInt32 line, const char* function, XBLogFormat format, ...);
void _XBLog(const char* file, SInt32 line, const char* function, const NSObject* subject);

// The log text that a warning or an error would write, without prefix and line end
// (autoreleased).
NSString* _XBMakeLogStr(const char* file, SInt32 line, const char* function, XBLogFormat format, va_list arguments);
NSString* _XBMakeLogStr(const char* file, SInt32 line, const char* function, const NSObject* subject);

// The calls with the caller's source place.
#define XBLogWarning(...) _XBLogWarning(__FILE__, __LINE__, __func__, __VA_ARGS__)
#define XBLogError(...) _XBLogError(__FILE__, __LINE__, __func__, __VA_ARGS__)
#define XBLogMsg(...) _XBLogMsg(__FILE__, __LINE__, __func__, __VA_ARGS__)
#define XBLog(...) _XBLog(__FILE__, __LINE__, __func__, __VA_ARGS__)
