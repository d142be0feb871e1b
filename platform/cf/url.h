// URLs (CFURL and NSURL are one object): a URL string, relative to an optional base URL.
// Strings hold only characters that may appear in a URL; everything else travels percent-escaped
// as UTF-8 bytes. A file URL made from a path has the form "file:///dir/name" and ends in "/"
// when it names a folder. Path operations (last component, extension, appending) act on the
// URL's path, before any "?" query or "#" fragment; the components they return are decoded.
#pragma once

#include "platform/cf/string.h"

class NSURL : public NSObject {
public:
    // Retains base (null for none).
    NSURL(std::u16string string, const NSURL* base);
    ~NSURL() override;
    CFTypeID typeID() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    NSString* copyDescription() const override;

    CFStringRef text() const { return text_; }
    const std::u16string& string() const { return text_->characters(); }
    const NSURL* base() const { return base_; }

private:
    const NSString* text_;
    const NSURL* base_;
};

using CFURLRef = const NSURL*;

enum CFURLPathStyle : CFIndex {
    kCFURLPOSIXPathStyle = 0,
};

CFTypeID CFURLGetTypeID();

// New URL from a URL string; null when the string holds a character that may not appear in a URL
// (a space, a non-ASCII character, a "%" not followed by two hexadecimal digits). A string without
// a scheme is relative to base (which may be null).
CFURLRef CFURLCreateWithString(CFAllocatorRef, CFStringRef string, CFURLRef base);
// New file URL of a POSIX path (a relative path is taken from the current folder); "/" is added
// when isDirectory is set. Null for an empty path or one that cannot be written in UTF-8.
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef path, CFURLPathStyle style, Boolean isDirectory);
// New scheme of the URL (of its base for a relative one), as written; null when there is none.
CFStringRef CFURLCopyScheme(CFURLRef url);
// The URL string as made (relative part only for a relative URL); not owned by the caller.
CFStringRef CFURLGetString(CFURLRef url);
// New decoded path of the URL (a relative URL resolved against its base, dot segments removed), without a final "/" (except for "/" itself). Null when escapes do
// not decode to UTF-8, when the path would hold a 0 character, or for a file URL of another host.
CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle style);
// New decoded last path component ("/" for the root, empty for an empty path); null when the
// escapes do not decode.
CFStringRef CFURLCopyLastPathComponent(CFURLRef url);
// New decoded text after the last "." of the last path component (empty when it ends in ".");
// null when that component has no ".".
CFStringRef CFURLCopyPathExtension(CFURLRef url);
// New URLs with the last path component's extension removed, with ".extension" appended to it
// (escaped), or with a component appended (escaped, "/" kept; a final "/" for a folder). Null for
// a null URL or argument.
CFURLRef CFURLCreateCopyDeletingPathExtension(CFAllocatorRef, CFURLRef url);
CFURLRef CFURLCreateCopyAppendingPathExtension(CFAllocatorRef, CFURLRef url, CFStringRef extension);
CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url, CFStringRef component,
                                               Boolean isDirectory);

// Escaping, in UTF-8 only (null for any other encoding or text that has no UTF-8 form): every
// character outside the URL-safe set (letters, digits, "-._~!$&'()*+,;=:@/") is written as "%XX"
// per UTF-8 byte, so "%", "?", "#", spaces and non-ASCII characters are escaped and an escaped
// name or path always stays a path. Characters in leaveUnescaped stay; those in toEscape are
// escaped although safe. Either set may be null.
CFStringRef CFURLCreateStringByAddingPercentEscapes(CFAllocatorRef, CFStringRef text, CFStringRef leaveUnescaped,
                                                    CFStringRef toEscape, CFStringEncoding encoding);
// New text with every escape decoded except those of the ASCII characters in leaveEscaped (null:
// none decoded). Null when an escape is malformed or the bytes are not UTF-8.
CFStringRef CFURLCreateStringByReplacingPercentEscapes(CFAllocatorRef, CFStringRef text, CFStringRef leaveEscaped);
