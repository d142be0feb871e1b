// New empty movie packages.
#include "timeline/documents/empty_package.h"

#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "core/text/translation.h"
#include "importers/shared/movie_package_creation.h"
#include "movie/movie_reference_file.h"
#include "movie/user_data_text.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/save_panels.h"
#include "timeline/documents/unique_names.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/screen_updates.h"


#include <cstdlib>
#include <optional>
#include <filesystem>
#include <system_error>

SInt32 TIMELINE__g_dont_link_timeline_with_movie_when_creating_package = 0;
SInt32 NSOPENPANEL__g_remember_CHECK_BOX_state__dont_do_movies_for_COMBINE_Timelines_ = 0;

namespace {

namespace fs = std::filesystem;

constexpr const char* kMoviePackageExtension = "WQpkg";
constexpr const char* kMovieDataFolder = "MOVIE DATA folder";
constexpr Rect kEmptyMovieBox{0, 0, 240, 320};
constexpr SInt32 kScreenUpdateNests = 10;

CFRef<CFStringRef> cfText(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

std::optional<std::string> pathOfRef(const FSRef* ref)
{
    return ref ? core::files::utf8Path(static_cast<CFStringRef>(FILE__Copy_FSRef_to_NSString(ref))) : std::nullopt;
}

bool referenceTo(const std::string& path, FSRef& ref)
{
    return FILE__Copy_NSString_to_FSRef(cfText(path).get(), &ref) == 0;
}

// The empty movie, 320 by 240 with those proportions, as a reference movie named after the package.
bool writeEmptyMovie(const fs::path& package, FSRef* movieFile)
{
    FSRef folder{};
    if (!referenceTo(package.string(), folder))
        return false;
    Movie movie = NewMovie(0);
    SetMovieBox(movie, &kEmptyMovieBox);
    USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(nullptr, movie, 320, 240);
    FSRef written{};
    const std::string name = package.stem().string() + ".mov";
    Save_Movie_as_References__v5_y709(movie, &folder, cfText(name).get(), g_APP_CREATOR, &written);
    DisposeMovie(movie);
    if (movieFile)
        *movieFile = written;
    return fs::is_regular_file(package / name);
}

// The package's files: what was written is removed again when a step fails.
bool fillPackage(const fs::path& package, FSRef* movieFile)
{
    const std::string base = package.stem().string();
    std::string error;
    std::error_code failure;
    const fs::path parts = package / kMovieDataFolder;
    bool madeParts = false;   // a parts folder there already (a recorder's) is kept
    const bool filled = (TIMELINE__g_dont_link_timeline_with_movie_when_creating_package || writeEmptyMovie(package, movieFile)) &&
                        KQMoviePackageCreation::writeEmptyTimeline((package / (base + ".TLcodes")).string(), error) &&
                        ((madeParts = fs::create_directory(parts, failure)) || fs::is_directory(parts, failure));
    if (!filled) {
        fs::remove(package / (base + ".mov"), failure);
        fs::remove(package / (base + ".TLcodes"), failure);
        if (madeParts)
            fs::remove(parts, failure);
    }
    return filled;
}

// Opens the package's timeline with its movie, their windows shown when asked.
SInt32 openPackageTimeline(const fs::path& package, WindowRef& window, NSWindow** cocoaWindow, bool shown)
{
    FSRef timeline{};
    NSWindow* opened = nullptr;
    if (!referenceTo((package / (package.stem().string() + ".TLcodes")).string(), timeline) ||
        Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&timeline, 0, &opened, shown) != 0 || !opened)
        return -1;
    window = opened->windowRef_();
    if (cocoaWindow)
        *cocoaWindow = opened;
    return window ? 0 : -1;
}

// The folder the panels last showed.
std::string lastPanelFolder()
{
    const CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("NSNavLastRootDirectory"));
    if (!stored || CFGetTypeID(stored) != CFStringGetTypeID())
        return {};
    std::string folder = CFStringToUTF8(static_cast<CFStringRef>(stored));
    const char* home = std::getenv("HOME");
    if (folder.starts_with("~") && home)
        folder = home + folder.substr(1);
    return folder;
}

// The name, its index in brackets changed until nothing of that name is in the folder.
std::string uniqueName(const std::string& folder, const std::string& name)
{
    const auto unique = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, cfText(name).get()));
    FILE__Get_UNIQUE_file_name_by_changing_INDEX_if_file_already_exists__1009(cfText(folder).get(), unique.get());
    return CFStringToUTF8(unique.get());
}

