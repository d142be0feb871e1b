// Placing a timeline and its movie in a movie package.
#include "timeline/documents/package_placing.h"

#include "core/files/file_copying.h"
#include "core/files/file_extensions.h"
#include "core/files/file_name_rules.h"
#include "core/files/file_paths.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "movie/qtmovie_files.h"
#include "movie/user_data_text.h"
#include "moviewindow/source/source_movie_storing.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/file_system.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/url.h"
#include "platform/media/qtmovie.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/saving.h"
#include "timeline/documents/volume_checks.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "moviewindow/window_groups.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"


#include <cerrno>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr SInt32 kPackageLevels = 20;
constexpr const char* kMovieDataFolder = "MOVIE DATA folder";

CFRef<CFStringRef> placingText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

bool refOfPath(const std::string& path, FSRef& ref)
{
    return FILE__Copy_NSString_to_FSRef(placingText(path).get(), &ref) == 0;
}

bool insideAPackage(const std::string& path)
{
    FSRef ref{};
    return refOfPath(path, ref) && FILE__Is_Parent_a_GZ_PACKAGE__903(&ref, kPackageLevels) != 0;
}

// The folder URL string of a path, ending in "/".
CFRef<CFStringRef> folderURLString(const std::string& folder)
{
    const auto url = CFRef<CFURLRef>::adopt(
        CFURLCreateWithFileSystemPath(nullptr, placingText(folder).get(), kCFURLPOSIXPathStyle, true));
    return url ? CFRef<CFStringRef>::retain(CFURLGetString(url.get())) : CFRef<CFStringRef>();
}

// The movie window's title, set from the linked movie's name when it is empty.
std::string movieWindowTitle(WindowRef movieWindow, const std::string& moviePath)
{
    NSWindow* window = NSWindow::fromWindowRef(movieWindow);
    std::string title = window && window->title() ? CFStringToUTF8(window->title()) : std::string();
    if (title.empty() && !moviePath.empty() && window) {
        window->setTitle(placingText(fs::path(moviePath).filename().string()).get());
        title = CFStringToUTF8(window->title());
    }
    return title;
}

void tellPackageTaken(const std::string& name, const std::string& folder)
{
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, placingText(name).get());
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, placingText(folder).get());
    Msg(PSTR("A package with the name '**1**' already exists at '**2**'."));
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, nullptr);
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, nullptr);
}

// The user proportions of one cell of the movie's grid of spliced tracks.
void storeCellProportions(QTMovie* movie, double width, double height)
{
    if (!movie)
        return;
    Movie quickTime = movie->quickTimeMovie();
    SInt32 across = 0, down = 0;
    USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(quickTime, &across, &down);
    across = across <= 0 || across >= 1001 ? 1 : across;
    down = down <= 0 || down >= 1001 ? 1 : down;
    USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(movie, quickTime, width / across, height / down);
}

// Opens the timeline of the package with its movie, grouped with its movie window.
void openPackage(const std::string& timelinePath)
{
    FSRef timeline{};
    NSWindow* opened = nullptr;
    if (refOfPath(timelinePath, timeline) && Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&timeline, 0, &opened) == 0 &&
        opened)
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(opened, 1, 0);
}

void removeHalfMadePackage(const std::string& package)
{
    std::error_code ignored;
    fs::remove_all(package, ignored);
}

}  // namespace

std::string Package_Base_Name_from_Title(CFStringRef title)
{
    if (!title)
        return {};
    const auto cleaned = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, title));
    FILE__file_name__Replace_Illegal_characters_with(cleaned.get(), u'_');
    std::string name = CFStringToUTF8(cleaned.get());
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

bool Package_Write_Reference_Movie(const std::string& moviePath, const std::string& referencePath)
{
    FSRef movieFile{};
    QTMovie* movie = refOfPath(moviePath, movieFile) ? QTMOVIE__Open_Movie_from_Disk(&movieFile, 1) : nullptr;
    if (!movie)
        return false;
    const auto url = CFRef<CFURLRef>::adopt(
        CFURLCreateWithFileSystemPath(nullptr, placingText(referencePath).get(), kCFURLPOSIXPathStyle, false));
    FSRef written{};
    if (QTMOVIE__Save_as_Reference_Movie__NSURL(movie, url.get()) != 0 || !refOfPath(referencePath, written))
        return false;
    FILE__Set_Creator(&written);
    return true;
}

