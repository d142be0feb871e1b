#include "core/files/file_refusals.h"

#include "core/text/translation.h"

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

namespace {

// The translated template with the path's last component for **1** and the text for **2**.
CFStringRef copyMessage(CFStringRef english, const std::string& path, CFStringRef text)
{
    CFMutableStringRef message = CFStringCreateMutableCopy(nullptr, 0, KQTranslate(english, CFSTR("message")));
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::filesystem::path(path).filename().string()));
    CFStringFindAndReplace(message, CFSTR("**1**"), name.get(), CFRangeMake(0, CFStringGetLength(message)), 0);
    CFStringFindAndReplace(message, CFSTR("**2**"), text, CFRangeMake(0, CFStringGetLength(message)), 0);
    return message;
}

}  // namespace

CFStringRef FILE__Copy_Cannot_Open_Message(const std::string& path, platform::FileReadFailure failure)
{
    return copyMessage(CFSTR("The document \"**1**\" could not be opened: **2**."), path, FILE__Read_Failure_Reason(failure));
}

CFStringRef FILE__Copy_Cannot_Open_Message(const std::string& path, CFStringRef why)
{
    return copyMessage(CFSTR("The document \"**1**\" could not be opened. **2**"), path, why);
}

CFStringRef FILE__Copy_Opened_In_Part_Message(const std::string& path, CFStringRef why)
{
    return copyMessage(CFSTR("The document \"**1**\" could be opened only in part. **2**"), path, why);
}

CFStringRef FILE__Copy_Opened_In_Part_Message(const std::string& path, std::span<const FilePartRead> parts)
{
    const auto why = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    for (const FilePartRead& part : parts) {
        if (!part.notRead)
            continue;
        if (CFStringGetLength(why.get()) > 0)
            CFStringAppend(why.get(), CFSTR(" "));
        CFStringAppend(why.get(), CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(part.sentence)).get());
    }
    return CFStringGetLength(why.get()) > 0 ? FILE__Copy_Opened_In_Part_Message(path, why.get()) : nullptr;
}

CFStringRef FILE__Copy_Replace_Opened_In_Part_Question(const std::string& path)
{
    return copyMessage(CFSTR("The document \"**1**\" could be opened only in part. Saving it over its file loses what "
                             "could not be read. Replace the file?"),
                       path, CFSTR(""));
}
