#include "core/file_refusals.h"

#include "core/translation.h"

#include <filesystem>

NSString* FILE__Read_Failure_Reason(platform::FileReadFailure failure)
{
    using platform::FileReadFailure;
    switch (failure) {
    case FileReadFailure::none: return KQTranslate(CFSTR("the file can be read"), CFSTR("message"));
    case FileReadFailure::missing: return KQTranslate(CFSTR("the file is missing"), CFSTR("message"));
    case FileReadFailure::accessDenied:
        return KQTranslate(CFSTR("you do not have permission to read it"), CFSTR("message"));
    case FileReadFailure::folder: return KQTranslate(CFSTR("it is a folder, not a file"), CFSTR("message"));
    case FileReadFailure::notAFile:
        return KQTranslate(CFSTR("it is a named pipe, socket or device, not a file"), CFSTR("message"));
    case FileReadFailure::systemFile: return KQTranslate(CFSTR("it is a system file, not a document"), CFSTR("message"));
    case FileReadFailure::tooLarge: return KQTranslate(CFSTR("the file is too large"), CFSTR("message"));
    case FileReadFailure::readError: return KQTranslate(CFSTR("the file could not be read from the disk"), CFSTR("message"));
    }
    return nullptr;
}

CFStringRef FILE__Copy_Cannot_Open_Message(const std::string& path, platform::FileReadFailure failure)
{
    CFMutableStringRef message = CFStringCreateMutableCopy(
        nullptr, 0, KQTranslate(CFSTR("The document \"**1**\" could not be opened: **2**."), CFSTR("message")));
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::filesystem::path(path).filename().string()));
    CFStringFindAndReplace(message, CFSTR("**1**"), name.get(), CFRangeMake(0, CFStringGetLength(message)), 0);
    CFStringFindAndReplace(message, CFSTR("**2**"), FILE__Read_Failure_Reason(failure),
                           CFRangeMake(0, CFStringGetLength(message)), 0);
    return message;
}
