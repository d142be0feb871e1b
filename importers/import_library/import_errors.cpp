// The import library's error domain, codes and messages.
#include "importers/import_library/import_errors.h"

#include "platform/appkit/bundle.h"

#include <cstring>
#include <vector>

const CFStringRef ZBImportErrorDomain = CFSTR("com.larkfield.import");
const CFStringRef ZBUnderlyingErrorKey = CFSTR("NSUnderlyingError");
const CFStringRef ZBErrorURLKey = CFSTR("NSURL");

namespace {

const char* messageOfCode(CFIndex code)
{
    switch (code) {
    case ZBImportErrorUnableToOpenFile: return "Unable to open file";
    case ZBImportErrorInvalidContent: return "File contains invalid content";
    case ZBImportErrorNotImplemented: return "API not yet implemented";
    case ZBImportErrorWrongFileFormat: return "File is not of correct file format";
    case ZBImportErrorUnsupportedTimelineType: return "Unsupported timeline type";
    case ZBImportErrorNoDataForPeriod: return "Timeline does not contain data for specified period";
    case ZBImportErrorClipCountMismatch: return "Video clips number doesn't match number of rows in the CSV file";
    case ZBImportErrorClipNotComposable: return "Video clip is not composable";
    case ZBImportErrorClipComposition: return "Video clip composition error";
    case ZBImportErrorClipPreparation: return "Video clip import preparation error";
    case ZBImportErrorReaderWriterStart: return "Video clip Reader/Writer start error";
    case ZBImportErrorClipsImport: return "Video clips import error";
    default: return nullptr;
    }
}

CFRef<CFErrorRef> errorWithInfo(CFStringRef domain, CFIndex code, const std::vector<std::pair<CFStringRef, CFTypeRef>>& entries)
{
    std::vector<const void*> keys;
    std::vector<const void*> values;
    for (const auto& [key, value] : entries) {
        if (value) {
            keys.push_back(key);
            values.push_back(value);
        }
    }
    CFRef<CFDictionaryRef> info = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys.data(), values.data(), static_cast<CFIndex>(keys.size()),
                           &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    return CFRef<CFErrorRef>::adopt(CFErrorCreate(nullptr, domain, code, info.get()));
}

}  // namespace

CFRef<CFStringRef> ZBImportErrors::localizedDescriptionWithErrorCode(CFIndex code)
{
    const char* message = messageOfCode(code);
    if (!message)
        return {};
    CFRef<CFStringRef> key = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(message));
    CFRef<CFStringRef> translated =
        CFRef<CFStringRef>::adopt(CFBundleCopyLocalizedString(CFBundleGetMainBundle(), key.get(), CFSTR(""), nullptr));
    return translated && CFStringGetLength(translated.get()) > 0 ? translated : key;
}

CFRef<CFErrorRef> ZBImportErrors::errorWithCode_underlyingError_URL(CFIndex code, CFErrorRef underlying, CFStringRef url)
{
    CFRef<CFStringRef> description = localizedDescriptionWithErrorCode(code);
    return errorWithInfo(ZBImportErrorDomain, code,
                         {{kCFErrorLocalizedDescriptionKey, description.get()}, {ZBUnderlyingErrorKey, underlying}, {ZBErrorURLKey, url}});
}

CFRef<CFErrorRef> ZBImportErrors::errorWithCode_underlyingError(CFIndex code, CFErrorRef underlying)
{
    return errorWithCode_underlyingError_URL(code, underlying, nullptr);
}

void ZBSetError(ZBErrorOut out, CFIndex code, CFErrorRef underlying, CFStringRef url)
{
    if (out)
        *out = ZBImportErrors::errorWithCode_underlyingError_URL(code, underlying, url);
}

CFRef<CFErrorRef> ZBPosixError(int code)
{
    return ZBDescribedError(CFSTR("NSPOSIXErrorDomain"), std::strerror(code));
}

CFRef<CFErrorRef> ZBDescribedError(CFStringRef domain, const std::string& description)
{
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(description));
    return errorWithInfo(domain, 0, {{kCFErrorLocalizedDescriptionKey, text.get()}});
}

std::string ZBErrorDescription(CFErrorRef error)
{
    if (!error)
        return {};
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFErrorCopyDescription(error));
    return CFStringToUTF8(text.get());
}

CFErrorRef ZBUnderlyingError(CFErrorRef error)
{
    if (!error)
        return nullptr;
    CFTypeRef value = CFDictionaryGetValue(error->userInfo(), ZBUnderlyingErrorKey);
    return value && CFGetTypeID(value) == CFErrorGetTypeID() ? static_cast<CFErrorRef>(const_cast<void*>(value)) : nullptr;
}
