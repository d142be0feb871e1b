#include "capture/older/grabber_package.h"

#include "capture/capture_package.h"
#include "core/text/date_strings.h"
#include "core/files/file_name_rules.h"
#include "core/files/file_paths.h"
#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "platform/appkit/services/file_system.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/string.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/user_folders.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preference_store.h"
#include "ui/preferences/preferences_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {

constexpr std::string_view kReplacedCharacters = ",?[]/=+<>;:|*\"\\";
constexpr int kMaximumNumber = 9999;
constexpr const char* kMovieDataFolder = "MOVIE DATA folder";
const CFStringRef kDefaultDirectoryFile = CFSTR("Default quickstart capture directory");

std::string grabberPackageExtension()
{
    return CFStringToUTF8(FILE__Get_NSString_Extension__MOVIE_PACKAGE__1009());
}

bool isExistingFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

std::string desktopFolder()
{
    FSRef desktop{};
    if (FSFindFolder(kOnAppropriateDisk, kDesktopFolderType, kDontCreateFolder, &desktop) != noErr)
        return {};
    NSString* path = FILE__Copy_FSRef_to_NSString(&desktop);
    return path ? CFStringToUTF8(path) : std::string();
}

void tell(CFStringRef english, const std::string& detail = {})
{
    CFRef<CFStringRef> message = translatedMessage(english);
    std::string text = CFStringToUTF8(message.get());
    if (!detail.empty())
        text += "\n" + detail;
    Msg(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
}

}  // namespace

std::string GRABBER__Default_Movie_Name(CFAbsoluteTime now)
{
    const auto date = CFRef<CFMutableStringRef>::adopt(DATE__Get_Date_for_Movie_Capture(now));
    return CFStringToUTF8(KQTranslate(CFSTR("movie"), CFSTR(""))) + " " + (date ? CFStringToUTF8(date.get()) : "");
}

std::string GRABBER__Cleaned_Movie_Name(const std::string& typed)
{
    std::string name = typed;
    for (char& c : name)
        if (kReplacedCharacters.find(c) != std::string_view::npos)
            c = ' ';
    return name;
}

bool GRABBER__Create_Package(const std::string& folder, const std::string& name, GrabberPackage& package,
                             std::string& reason)
{
    if (!isExistingFolder(folder)) {
        reason = "The folder \"" + folder + "\" does not exist.";
        return false;
    }
    const std::string cleaned = GRABBER__Cleaned_Movie_Name(name);
    if (cleaned.empty() || cleaned == "." || cleaned == "..") {
        reason = "The movie needs a name.";
        return false;
    }
    const std::string extension = "." + grabberPackageExtension();
    for (int n = 1; n <= kMaximumNumber; ++n) {
        const std::string movie = n == 1 ? cleaned : cleaned + " (" + std::to_string(n) + ")";
        const std::string path = folder + "/" + movie + extension;
        if (!platform::createNewFolder(path)) {
            if (errno == EEXIST)
                continue;
            reason = path + ": " + std::strerror(errno);
            return false;
        }
        const std::string data = path + "/" + kMovieDataFolder;
        if (!platform::createNewFolder(data)) {
            reason = data + ": " + std::strerror(errno);
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            return false;
        }
        package = {path, data, movie};
        return true;
    }
    reason = "Every name from \"" + cleaned + "\" to \"" + cleaned + " (" + std::to_string(kMaximumNumber) +
             ")\" is taken in \"" + folder + "\".";
    return false;
}

std::string GRABBER__Quick_Start_Folder()
{
    const std::string folder =
        CFStringToUTF8(Quillmatch_Preferences::string_forPane_withKey(CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder")));
    if (isExistingFolder(folder))
        return folder;
    std::fprintf(stderr, "Could not get default directory so saing to desktop.\n");
    return desktopFolder();
}

SInt32 GRABBER__Ask_and_Create_Package(GrabberPackage& package)
{
    platform::SavePanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Capture movie"), CFSTR("")));
    request.message = CFStringToUTF8(translatedMessage(CFSTR("Type the name of the movie to be saved, then click 'Start capture'.")).get());
    request.proposedName = GRABBER__Default_Movie_Name(CFAbsoluteTimeGetCurrent()) + "." + grabberPackageExtension();
    request.prompt = CFStringToUTF8(KQTranslate(CFSTR("Start capture"), CFSTR("capture window")));
    request.directory = captureDefaultDirectory();
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed || answer.path.empty())
        return -1;
    const size_t slash = answer.path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : answer.path.substr(0, slash);
    std::string name = slash == std::string::npos ? answer.path : answer.path.substr(slash + 1);
    const std::string extension = "." + grabberPackageExtension();
    if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        name.erase(name.size() - extension.size());
    std::string reason;
    if (GRABBER__Create_Package(folder, name, package, reason))
        return 0;
    tell(CFSTR("Could not create the capture package."), reason);
    return -1;
}

SInt32 CAPTURE__Quick_start__Set_Default_Directory()
{
    platform::OpenPanelRequest request;
    request.title = CFStringToUTF8(translatedMessage(CFSTR("Choose a directory to save Quickstart movie.")).get());
    request.chooseFolder = true;
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed || !isExistingFolder(answer.path))
        return -1;
    const CFRef<CFStringRef> folder = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(answer.path));
    APPLICATION_PREFERENCES___Write_cfMut__707(kDefaultDirectoryFile, folder.get());
    Quillmatch_Preferences::setString_forPane_withKey_withString(CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder"),
                                                                 folder.get());
    return 0;
}