// Makes the package whole in a private folder beside its place and moves it there, replacing what
// the user chose to replace. False with nothing left behind when any step fails.
bool buildPackageAt(const fs::path& package)
{
    std::string staging = (package.parent_path() / ".quillmatch-package-XXXXXX").string();
    if (!mkdtemp(staging.data()))
        return false;
    const fs::path built = fs::path(staging) / package.filename();
    std::error_code failure, absent;
    bool made = fs::create_directory(built, failure) && fillPackage(built, nullptr);
    if (made && fs::exists(fs::symlink_status(package, absent)))
        fs::rename(package, fs::path(staging) / "replaced", failure);
    if (made && !failure)
        fs::rename(built, package, failure);
    made = made && !failure;
    fs::remove_all(staging, failure);
    return made;
}

}  // namespace

SInt32 PACKAGE__Create_EMPTY_Movie_and_Linked_Time_Line_Window_inside_EXISTING_package__904(
    const FSRef* package, WindowRef& window, FSRef* movieFile, long show, NSWindow** cocoaWindow)
{
    window = nullptr;
    if (cocoaWindow)
        *cocoaWindow = nullptr;
    if (movieFile)
        *movieFile = FSRef{};
    const std::optional<std::string> path = pathOfRef(package);
    std::error_code failure;
    if (!path || !fs::is_directory(*path, failure) || !fillPackage(*path, movieFile) ||
        openPackageTimeline(*path, window, cocoaWindow, show != 0) != 0)
        return -1;
    TIMELINE__g_dont_link_timeline_with_movie_when_creating_package = 0;
    return 0;
}

CFURLRef PACKAGE__Create_Empty_package_on_Disk_1009(CFStringRef name, WindowRef& out_window, long mode,
                                                   CFStringRef extension)
{
    out_window = nullptr;
    const std::string ending = extension ? CFStringToUTF8(extension) : kMoviePackageExtension;
    platform::SavePanelRequest panel;
    panel.requiredExtension = ending;
    panel.directory = lastPanelFolder();
    if (mode == kEmptyPackageWithMovieChoice) {
        panel.checkboxTitle = CFStringToUTF8(CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("Don't create movie"))).get());
        panel.checkboxState = NSOPENPANEL__g_remember_CHECK_BOX_state__dont_do_movies_for_COMBINE_Timelines_ != 0;
    }
    const std::string offered = uniqueName(panel.directory, (name ? CFStringToUTF8(name) : std::string()) + "." + ending);
    platform::SavePanelAnswer answer;
    const SInt32 result = KQSaveRunModal(panel, cfText(offered).get(), &answer);
    if (!answer.directory.empty())
        NSUserDefaults::standardUserDefaults()->setObject_forKey(cfText(answer.directory).get(),
                                                                CFSTR("NSNavLastRootDirectory"));
    if (mode == kEmptyPackageWithMovieChoice)
        NSOPENPANEL__g_remember_CHECK_BOX_state__dont_do_movies_for_COMBINE_Timelines_ = answer.checkboxState ? 1 : 0;
    CFURLRef made = nullptr;
    if (result == 1 && fs::path(answer.path).extension() != "." + ending) {
        Msg(PSTR("Incorrect file extension."));
    } else if (result == 1) {
        if (mode == kEmptyPackageWithMovieChoice)
            TIMELINE__g_dont_link_timeline_with_movie_when_creating_package =
                NSOPENPANEL__g_remember_CHECK_BOX_state__dont_do_movies_for_COMBINE_Timelines_;
        Disable_Screen_Updates(kScreenUpdateNests);
        if (buildPackageAt(answer.path)) {
            FSRef package{};
            if (referenceTo(answer.path, package))
                FILE__Extension__Hide(&package, 1);
            made = CFURLCreateWithFileSystemPath(nullptr, cfText(answer.path).get(), kCFURLPOSIXPathStyle, true);
            openPackageTimeline(answer.path, out_window, nullptr, true);
        }
        Enable_Screen_Updates(kScreenUpdateNests);
        if (!made)
            Msg(PSTR("The movie package could not be made."));
    }
    TIMELINE__g_dont_link_timeline_with_movie_when_creating_package = 0;
    return made;
}
