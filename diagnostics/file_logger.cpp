#include "diagnostics/file_logger.h"

#include "core/files/file_paths.h"
#include "core/files/well_known_folders.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/json.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"
#include "platform/saving/replacement_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr char kStartingText[] = "{\"Scripts overall time\":[],\"Dropped frame\":{}}";
constexpr std::uintmax_t kLargestAutoLog = 16u << 20;

const CFStringRef kScriptsOverallTime = CFSTR("Scripts overall time");

// The file's object, or the starting object when the text is not a JSON object.
CFRef<CFTypeRef> logObject(const std::string& text, const std::string& file)
{
    CFRef<CFTypeRef> object = JSONObjectWithData(text);
    if (object && CFGetTypeID(object.get()) == CFDictionaryGetTypeID())
        return object;
    std::fprintf(stderr, "KQFileLogger: %s is not a JSON object; it starts afresh\n", file.c_str());
    return JSONObjectWithData(kStartingText);
}

// Appends the value to the array of "Scripts overall time", or sets any other member to it.
void appendDataTo_withObject(CFStringRef member, CFTypeRef value)
{
    const std::string file = KQFileLogger::path();
    if (file.empty())
        return;
    std::error_code error;
    std::string text = kStartingText;
    if (std::filesystem::exists(file, error)) {
        if (std::filesystem::file_size(file, error) > kLargestAutoLog || error)
            return;
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const CFRef<CFTypeRef> object = logObject(text, file);
    const auto members = static_cast<CFMutableDictionaryRef>(const_cast<void*>(object.get()));
    if (CFEqual(member, kScriptsOverallTime)) {
        const CFTypeRef times = CFDictionaryGetValue(members, member);
        const bool isArray = times && CFGetTypeID(times) == CFArrayGetTypeID();
        const auto appended = CFRef<CFMutableArrayRef>::adopt(
            isArray ? CFArrayCreateMutableCopy(nullptr, 0, static_cast<CFArrayRef>(times))
                    : CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        CFArrayAppendValue(appended.get(), value);
        CFDictionarySetValue(members, member, appended.get());
    } else {
        CFDictionarySetValue(members, member, value);
    }
    const std::optional<std::string> json = dataWithJSONObject(object.get(), true);
    platform::saving::ReplacementFile replacement(file);
    if (!json || !replacement.valid() || !replacement.write(*json) || !replacement.commit())
        std::fprintf(stderr, "KQFileLogger: could not write %s\n", file.c_str());
}

} // namespace

std::string KQFileLogger::path()
{
    FSRef folder{};
    FILE__Get_or_Create_Application_TEMPORARY_file_directory__809(&folder);
    CFStringRef folderPath = FILE__Copy_FSRef_to_NSString(&folder);
    if (!folderPath || CFStringGetLength(folderPath) == 0)
        return {};
    return (std::filesystem::path(CFStringToUTF8(folderPath)) / "KQAutoLog.json").string();
}

void KQFileLogger::writeScriptOverTimeToFile(double seconds)
{
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &seconds));
    appendDataTo_withObject(kScriptsOverallTime, number.get());
}

void KQFileLogger::writeDropFrameToFile_captureDuration(CFTypeRef frames, CFTypeRef duration)
{
    const void* keys[] = {CFSTR("Number of frame dropped"), CFSTR("Capture duration")};
    const void* values[] = {frames, duration};
    if (!frames || !duration)
        return;
    const auto record = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    appendDataTo_withObject(CFSTR("Dropped frame"), record.get());
}
