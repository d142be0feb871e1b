// Classic text utilities over Mac Roman bytes: upper-casing that keeps diacritical marks, upper-casing
// that also strips them, and equality with case and diacritic sensitivity off. Each byte maps to one
// byte; a character whose upper-case or unmarked form has no Mac Roman code stays as it is. The
// tables are built once from the Unicode character data and are safe to use from any thread.
#pragma once

#include "platform/cf/types.h"

#include <cstddef>
#include <span>

namespace platform::text {

// Writes the upper-case form of source to destination (source.size() bytes; destination may be
// source itself). Diacritical marks are kept: e acute becomes E acute.
void macRomanUppercase(std::span<const UInt8> source, UInt8* destination);

// As macRomanUppercase, and diacritical marks are removed as well: e acute becomes E.
void macRomanUppercaseStripMarks(std::span<const UInt8> source, UInt8* destination);

// True when both texts have the same length and are equal ignoring case and diacritical marks.
bool macRomanEqualIgnoringCaseAndMarks(std::span<const UInt8> a, std::span<const UInt8> b);

}  // namespace platform::text
