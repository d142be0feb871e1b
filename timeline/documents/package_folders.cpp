#include "timeline/documents/package_folders.h"

#include "core/text/bytestrings.h"
#include "core/console.h"
#include "core/files/file_existence.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/scripts_urls.h"
#include "platform/appkit/services/file_system.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"
#include "platform/toolbox/events.h"
#include "timeline/documents/movie_packages.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preferences_folder.h"


#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr CGKeyCode kEscapeKey = 53;
constexpr SInt32 kBusy = -47;
constexpr SInt32 kFailed = -36;
constexpr const char* kPackageFolderExtension = ".GZpkg";

std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(folder, error); !error && it != std::filesystem::directory_iterator();
         it.increment(error))
        names.push_back(it->path().filename().string());
    return names;
}

// One pass: the number of items deleted; error is set by a failed deletion.
int deletePass(const std::string& folder, SInt32& error)
{
    int deleted = 0;
    for (const std::string& name : entriesOf(folder)) {
        if (error)
            break;
        const std::string path = folder + "/" + name;
        std::error_code failure;
        const std::filesystem::file_type type = std::filesystem::symlink_status(path, failure).type();
        if (failure)
            continue;
        if (type == std::filesystem::file_type::directory) {
            while (!error && deletePass(path, error) > 0) {
            }
            if (error)
                break;
        }
        if (!std::filesystem::remove(path, failure)) {
            error = failure == std::errc::device_or_resource_busy ? kBusy : kFailed;
            break;
        }
        ++deleted;
    }
    return deleted;
}

void tell(ConstStr255Param english, const std::string& name, SInt32 error = 0)
{
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, text.get());
    const CFRef<CFStringRef> number = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(error)));
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, number.get());
    Msg(english);
}

std::string posixPathOf(const FSRef* ref)
{
    const CFStringRef path = ref ? FILE__Copy_FSRef_to_NSString(ref) : nullptr;
    return path ? CFStringToUTF8(path) : std::string();
}

std::string posixPathOf(const FSSpec* spec)
{
    FSRef ref{};
    return spec && FSSpec_to_FSRef(spec, &ref) == 0 ? posixPathOf(&ref) : std::string();
}

bool isRealFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(std::filesystem::symlink_status(path, error));
}

SInt32 openToEveryone(const std::string& path)
{
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return MakeWritableByAll_(text.get());
}

// Opens every item inside the folder to everyone, a folder's contents before the folder itself;
// links are passed over. False at the first failure.
bool openContents(const std::string& folder)
{
    for (const std::string& name : entriesOf(folder)) {
        const std::string path = folder + "/" + name;
        std::error_code error;
        const std::filesystem::file_type type = std::filesystem::symlink_status(path, error).type();
        if (error || type == std::filesystem::file_type::symlink)
            continue;
        if (type == std::filesystem::file_type::directory && !openContents(path))
            return false;
        if (openToEveryone(path) != 0)
            return false;
    }
    return true;
}

// An FSSpec's name with the text added, when the result still fits one.
bool withSuffix(const FSSpec& spec, const char* suffix, FSSpec& out)
{
    const std::size_t extra = std::strlen(suffix);
    if (spec.name[0] + extra >= sizeof spec.name)
        return false;
    out = spec;
    std::memcpy(out.name + 1 + spec.name[0], suffix, extra);
    out.name[0] = static_cast<unsigned char>(spec.name[0] + extra);
    return true;
}

// The folder the location names, created and opened to everyone; the location then points inside
// it. Its path, or empty when it could not be made. icon_set tells whether its custom-icon flag
// could be set (a file system without the flags counts as set).
std::string makeSupportFolder(FSSpec& location, bool& icon_set)
{
    if (Create_Folder_(&location) != 0) {
        Show_cStr("Could not create folder.", 0);
        return {};
    }
    const SInt32 flag = Set_Custom_Icon_Bit(&location);
    icon_set = flag == noErr || flag == errFSAttributeNotSupported;
    const std::string path = posixPathOf(&location);
    FSSpec inside{};
    Get_FSSpec_inside_Parent_FSSpec(&location, &inside);
    location = inside;
    openToEveryone(path);
    return path;
}