SInt32 Package_Relink_Timeline(Time_Line__& timeline, const std::string& folder, const std::string& name,
                               const std::string& moviePath)
{
    FSRef movie{};
    if (!refOfPath(moviePath, movie) || timeline.c_file_ref__linked_Movie().Fill_in_File_Reference_class_using__fsRef(&movie) != 0)
        return -1;
    timeline.set_linked_movie_path(CFRef<CFStringRef>::retain(timeline.c_file_ref__linked_Movie().url_path_cf));
    File_Reference__& file = timeline.timeline_file();
    const auto parent = folderURLString(folder);
    if (!parent)
        return -1;
    if (file.url_parent_PATH_cf)
        CFRelease(file.url_parent_PATH_cf);
    file.url_parent_PATH_cf = CFStringCreateMutableCopy(nullptr, 0, parent.get());
    const std::u16string name16 = platform::text::decodeUTF8KeepingBytes(name);
    if (name16.size() > 255)
        return -1;
    file.file_or_folder_name_HFSUni.length = static_cast<UInt16>(name16.size());
    std::copy(name16.begin(), name16.end(), file.file_or_folder_name_HFSUni.unicode);
    // A file not written yet is known by its folder's volume, so that the save needs no panel.
    FSRef folderRef{};
    if (refOfPath(folder, folderRef))
        std::ignore = VOLUME_INFO__Get_FSVolumeRefNum_FSRef(&folderRef, timeline.file_spec().vRefNum);
    return file.Make_URL_File_path_from_Parent_FSRef_and_HFSUniStr255_file_name() == 0 ? 0 : -1;
}

SInt32 PACKAGE__Place_timeline_and_movie_in_a_package()
{
    WindowRef timelineWindow = nullptr, movieWindow = nullptr;
    if (!Get_Front_Timeline_and_Source_movie_Pair(timelineWindow, movieWindow)) {
        Msg(PSTR("Could not find a suitable timeline and movie."));
        return 0;
    }
    PACKAGE__Place_timeline_and_movie_in_a_package(timelineWindow, movieWindow);
    return 0;
}

SInt32 PACKAGE__Place_timeline_and_movie_in_a_package(WindowRef timelineWindow, WindowRef movieWindow)
{
    Time_Line__* timeline = Window_Exists(timelineWindow) && Window_Exists(movieWindow) ? timelineOfWindow(timelineWindow)
                                                                                          : nullptr;
    Source_Movie_Class__* source = timeline ? timeline->Get_Source_Movie_Class() : nullptr;
    QTMovie* movie = source ? source->qt_movie.get() : nullptr;
    if (!movie)
        return 0;
    const std::string moviePath = Package_Local_Path(timeline->c_file_ref__linked_Movie().url_path_cf);
    if (moviePath.empty()) {
        Msg(PSTR("Could not find link with movie."));
        return 0;
    }
    std::error_code missing;
    if (!fs::is_regular_file(moviePath, missing)) {
        Msg(PSTR("Could not find the movie at the correct location."));
        return 1;
    }
    if (insideAPackage(moviePath)) {
        Msg(PSTR("The movie is already inside a package."));
        return 0;
    }
    double width = 0, height = 0;
    MOVIE__Get_Proportions_best_method(movie->quickTimeMovie(), &width, &height);
    Rect box{};
    GetMovieBox(movie->quickTimeMovie(), &box);

    const std::string title = movieWindowTitle(movieWindow, moviePath);
    if (title.empty()) {
        Msg(PSTR("The movie window does not have a valid name."));
        return 0;
    }
    const std::string base = Package_Base_Name_from_Title(placingText(title).get());
    if (base.empty()) {
        Msg(PSTR("Could not get window name."));
        return 0;
    }
    const fs::path parent = fs::path(moviePath).parent_path();
    const fs::path package = parent / (base + ".WQpkg");
    if (!platform::createNewFolder(package.string())) {
        const int error = errno;
        if (error == EEXIST) {
            tellPackageTaken(package.filename().string(), parent.string());
            return dupFNErr;
        }
        Msg(PSTR("Error creating folder."));
        return ioErr;
    }
    const fs::path movieData = package / kMovieDataFolder;
    if (!platform::createNewFolder(movieData.string())) {
        removeHalfMadePackage(package.string());
        return ioErr;
    }
    std::string moved;
    if (const SInt32 error = FILE__Move_File_to_directory(moviePath, movieData.string(), moved); error != 0) {
        removeHalfMadePackage(package.string());
        Msg(PSTR("Could not correctly move movie file."));
        return error;
    }
    const std::string reference = (package / (base + ".mov")).string();
    Package_Write_Reference_Movie(moved, reference);

    const std::string oldTimeline = Package_Local_Path(timeline->timeline_file().url_path_cf);
    Package_Relink_Timeline(*timeline, package.string(), base + ".TLcodes", fs::exists(reference) ? reference : moved);
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(nullptr, timelineWindow, 0);

    SetMovieBox(movie->quickTimeMovie(), &box);
    storeCellProportions(movie, width, height);
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(nullptr, timelineWindow, 0);
    WINDOW__Close_Dispose_Window(timelineWindow);
    FSRef packageRef{};
    if (refOfPath(package.string(), packageRef))
        FILE__Extension__Hide(&packageRef, 1);
    openPackage((package / (base + ".TLcodes")).string());

    std::error_code ignored;
    if (!oldTimeline.empty() && fs::exists(oldTimeline, ignored) && !insideAPackage(oldTimeline) &&
        MSG_YES_NO_trans(PSTR("The timeline has been copied to the package.  Do you wish to remove the original "
                              "timeline file?")) == 1)
        fs::remove(oldTimeline, ignored);
    return 0;
}
