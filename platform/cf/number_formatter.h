// Decimal numbers as the user types and reads them: the decimal and group separators of the
// application's locale (the environment's unless a default locale was set). Text written by
// CFNumberFormatterCreateDecimalString reads back with CFNumberFormatterReadDecimal in the same
// locale. Any thread.
#pragma once

#include "platform/cf/string.h"

#include <optional>

// The number that the whole text states (surrounding white space allowed); none for an empty
// text, other characters, or a value that is not finite.
std::optional<double> CFNumberFormatterReadDecimal(CFStringRef text);
// The value with the given count of fraction digits and no group separators; the caller releases it.
CFStringRef CFNumberFormatterCreateDecimalString(double value, int fractionDigits);