bool chosenFolder(const char* title, FSRef& folder)
{
    UInt32 action = kNavUserActionNone;
    FILE__Navigation_Services_Choose_FOLDER_FSRef_utility__y704(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get(), &folder,
                                                                &action);
    return action == kNavUserActionChoose && FILE__Copy_FSRef_to_NSString(&folder) != nullptr;
}

// The location a save panel names: its folder and a name that fits a location.
bool namedLocation(const char* title, FSSpec& location)
{
    platform::SavePanelRequest request;
    request.title = title;
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed)
        return false;
    const std::string name = answer.path.substr(answer.path.rfind('/') + 1);
    FSRef parent{};
    FSSpec parentSpec{};
    const CFRef<CFStringRef> folder =
        CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(answer.path.substr(0, answer.path.size() - name.size())));
    Str255 pascalName{};
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
    if (!CFStringGetPascalString(text.get(), pascalName, sizeof pascalName, kCFStringEncodingMacRoman) ||
        pascalName[0] == 0 || pascalName[0] >= sizeof location.name || FILE__Copy_NSString_to_FSRef(folder.get(), &parent) != 0 ||
        FSRef_to_FFSpec(&parent, &parentSpec) != 0 || Get_FSSpec_inside_Parent_FSSpec(&parentSpec, &location) != 0) {
        Show_cStr("No location for that name.", 0);
        return false;
    }
    std::copy_n(pascalName, pascalName[0] + 1, location.name);
    return true;
}

constexpr int kMostCodeTries = 20;

bool finderInfoOf(const FSRef& file, FSCatalogInfo& info, OSErr& read)
{
    read = FSGetCatalogInfo(&file, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr);
    return read == noErr;
}

CFRef<CFStringRef> interfaceText(ConstStr255Param name)
{
    return CFRef<CFStringRef>::adopt(name ? CFStringCreateWithPascalString(nullptr, name, TRANSLATE_v2__Get_ENCODING()) : nullptr);
}

SInt32 existsInFolder(OSType folderType, ConstStr255Param name)
{
    const CFRef<CFStringRef> text = interfaceText(name);
    FSRef folder{};
    if (CFStringGetLength(text.get()) == 0 || FSFindFolder(kOnAppropriateDisk, folderType, kDontCreateFolder, &folder) != noErr)
        return 0;
    return FILE__Does_File_or_Folder_Exist(&folder, text.get());
}

// The code's characters; the zero bytes of a code that is not set are left out.
std::string fourCharacters(OSType code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (const char c = static_cast<char>((code >> shift) & 0xFF); c != 0)
            text += c;
    }
    return text;
}

// The code of up to four characters, padded with spaces; false for other text.
bool codeOf(const std::string& text, OSType& code)
{
    if (text.empty() || text.size() > 4)
        return false;
    code = 0;
    for (std::size_t i = 0; i < 4; ++i)
        code = (code << 8) | static_cast<UInt8>(i < text.size() ? text[i] : ' ');
    return true;
}

bool chosenFile(const char* title, FSSpec& file)
{
    platform::OpenPanelRequest request;
    request.title = title;
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    const CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(answer.path));
    FSRef ref{};
    return answer.confirmed && FILE__Copy_NSString_to_FSRef(path.get(), &ref) == 0 && FSRef_to_FFSpec(&ref, &file) == 0;
}

// The text typed into an alert's one field, or nothing when it was cancelled.
std::optional<std::string> typedText(const std::string& question, const std::string& label, const std::string& offered)
{
    platform::Alert alert;
    alert.messageText = question;
    alert.buttons = {"OK", "Cancel"};
    platform::AccessoryControl field;
    field.kind = platform::AccessoryControl::Kind::textField;
    field.label = label;
    field.text = offered;
    field.maxBytes = 255;
    alert.accessory = {field};
    const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(alert);
    if (answer.button != 0 || answer.accessory.empty())
        return std::nullopt;
    return answer.accessory.front().text;
}

void inform(const std::string& text)
{
    platform::Alert alert;
    alert.messageText = text;
    alert.style = platform::AlertStyle::informational;
    platform::prompts().runAlert(alert);
}

