#include "ui/preferences/preferences_folder.h"

#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/saving/replacement_file.h"
#include "core/text/multibyte_fields.h"

#include <cerrno>
#include <cstring>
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

OSErr APPLICATION_PREFERENCES___Open_File(CFStringRef name, FSIORefNum& file)
{
    file = 0;
    const std::string path = APPLICATION_PREFERENCES___Path_for_Name(name);
    if (path.empty())
        return -1;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return fnfErr;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > static_cast<std::uintmax_t>(kPreferencesFileMaxBytes))
        return -1;
    return FS_Open_File(path.c_str(), false, file);
}

bool APPLICATION_PREFERENCES___Write_File_Whole(CFStringRef name, const std::function<void(FSIORefNum file)>& fill)
{
    const std::string path = APPLICATION_PREFERENCES___Path_for_Name(name);
    FSIORefNum memory = 0;
    if (path.empty() || FS_Open_Memory_File({}, memory) != noErr)
        return false;
    fill(memory);
    const std::string bytes = FS_Memory_File_Contents(memory);
    const OSErr filled = FS_Close_File(memory);
    if (filled != noErr)
        errno = filled == dskFulErr ? ENOSPC : EIO;
    platform::saving::ReplacementFile file(path);
    if (filled == noErr && file.valid() && file.write(bytes) && file.commit())
        return true;
    platform::logSaveFailure(path, std::strerror(errno));
    return false;
}

SInt32 APPLICATION_PREFERENCES__Simple_Save__DEP(CFStringRef name, const long* values, SInt32 count)
{
    if (!values)
        return 0;
    APPLICATION_PREFERENCES___Write_File_Whole(name, [&](FSIORefNum file) {
        for (SInt32 i = 0; i < count; ++i)
            std::ignore = FS_Write_Num(static_cast<double>(values[i]), 0, file, kFieldCR);
    });
    return 0;
}

SInt32 APPLICATION_PREFERENCES__Simple_LOAD__DEP(CFStringRef name, long* values, SInt32 count)
{
    FSIORefNum file = 0;
    if (!values || APPLICATION_PREFERENCES___Open_File(name, file) != noErr)
        return -1;
    OSErr code = noErr;
    for (SInt32 i = 0; i < count && code == noErr; ++i) {
        long value = 0;
        code = FS_Read_Num(value, file);
        if (code == noErr)
            values[i] = value;
    }
    const OSErr closed = FS_Close_File(file);
    return closed != noErr ? closed : code;
}

SInt32 Save_Handle_data_and_Handle_Size_in_Preferences_as(CFStringRef name, Handle block, long value)
{
    const Size size = block ? GetHandleSize(block) : 0;
    const bool written = APPLICATION_PREFERENCES___Write_File_Whole(name, [&](FSIORefNum file) {
        std::ignore = FS_Write_Num(static_cast<double>(value), 0, file, kFieldCR);
        std::ignore = FS_Write_Num(static_cast<double>(size), 0, file, kFieldCR);
        long count = static_cast<long>(size);
        if (count > 0)
            std::ignore = FSWrite_(file, count, *block);
    });
    return written ? 1 : 0;
}

SInt32 Read_Handle_data_and_Handle_Size_in_Preferences(CFStringRef name, Handle& block, long& size)
{
    size = 0;
    FSIORefNum file = 0;
    const OSErr opened = APPLICATION_PREFERENCES___Open_File(name, file);
    if (opened == fnfErr || APPLICATION_PREFERENCES___Path_for_Name(name).empty())
        return 0;
    if (opened != noErr)
        return 1;
    long value = 0;
    long wanted = 0;
    SInt64 position = 0;
    SInt64 length = 0;
    std::ignore = FS_Read_Num(value, file);
    std::ignore = FS_Read_Num(wanted, file);
    if (FS_Get_Position(file, position) != noErr || FS_Get_Size(file, length) != noErr || wanted < 0 ||
        wanted > length - position) {
        std::ignore = FS_Close_File(file);
        return 1;
    }
    block = NewHandleClear(static_cast<Size>(wanted) + 5);
    if (!block) {
        std::ignore = FS_Close_File(file);
        return 1;
    }
    size = wanted;
    std::ignore = FSRead_(file, size, *block);
    return FS_Close_File(file);
}

SInt32 APPLICATION_PREFERENCES___Read_cfMut__707(CFStringRef name, CFMutableStringRef& text)
{
    if (CFStringGetLength(name) == 0 || text)
        return 0;
    FSIORefNum file = 0;
    const OSErr opened = APPLICATION_PREFERENCES___Open_File(name, file);
    if (opened != noErr)
        return opened;
    text = CFStringCreateMutable(kCFAllocatorDefault, 0);
    FS_Read_Multibyte_cfStr_whole_file__y703(text, file, kCFStringEncodingUnicode);
    std::ignore = FS_Close_File(file);
    return 0;
}

SInt32 APPLICATION_PREFERENCES___Write_cfMut__707(CFStringRef name, CFStringRef text)
{
    if (CFStringGetLength(name) == 0 || !text)
        return 0;
    APPLICATION_PREFERENCES___Write_File_Whole(name, [&](FSIORefNum file) { FS_Write_cfStr_MultiByte__DEP(text, file); });
    return 0;
}
