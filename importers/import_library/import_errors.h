// The import library's errors: domain "com.larkfield.import", twelve codes with their messages.
// Every failure of the library is one of these, with the underlying error (a file system or parser
// error) and the URL when there is one.
#pragma once

#include "platform/cf/error.h"

#include <string>

extern const CFStringRef ZBImportErrorDomain;   // "com.larkfield.import"
extern const CFStringRef ZBUnderlyingErrorKey;  // "NSUnderlyingError"
extern const CFStringRef ZBErrorURLKey;         // "NSURL"

enum ZBImportErrorCode : CFIndex {
    ZBImportErrorUnableToOpenFile = 1001,
    ZBImportErrorInvalidContent = 1012,
    ZBImportErrorNotImplemented = 1013,
    ZBImportErrorWrongFileFormat = 1100,
    ZBImportErrorUnsupportedTimelineType = 1101,
    ZBImportErrorNoDataForPeriod = 1102,
    ZBImportErrorClipCountMismatch = 1200,
    ZBImportErrorClipNotComposable = 1201,
    ZBImportErrorClipComposition = 1202,
    ZBImportErrorClipPreparation = 1203,
    ZBImportErrorReaderWriterStart = 1204,
    ZBImportErrorClipsImport = 1205,
};

// Where a failing operation puts its error: may be null. The caller owns what it receives.
using ZBErrorOut = CFRef<CFErrorRef>*;

class ZBImportErrors {
public:
    // An error of the domain with the code's message; the underlying error and the URL (a text)
    // only when given.
    static CFRef<CFErrorRef> errorWithCode_underlyingError_URL(CFIndex code, CFErrorRef underlying, CFStringRef url);
    static CFRef<CFErrorRef> errorWithCode_underlyingError(CFIndex code, CFErrorRef underlying);
    // The code's message, translated through the main strings table; null for any other code.
    static CFRef<CFStringRef> localizedDescriptionWithErrorCode(CFIndex code);
};

// Fills out (when not null) with a new error of the code.
void ZBSetError(ZBErrorOut out, CFIndex code, CFErrorRef underlying = nullptr, CFStringRef url = nullptr);
// An error of the POSIX domain for errno's value, described by the system's text, for underlying errors.
CFRef<CFErrorRef> ZBPosixError(int code);
// An underlying error of the domain with a description (a parser's message).
CFRef<CFErrorRef> ZBDescribedError(CFStringRef domain, const std::string& description);
// The localized description of an error, UTF-8; empty for null.
std::string ZBErrorDescription(CFErrorRef error);
// The underlying error of an error of the library, or null.
CFErrorRef ZBUnderlyingError(CFErrorRef error);