bool makeEmptyFile(const std::string& path)
{
    return platform::createNewFile(path);
}

}  // namespace

SInt32 Delete_FOLDER_contents(const FSRef* folder)
{
    const CFStringRef path = folder ? FILE__Copy_FSRef_to_NSString(folder) : nullptr;
    const std::string location = path ? CFStringToUTF8(path) : std::string();
    if (!isRealFolder(location))
        return -1;
    const std::string name = location.substr(location.rfind('/') + 1);
    Str255 pascalName{};
    pascalName[0] = static_cast<unsigned char>(std::min<std::size_t>(name.size(), 255));
    std::copy_n(name.begin(), pascalName[0], pascalName + 1);
    if (!Does_Name_End_with_ANY_type_of_GZ_PACKAGE__ID(pascalName)) {
        tell(PSTR("The folder **1** does not look like it belongs to this software.  It may be safer if you delete "
                  "this folder from the Finder."),
             name);
        return -1;
    }
    SInt32 error = 0;
    while (!CGEventSourceKeyState(kCGEventSourceStateCombinedSessionState, kEscapeKey) && deletePass(location, error) > 0 &&
           !error) {
    }
    if (error) {
        tell(PSTR("Could not completely delete **1**.  Error **2**."), name, error);
        return error;
    }
    return 0;
}

SInt32 MakeWritableByAll_Including_Contents(const FSRef* folder)
{
    const std::string path = posixPathOf(folder);
    if (!isRealFolder(path))
        return fnfErr;
    openToEveryone(path);
    openContents(path);
    return 0;
}

SInt32 Set_All_CONTENTS_File_Permissions_using_PREFERENCES_except_top_level_movie_Reference(const FSRef* package)
{
    if (!package || !Is_FSRef_a_GZ_PACKAGE(package))
        return -1;
    const std::string path = posixPathOf(package);
    openContents(path);
    return openToEveryone(path);
}

SInt32 Create_Movie_Package_Folder(FSSpec* location, SInt32 add_extension)
{
    if (!location)
        return 1;
    FSSpec folder = *location;
    if ((add_extension && !withSuffix(*location, kPackageFolderExtension, folder)) || Create_Folder_(&folder) != 0) {
        Msg(PSTR("Could not create movie folder."));
        return 1;
    }
    FSSpec inside{};
    Get_FSSpec_inside_Parent_FSSpec(&folder, &inside);
    location->vRefNum = inside.vRefNum;
    location->parID = inside.parID;
    openToEveryone(posixPathOf(&folder));
    return 0;
}

SInt32 Create_Folder(FSSpec* location)
{
    bool iconSet = false;
    if (!location || makeSupportFolder(*location, iconSet).empty())
        return 1;
    if (!iconSet) {
        Msg(PSTR("Could not set volume."));
        return 1;
    }
    return 0;
}

OSType Get_File_Type_from_FSSpec(const FSSpec* file)
{
    FSRef ref{};
    FSCatalogInfo info{};
    OSErr read = noErr;
    if (!file || FSSpec_to_FSRef(file, &ref) != 0 || !finderInfoOf(ref, info, read))
        return 0;
    return info.finderInfo.fileType;
}

SInt32 Reset_File_Creator_and_Type_REPEATEDLY(const FSSpec* file, OSType creator, OSType type)
{
    FSRef ref{};
    if (!file || FSSpec_to_FSRef(file, &ref) != 0)
        return 0;
    FSCatalogInfo info{};
    OSErr read = noErr;
    for (int attempt = 0; attempt < kMostCodeTries; ++attempt) {
        if (attempt > 0)
            ::sync();
        if (!finderInfoOf(ref, info, read))
            continue;
        info.finderInfo.fileCreator = creator;
        info.finderInfo.fileType = type;
        const OSErr written = FSSetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info);
        if (!finderInfoOf(ref, info, read) || written == errFSAttributeNotSupported)
            break;
        if (info.finderInfo.fileCreator == creator && info.finderInfo.fileType == type)
            break;
    }
    return read;
}

SInt32 Does_DOCUMENTS_File_Exist(ConstStr255Param name)
{
    return existsInFolder(kDocumentsFolderType, name);
}

