// Strings: immutable and mutable UTF-16 texts (CFString and NSString are one object). Byte forms
// are converted through the text encodings of encoding.h. Lengths and ranges count UTF-16 units.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/encoding.h"

#include <cstdarg>
#include <string>
#include <string_view>

class NSString : public NSObject {
public:
    explicit NSString(std::u16string text = {}) : text_(std::move(text)) {}
    CFTypeID typeID() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    NSString* copyDescription() const override;

    const std::u16string& characters() const { return text_; }
    CFIndex length() const { return static_cast<CFIndex>(text_.size()); }
    std::string utf8() const;

    // Autoreleased strings (Cocoa convenience constructors).
    static NSString* stringWithUTF8String(const char* text);
    static NSString* stringWithCharacters(std::u16string text);

protected:
    std::u16string text_;
};

class NSMutableString : public NSString {
public:
    using NSString::NSString;
    std::u16string& mutableCharacters() { return text_; }
};

using CFStringRef = const NSString*;
using CFMutableStringRef = NSMutableString*;

enum : CFOptionFlags {
    kCFCompareCaseInsensitive = 1,
    kCFCompareBackwards = 4,
    kCFCompareAnchored = 8,
    kCFCompareNonliteral = 16,
    kCFCompareLocalized = 32,
    kCFCompareNumerically = 64,
    kCFCompareDiacriticInsensitive = 128,
    kCFCompareWidthInsensitive = 256,
};

CFTypeID CFStringGetTypeID();

// A constant string that lives for the whole process: CFSTR("text") (UTF-8 source text). The same
// text gives the same object; retain and release leave it alive.
CFStringRef __CFStringMakeConstantString(const char* utf8);
#define CFSTR(text) (::__CFStringMakeConstantString("" text ""))

// Creation. Null when the bytes are not valid in the encoding.
CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding);
CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex count, CFStringEncoding encoding,
                                    Boolean isExternalRepresentation);
CFStringRef CFStringCreateWithPascalString(CFAllocatorRef, ConstStr255Param text, CFStringEncoding encoding);
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* characters, CFIndex count);
CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef text);
CFStringRef CFStringCreateWithSubstring(CFAllocatorRef, CFStringRef text, CFRange range);
// printf-style formats with "%@" for any object (its description, "(null)" for null); "%%" for a
// percent sign. Numbers are written in the C locale ('.' decimals) whatever the user's locale.
// "%s" takes UTF-8 bytes (Mac Roman when not valid UTF-8), "%S" zero-terminated UTF-16, "%C" one
// UTF-16 unit; "*" widths and positional arguments ("%2$@") as on the platform; "%n" is ignored.
CFStringRef CFStringCreateWithFormat(CFAllocatorRef, const void* formatOptions, CFStringRef format, ...);
CFStringRef CFStringCreateWithFormatAndArguments(CFAllocatorRef, const void* formatOptions, CFStringRef format,
                                                 va_list arguments);
CFMutableStringRef CFStringCreateMutable(CFAllocatorRef, CFIndex maxLength);
CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex maxLength, CFStringRef text);

