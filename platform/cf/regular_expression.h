// Regular expressions in ICU syntax over Core Foundation strings, for patterns that come from
// users, documents and peers: every search runs under a time limit. Any thread.
#pragma once

#include "platform/cf/string.h"

#include <string>

// The first match of the pattern (no options) in the whole text: its range in UTF-16 units, or
// {kCFNotFound, 0} when nothing matches or the search ran out of time. An invalid pattern gives
// false with the engine's description in error.
bool CFRegularExpressionFirstMatch(CFStringRef pattern, CFStringRef text, CFRange& match, std::string& error);
