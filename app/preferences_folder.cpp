#include "app/preferences_folder.h"

#include "platform/appkit/user_defaults.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"

#include <filesystem>

namespace {

bool isPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

CFMutableDictionaryRef readValueList(const std::string& path)
{
    bool damaged = false;
    CFMutableDictionaryRef values = platform::readSettingsFile(path, &damaged);
    if (values)
        return values;
    return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
}

}  // namespace

std::string APPLICATION_PREFERENCES___Path_for_Name(CFStringRef name)
{
    const std::string fileName = CFStringToUTF8(name);
    if (!isPlainFileName(fileName))
        return {};
    const std::string folder = platform::preferencesFolder();
    if (folder.empty())
        return {};
    return folder + "/" + fileName;
}

SInt32 APPLICATION_PREFERENCES___Does_File_Exist__DEP(CFStringRef name)
{
    const std::string path = APPLICATION_PREFERENCES___Path_for_Name(name);
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error) ? 1 : 0;
}

SInt32 APPLICATION_PREFERENCES___Delete_File(CFStringRef name)
{
    const std::string path = APPLICATION_PREFERENCES___Path_for_Name(name);
    std::error_code error;
    if (!path.empty())
        std::filesystem::remove(path, error);
    return 0;
}

SInt32 APPLICATION_PREFERENCES___PLIST__Set_value_for_Name_and_Key(CFStringRef name, CFStringRef key, long value)
{
    const std::string path = APPLICATION_PREFERENCES___Path_for_Name(name);
    if (path.empty() || !key)
        return -1;
    const CFRef<CFMutableDictionaryRef> values = CFRef<CFMutableDictionaryRef>::adopt(readValueList(path));
    const CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberLongType, &value));
    CFDictionarySetValue(values.get(), key, number.get());
    return platform::writeSettingsFile(path, values.get()) ? 0 : -1;
}

SInt32 APPLICATION_PREFERENCES___PLIST__Get_Value_for_Name_and_Key(CFStringRef name, CFStringRef key, long& value)
{
    const std::string path = APPLICATION_PREFERENCES___Path_for_Name(name);
    if (path.empty() || !key)
        return -1;
    bool damaged = false;
    const CFRef<CFMutableDictionaryRef> values = CFRef<CFMutableDictionaryRef>::adopt(platform::readSettingsFile(path, &damaged));
    if (!values)
        return -1;
    CFTypeRef found = CFDictionaryGetValue(values.get(), key);
    if (!found || CFGetTypeID(found) != CFNumberGetTypeID())
        return -1;
    return CFNumberGetValue(static_cast<CFNumberRef>(found), kCFNumberLongType, &value) ? 0 : -1;
}