// Access.
CFIndex CFStringGetLength(CFStringRef text);
UniChar CFStringGetCharacterAtIndex(CFStringRef text, CFIndex index);
void CFStringGetCharacters(CFStringRef text, CFRange range, UniChar* buffer);
// Zero-terminated bytes in the encoding; false when the buffer is too small or a character has no code.
Boolean CFStringGetCString(CFStringRef text, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
// Length-prefixed bytes (bufferSize at most 256); false when a character has no code or the text
// needs more than bufferSize - 1 bytes.
Boolean CFStringGetPascalString(CFStringRef text, StringPtr buffer, CFIndex bufferSize, CFStringEncoding encoding);
// Converts the range; characters without a code become lossByte, or stop the conversion when it is 0.
// Returns the number of characters converted; usedBufLen receives the bytes written (buffer may be null).
CFIndex CFStringGetBytes(CFStringRef text, CFRange range, CFStringEncoding encoding, UInt8 lossByte,
                         Boolean isExternalRepresentation, UInt8* buffer, CFIndex maxBufLen, CFIndex* usedBufLen);
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
SInt32 CFStringGetIntValue(CFStringRef text);        // leading spaces, sign, digits; 0 when none; clamped to 32 bits
double CFStringGetDoubleValue(CFStringRef text);     // leading spaces, sign, digits, "." decimals, exponent; 0 when none
                                                     // (never locale dependent; no hexadecimal, "inf" or "nan")

// Comparison and search (options: the kCFCompare flags above). Case-insensitive is full Unicode case
// folding ("STRASSE" matches "Straße"); diacritic-insensitive strips combining marks after NFD;
// numerically compares runs of ASCII digits as numbers; without kCFCompareLocalized texts order by
// UTF-16 code units after the folding, with it by the root-locale collation. Out-of-range ranges
// are refused with a developer log line (no match).
CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags options);
CFComparisonResult CFStringCompareWithOptions(CFStringRef a, CFStringRef b, CFRange rangeOfA, CFOptionFlags options);
CFRange CFStringFind(CFStringRef text, CFStringRef sought, CFOptionFlags options);
Boolean CFStringFindWithOptions(CFStringRef text, CFStringRef sought, CFRange range, CFOptionFlags options,
                                CFRange* result);
Boolean CFStringHasPrefix(CFStringRef text, CFStringRef prefix);
Boolean CFStringHasSuffix(CFStringRef text, CFStringRef suffix);

// Editing of mutable strings.
void CFStringAppend(CFMutableStringRef text, CFStringRef appended);
void CFStringAppendCString(CFMutableStringRef text, const char* appended, CFStringEncoding encoding);
void CFStringAppendPascalString(CFMutableStringRef text, ConstStr255Param appended, CFStringEncoding encoding);
void CFStringAppendCharacters(CFMutableStringRef text, const UniChar* characters, CFIndex count);
void CFStringAppendFormat(CFMutableStringRef text, const void* formatOptions, CFStringRef format, ...);
void CFStringAppendFormatAndArguments(CFMutableStringRef text, const void* formatOptions, CFStringRef format,
                                      va_list arguments);
void CFStringInsert(CFMutableStringRef text, CFIndex index, CFStringRef inserted);
void CFStringDelete(CFMutableStringRef text, CFRange range);
void CFStringReplace(CFMutableStringRef text, CFRange range, CFStringRef replacement);
void CFStringReplaceAll(CFMutableStringRef text, CFStringRef replacement);
CFIndex CFStringFindAndReplace(CFMutableStringRef text, CFStringRef sought, CFStringRef replacement, CFRange range,
                               CFOptionFlags options);
void CFStringUppercase(CFMutableStringRef text, const void* locale);
void CFStringLowercase(CFMutableStringRef text, const void* locale);
void CFStringTrimWhitespace(CFMutableStringRef text);

// Splitting and joining; the results are arrays of strings (see array.h). Text without the separator
// (and the empty text) gives one element; an empty separator gives the whole text.
const class NSArray* CFStringCreateArrayBySeparatingStrings(CFAllocatorRef, CFStringRef text, CFStringRef separator);
CFStringRef CFStringCreateByCombiningStrings(CFAllocatorRef, const class NSArray* strings, CFStringRef separator);

// C++ conveniences: UTF-8 in and out.
// A new string (the caller releases it); bytes that are not UTF-8 are kept as U+DC80..U+DCFF
// (platform::text::decodeUTF8KeepingBytes), so that a file name that is not UTF-8 comes back
// unchanged from CFStringToUTF8.
CFStringRef CFStringCreateWithUTF8(std::string_view text);
std::string CFStringToUTF8(CFStringRef text);                // "" for null
// The form in which kCFCompareCaseInsensitive compares a text: two texts are equal ignoring case
// exactly when their folded forms are equal.
std::u16string CFStringFoldCase(std::u16string_view text);
// A copy held by the caller's reference; the empty string for null.
inline CFRef<CFStringRef> CFStringCopyOrEmpty(CFStringRef text)
{
    return CFRef<CFStringRef>::adopt(text ? CFStringCreateCopy(kCFAllocatorDefault, text) : CFStringCreateWithUTF8(""));
}
