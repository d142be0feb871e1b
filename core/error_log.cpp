// The developer error log. Every entry point funnels into Bug_Master__1002, which writes the message
// as one line to standard error only when QUILLMATCH_DEVELOPER_LOG is set; with the variable unset,
// the entry points return before converting anything.
#include "core/error_log.h"

#include "core/text/bytestrings.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool developerLogIsOn()
{
    static const bool on = std::getenv("QUILLMATCH_DEVELOPER_LOG") != nullptr;
    return on;
}

// The byte string in the interface language's encoding; null for a null or undecodable string.
CFRef<CFStringRef> stringFromBytes(ConstStr255Param message)
{
    if (!message)
        return {};
    return CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(kCFAllocatorDefault, message, TRANSLATE_v2__Get_ENCODING()));
}

void logWithCode(CFStringRef message, SInt32 code)
{
    if (!message || CFStringGetLength(message) == 0)
        return;
    std::string line = CFStringToUTF8(message) + ' ' + std::to_string(code);
    Bug_Master__1002(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(line)));
}

}  // namespace

void Bug(ConstStr255Param message)
{
    if (developerLogIsOn())
        Bug_Master__1002(stringFromBytes(message));
}

void Bug(CFStringRef message)
{
    Bug_Master__1002(message);
}

void Bug(ConstStr255Param message, SInt32 code)
{
    if (developerLogIsOn())
        logWithCode(stringFromBytes(message), code);
}

void Bug(CFStringRef message, SInt32 code)
{
    if (developerLogIsOn())
        logWithCode(message, code);
}

void Bug(double value)
{
    if (!developerLogIsOn())
        return;
    char text[64];
    std::snprintf(text, sizeof text, "%.10f", value);
    Bug_Master__1002(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)));
}

void Bug_Master__1002(CFStringRef message)
{
    if (!developerLogIsOn() || !message || CFStringGetLength(message) == 0)
        return;
    std::string line = CFStringToUTF8(message) + '\n';
    std::fputs(line.c_str(), stderr);
}

SInt32 Debug_(CFStringRef text, SInt32 flag)
{
    return 0;
}

SInt32 Debug_(ConstStr255Param text, SInt32 flag)
{
    return 0;
}

SInt32 Debug_(SInt32 number, SInt32 flag)
{
    return 0;
}

SInt32 Save_Debug_Data(ConstStr255Param text, SInt32 code)
{
    return 0;
}

void Movie_Error() {}

void Movie_Error(ConstStr255Param text) {}

void Test_floating_point_exceptions(SInt32 code, ConstStr255Param text) {}
