#include "documents/documents_from_disk.h"

#include <string>

#include "analysis/matrix/matrix_window.h"
#include "analysis/spreadsheet/package_saving.h"
#include "core/cf_strings.h"
#include "core/console.h"
#include "core/file_existence.h"
#include "core/file_extensions.h"
#include "core/file_paths.h"
#include "core/window_types.h"
#include "movie/organiser/organiser_window.h"
#include "movie/outputs/text_window.h"
#include "movie/player/movie_opening.h"
#include "platform/appkit/window.h"
#include "timeline/documents/combining.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/edit_list_commands.h"
#include "timeline/documents/shared_capture_following.h"
#include "timeline/model/time_line.h"
#include "timeline/model/window_timeline.h"
#include "ui/window_existence.h"
#include "ui/window_registry.h"

#include <algorithm>
#include <array>

namespace {

constexpr OSType code(const char (&text)[5])
{
    return static_cast<OSType>(static_cast<UInt8>(text[0])) << 24 | static_cast<OSType>(static_cast<UInt8>(text[1])) << 16 |
           static_cast<OSType>(static_cast<UInt8>(text[2])) << 8 | static_cast<OSType>(static_cast<UInt8>(text[3]));
}

// The program's own creator codes; both spellings of its own code are accepted.
constexpr std::array kOwnCreators{code("QDRN"), code("ZARE"), code("YLWQ"), code("YLZB")};
constexpr std::array kTimelineTypes{code("TIR1"), code("TIR2"), code("TIR3"), code("TIM1"),
                                    code("TIM2"), code("TIM3"), code("TEXT")};

template <std::size_t N>
bool oneOf(const std::array<OSType, N>& codes, OSType value)
{
    return std::find(codes.begin(), codes.end(), value) != codes.end();
}

// The file system path of a document's URL string, or null.
CFRef<CFStringRef> documentPath(CFStringRef urlText)
{
    const auto url = CFRef<CFURLRef>::adopt(urlText ? CFURLCreateWithString(nullptr, urlText, nullptr) : nullptr);
    return CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle) : nullptr);
}

// The URL string of the document a timeline or movie organiser window shows, or null. Windows
// registered by their reference alone count too.
CFStringRef documentOf(NSWindow* window)
{
    switch (windowType_FB(window)) {
    case TIMELINE_WINDOW:
        if (const Time_Line__* timeline = timelineOfWindow(window))
            return timeline->timeline_file.url_path_cf;
        return nullptr;
    case MOVIE_ORGANISER_WINDOW:
        if (const auto* organiser = static_cast<const Movie_Organiser_Class__*>(Object_Ptr(window, MOVIE_ORGANISER_WINDOW));
            organiser && organiser->c_File_Reference)
            return organiser->c_File_Reference->url_path_cf;
        return nullptr;
    default:
        return nullptr;
    }
}

// The timeline or movie organiser window that shows the file, or null.
WindowRef windowShowing(const FSRef* file)
{
    NSString* path = FILE__Copy_FSRef_to_NSString(file);
    for (NSWindow* window : NSWindow::windows()) {
        const CFRef<CFStringRef> shown = documentPath(documentOf(window));
        if (path && shown && CFEqual(shown.get(), path))
            return window->windowRef_();
    }
    return nullptr;
}

// A matrix file opens in a new matrix window, unless a matrix window already shows it.
void openMatrixFile(const FSRef* file, SInt32& alreadyOpen)
{
    NSString* path = FILE__Copy_FSRef_to_NSString(file);
    if (!path)
        return;
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false));
    for (WindowRef window : MATRIX__windows()) {
        if (MATRIX__is_file_open(window, url.get())) {
            SelectWindow_manual(window);
            alreadyOpen = 1;
            return;
        }
    }
    MATRIX__open(url.get());
}

