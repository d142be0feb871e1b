// The developer error log: internal consistency failures end here. A sink only: it shows and
// stores nothing for the user and never changes the caller's course. Null and empty messages are
// accepted and ignored; every entry point may be called on any thread.
// Developers see the messages on standard error when QUILLMATCH_DEVELOPER_LOG is set in the
// environment (read once); otherwise every call returns at once, without allocating.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

void Bug(ConstStr255Param message);
void Bug(CFStringRef message);
void Bug(ConstStr255Param message, SInt32 code);
void Bug(CFStringRef message, SInt32 code);
void Bug(double value);
void Bug_Master__1002(CFStringRef message);

SInt32 Debug_(CFStringRef text, SInt32 flag);
SInt32 Debug_(ConstStr255Param text, SInt32 flag);
SInt32 Debug_(SInt32 number, SInt32 flag);
SInt32 Save_Debug_Data(ConstStr255Param text, SInt32 code);
void Movie_Error();
void Movie_Error(ConstStr255Param text);
void Test_floating_point_exceptions(SInt32 code, ConstStr255Param text);
