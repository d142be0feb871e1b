// Universally unique identifiers. Any thread.
#pragma once

#include "platform/cf/string.h"

// A new random (version 4) identifier in the platform's text form: 36 characters, upper-case hex
// digits in groups of 8-4-4-4-12. The caller releases it.
CFStringRef CFUUIDCreateRandomString();