// A movie package opens as its first timeline, with its movie.
void openPackageTimeline(const FSRef* package)
{
    const std::vector<std::string> timelines = PACKAGE__Get_Timelines_in_folder__or__file_if_it_is_a_timeline__1101(
        CFStringToUTF8(FILE__Copy_FSRef_to_NSString(package)));
    FSRef timeline{};
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(timelines.empty() ? "" : timelines.front()));
    if (!timelines.empty() && FILE__Copy_NSString_to_FSRef(path.get(), &timeline) == 0)
        Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&timeline, 0);
}

}  // namespace

NSWindow* get_timeline_already_open_at_this_NSURL(CFURLRef url)
{
    const auto path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
    for (NSWindow* window : NSWindow::windows()) {
        if (windowType_FB(window) != TIMELINE_WINDOW)
            continue;
        const CFRef<CFStringRef> shown = documentPath(documentOf(window));
        if (path && shown && CFEqual(shown.get(), path.get()))
            return window;
    }
    return nullptr;
}

bool Is_Timeline_File(const FSRef* file)
{
    FSCatalogInfo info{};
    if (FSGetCatalogInfo(file, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr) == noErr &&
        (info.finderInfo.fileCreator == g_APP_CREATOR || oneOf(kOwnCreators, info.finderInfo.fileCreator)) &&
        oneOf(kTimelineTypes, info.finderInfo.fileType))
        return true;
    return FILE__Extension_is(file, CFSTR("TLcodes"), kCFCompareCaseInsensitive) ||
           FILE__Extension_is(file, CFSTR("cd"), kCFCompareCaseInsensitive);
}

SInt32 Open_File_From_Disk(const FSRef* file, SInt32& alreadyOpen)
{
    alreadyOpen = 0;
    if (!file || !Does_File_or_Folder_Exist(file))
        return 0;
    if (WindowRef shown = windowShowing(file)) {
        SelectWindow_manual(shown);
        alreadyOpen = 1;
        Show_cStr("File already open.", 1);
        return 0;
    }
    if (FILE__Extension_is(file, CFSTR("GZmatx"), kCFCompareCaseInsensitive)) {
        openMatrixFile(file, alreadyOpen);
        return 0;
    }
    // A spreadsheet package, also when a file inside it was chosen.
    const std::string chosen = CFStringToUTF8(FILE__Copy_FSRef_to_NSString(file));
    if (const std::string parent = chosen.substr(0, chosen.rfind('/')); SPREADSHEET__Is_Package_Path(chosen) ||
                                                                       SPREADSHEET__Is_Package_Path(parent)) {
        Open_MULTI_CELL_Package(SPREADSHEET__Is_Package_Path(chosen) ? chosen : parent);
        return 0;
    }
    if (Is_Timeline_File(file))
        Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(file, 0);
    else if (FILE__Extension_is(file, CFSTR("TLshare"), kCFCompareCaseInsensitive))
        TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709(file);
    else if (FILE__Is_a_MOVIE_Package__1003(file) && !TIMELINE_SHARE__Open_Package_Being_Recorded(file))
        openPackageTimeline(file);
    else if (FILE__Extension_is(file, CFSTR("xml"), kCFCompareCaseInsensitive))
        KQOpenXML(CFStringToUTF8(FILE__Copy_FSRef_to_NSString(file)));
    else if (FILE__Extension_is(file, CFSTR("GZmOrg"), kCFCompareCaseInsensitive))
        Open_Movie_Organiser_File(file);
    else if (FILE__Extension_is(file, CFSTR("GZtxt"), kCFCompareCaseInsensitive)) {
        if (!MLTE_Create_New_Simple_Text_Editor_fss(file, 0, 0, nullptr))
            return 0;   // refused, and the user told why: not a recent item
    } else if (NSString* path = FILE__Copy_FSRef_to_NSString(file))
        MOVIE_DISPLAY__Open_Movie_File(path);
    OPEN_RECENT__Add_File_Details_To_Open_File_Classes_for_menu(file);
    return 0;
}