SInt32 Does_Desktop_File_Exist(ConstStr255Param name)
{
    return existsInFolder(kDesktopFolderType, name);
}

SInt32 Does_Preferences_File_Exist(ConstStr255Param name)
{
    const CFRef<CFStringRef> text = interfaceText(name);
    return text ? APPLICATION_PREFERENCES___Does_File_Exist__DEP(text.get()) : 0;
}

std::vector<std::string> Support_Folder_Marker_Names(const std::tm& local)
{
    auto joined = [](int a, int b, int c) {
        return std::to_string(a) + "_" + std::to_string(b) + "_" + std::to_string(c);
    };
    return {"_____GZ_folder__", "_____Date_" + joined(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
            "_____Time_" + joined(local.tm_hour, local.tm_min, local.tm_sec)};
}

SInt32 Create_Folder_with_hidden_files(FSSpec* location)
{
    bool iconSet = false;
    const std::string folder = location ? makeSupportFolder(*location, iconSet) : std::string();
    if (folder.empty())
        return 1;
    if (!iconSet)
        Show_cStr("Could not set the folder's custom icon flag.", 0);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    bool made = false;
    for (const std::string& name : Support_Folder_Marker_Names(local))
        made = makeEmptyFile(folder + "/" + name);
    if (!made) {
        Msg(PSTR("Could not set volume."));
        return 1;
    }
    return 0;
}

SInt32 Create_Folder_with_hidden_files_CONST(const FSSpec* location)
{
    if (!location)
        return 1;
    FSSpec copy = *location;
    return Create_Folder_with_hidden_files(&copy);
}

void Open_Chosen_Package_to_Everyone()
{
    FSRef folder{};
    if (chosenFolder("Open package to everyone", folder) &&
        Set_All_CONTENTS_File_Permissions_using_PREFERENCES_except_top_level_movie_Reference(&folder) == -1)
        Show_cStr("Not a movie package.", 0);
}

void Open_Chosen_Folder_to_Everyone()
{
    FSRef folder{};
    if (chosenFolder("Make folder writable by everyone", folder))
        MakeWritableByAll_Including_Contents(&folder);
}

void Create_Named_Support_Folder()
{
    FSSpec location{};
    if (namedLocation("Create support folder", location))
        Create_Folder_with_hidden_files_CONST(&location);
}

void Create_Named_Movie_Package_Folder()
{
    FSSpec location{};
    if (namedLocation("Create movie package folder", location))
        Create_Movie_Package_Folder(&location, 1);
}

void Create_Named_Folder()
{
    FSSpec location{};
    if (namedLocation("Create folder", location))
        Create_Folder(&location);
}

void Set_Chosen_File_Codes()
{
    FSSpec file{};
    if (!chosenFile("Set file type and creator", file))
        return;
    const std::optional<std::string> typed =
        typedText("Type code for the file (the program's creator code is set with it):", "Type",
                  fourCharacters(Get_File_Type_from_FSSpec(&file)));
    OSType type = 0;
    if (!typed)
        return;
    if (!codeOf(*typed, type)) {
        inform("A type code has one to four characters.");
        return;
    }
    Reset_File_Creator_and_Type_REPEATEDLY(&file, g_APP_CREATOR, type);
    inform("Type now '" + fourCharacters(Get_File_Type_from_FSSpec(&file)) + "'.");
}

void Look_for_Named_Marker_File()
{
    const std::optional<std::string> typed = typedText("Look for a file of this name:", "Name", "");
    Str255 name{};
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(typed.value_or("")));
    if (!typed || !CFStringGetPascalString(text.get(), name, sizeof name, TRANSLATE_v2__Get_ENCODING()))
        return;
    const auto answer = [](SInt32 found) { return std::string(found ? "yes" : "no"); };
    inform("Documents: " + answer(Does_DOCUMENTS_File_Exist(name)) + ", Desktop: " + answer(Does_Desktop_File_Exist(name)) +
           ", Preferences: " + answer(Does_Preferences_File_Exist(name)) + ".");
}

void Create_Custom_Icon_File(const FSSpec*) {}

void DoMenu_Import_Codes() {}
