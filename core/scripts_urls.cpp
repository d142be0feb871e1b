// Scripts, URLs, permissions, Finder flags and the developer switches of the desktop.
#include "core/scripts_urls.h"

#include "core/console.h"
#include "core/error_log.h"
#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "core/text/string_conversions.h"
#include "platform/appkit/services/file_system.h"
#include "platform/appkit/services/task.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using URL = CFRef<CFURLRef>;
using String = CFRef<CFStringRef>;

constexpr unsigned char kBullet = 165;   // stands for a double quote in one-line scripts

// Runs the program (looked up in PATH) with the arguments, without a shell, and waits for it: its
// exit status, -1 when it could not run or did not end by itself.
int runProgram(const std::vector<std::string>& arguments)
{
    return platform::runTask({arguments.front(), {arguments.begin() + 1, arguments.end()}}).exitStatus;
}

SInt32 runBoth(const std::vector<std::string>& setting, const std::vector<std::string>& restart)
{
    if (runProgram(setting) != 0)
        return -1;
    return runProgram(restart) == 0 ? 0 : -1;
}

// Hands an absolute URL to the desktop's opener; false when it is not one or cannot be handed on.
bool openURL(CFURLRef url)
{
    if (!url)
        return false;
    String scheme = String::adopt(CFURLCopyScheme(url));
    std::optional<std::string> text = platform::text::encode(CFURLGetString(url)->characters(), kCFStringEncodingUTF8);
    return scheme && text && platform::startDetachedTask("xdg-open", {*text});
}

SInt32 widenPermissions(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error)
        return -1;
    const auto wanted = static_cast<std::filesystem::perms>(
        (std::filesystem::is_directory(status) ? 0777 : 0666) & ~platform::fileCreationMask());
    if ((status.permissions() & wanted) == wanted)
        return 0;
    std::filesystem::permissions(path, wanted, std::filesystem::perm_options::add, error);
    return error ? -1 : 0;
}

// Reads, changes and writes back the Finder flags of the item.
template <typename Change>
SInt32 changeFinderFlags(const FSSpec* fss, Change change)
{
    FSRef ref;
    if (OSErr err = FSpMakeFSRef(fss, &ref); err != noErr)
        return err;
    FSCatalogInfo info{};
    if (OSErr err = FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr); err != noErr)
        return err;
    info.finderInfo.finderFlags = change(info.finderInfo.finderFlags);
    return FSSetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info);
}

}  // namespace

NSString* AppleScript_EXECUTE(CFStringRef)
{
    return nullptr;
}

OSStatus LowRunAppleScript(const void*, long, AEDesc*)
{
    return paramErr;
}

OSStatus SimpleRunAppleScript(const char* script)
{
    return LowRunAppleScript(script, script ? static_cast<long>(std::strlen(script)) : 0, nullptr);
}

SInt32 Do_Single_Line_APPLESCRIPT(ConstStr255Param script)
{
    std::string text(reinterpret_cast<const char*>(script + 1), script[0]);
    std::replace(text.begin(), text.end(), static_cast<char>(kBullet), '"');
    std::ignore = SimpleRunAppleScript(text.c_str());
    return 0;
}

SInt32 LaunchURL(ConstStr255Param url)
{
    CFStringRef text = nullptr;
    Copy_pStr_to_cfString(url, &text);
    String owned = String::adopt(text);
    URL parsed = URL::adopt(text ? CFURLCreateWithString(nullptr, text, nullptr) : nullptr);
    return openURL(parsed) ? 0 : 1;
}

SInt32 LaunchURL(const FSSpec* fss, SInt32)
{
    FSRef ref;
    if (FSSpec_to_FSRef(fss, &ref) != noErr)
        return 0;
    URL url = URL::adopt(CFURLCreateFromFSRef(nullptr, &ref));
    if (!url)
        return 0;
    Show(PSTR("FILE:  "), 1);
    Show(CFURLGetString(url), -1);
    openURL(url);
    return 0;
}

SInt32 LaunchURL(ConstStr255Param, SInt32)
{
    return 0;
}

SInt32 MakeWritableByAll_(CFStringRef posixPath)
{
    std::optional<std::string> path = core::files::utf8Path(posixPath);
    return path ? widenPermissions(*path) : -1;
}

SInt32 MakeWritableByAll_NSURL(CFURLRef url)
{
    std::optional<std::string> path = core::files::utf8Path(url);
    if (!path)
        return -1;
    if (widenPermissions(*path) != 0) {
        Bug(CFSTR("Error MakeWritableByAll_NSURL"));
        return -1;
    }
    return 0;
}

SInt32 MakeWritableByAll_(const FSRef* ref)
{
    URL url = URL::adopt(CFURLCreateFromFSRef(nullptr, ref));
    std::optional<std::string> path = core::files::utf8Path(url.get());
    if (!path)
        return -1;
    return widenPermissions(*path);
}

SInt32 Set_Invisible_Bit(const FSSpec* fss)
{
    return Set_Invisible_Bit(fss, 1);
}

SInt32 Set_Invisible_Bit(const FSSpec* fss, SInt32 flag)
{
    return changeFinderFlags(fss, [flag](UInt16 flags) {
        return static_cast<UInt16>(flag ? flags | kIsInvisible : flags ^ kIsInvisible);
    });
}

SInt32 Set_Custom_Icon_Bit(const FSSpec* fss)
{
    return changeFinderFlags(fss, [](UInt16 flags) {
        if (flags & kHasCustomIcon)
            return flags;
        return static_cast<UInt16>((flags | kHasCustomIcon) & ~kHasBeenInited);
    });
}

SInt32 Get_File_Size_MB_FSSpec(const FSSpec* fss, double* size)
{
    if (!size)
        return -1;
    *size = 0;
    FSRef ref;
    FSCatalogInfo info{};
    if (FSpMakeFSRef(fss, &ref) != noErr ||
        FSGetCatalogInfo(&ref, kFSCatInfoDataSizes, &info, nullptr, nullptr, nullptr) != noErr)
        return -1;
    *size = static_cast<double>(info.dataLogicalSize) / 1048576.0;
    return 0;
}

SInt32 Get_CURRENT_USER_fss(ConstStr255Param name, FSSpec* out)
{
    FSVolumeRefNum volume;
    SInt32 folder;
    OSErr err = FindFolder(kOnAppropriateDisk, kCurrentUserFolderType, kDontCreateFolder, &volume, &folder);
    if (err != noErr) {
        Bug(CFSTR("Get_CURRENT_USER_fss"), err);
        return err;
    }
    err = FSMakeFSSpec(volume, folder, name, out);
    return err == fnfErr ? 0 : err;
}

OSStatus Quit_Finder()
{
    return SimpleRunAppleScript("tell application \"Finder\" to quit");
}

OSStatus Start_Finder()
{
    return SimpleRunAppleScript("tell application \"Finder\" to run");
}

SInt32 Dock_no_glass()
{
    return runBoth({"defaults", "write", "com.apple.dock", "no-glass", "-bool", "TRUE"}, {"killall", "Dock"});
}

SInt32 Dock_glass()
{
    return runBoth({"defaults", "write", "com.apple.dock", "no-glass", "-bool", "FALSE"}, {"killall", "Dock"});
}

SInt32 Invisible_files_show()
{
    return runBoth({"defaults", "write", "com.apple.finder", "AppleShowAllFiles", "-bool", "YES"},
                   {"killall", "Finder"});
}

SInt32 Invisible_files_hide()
{
    return runBoth({"defaults", "write", "com.apple.finder", "AppleShowAllFiles", "-bool", "NO"},
                   {"killall", "Finder"});
}
