// Developer trace lines on standard error, each tagged with the calling thread, function and
// source file and line: "<thread>/<function> (<file name>:<line>) ". The thread part is the
// address of the current thread's object (threads of this program carry no names). Meant to be
// called through the macros below, which pass the caller's place; arguments after the value are
// accepted and ignored (the message is not a format). Any thread: each line is written whole by one
// call of the C library's formatted output.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

// The message, ending in exactly one line feed.
void _DevLog(const char* file, int line, const char* function, CFStringRef message, ...);
// A header "Dictionary values:<count>", then one line per entry whose key and value have a text:
// "\t(<i>)\tKey: <key>\t\t String: <text>" for a text, " Number: " with the decimal text for a
// number, " Unknown: " with the class name for anything else. Null: the header with the count 0.
void _DevLogDict(const char* file, int line, const char* function, CFDictionaryRef dictionary, ...);
// Unless the value is not an array (or null): a header "Array values:<count>", then
// "\t(<i>)\t\t\t String: <text>" for each text element; other elements are skipped.
void _DevLogArray(const char* file, int line, const char* function, CFTypeRef array, ...);

#define DevLog(...) _DevLog(__FILE__, __LINE__, __func__, __VA_ARGS__)
#define DevLogDict(...) _DevLogDict(__FILE__, __LINE__, __func__, __VA_ARGS__)
#define DevLogArray(...) _DevLogArray(__FILE__, __LINE__, __func__, __VA_ARGS__)
