#include "documents/documents_from_disk.h"

#include <string>

#include "analysis/matrix/matrix_window.h"
#include "spreadsheet/package_saving.h"
#include "spreadsheet/sheet_text_files.h"
#include "codewindow/legacy/code_input_file.h"
#include "codewindow/legacy/code_input_window.h"
#include "core/text/cf_strings.h"
#include "core/console.h"
#include "core/files/file_existence.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/event_pump.h"
#include "core/input_state.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "diagnostics/activity_log.h"
#include "documents/file_dialog_area.h"
#include "documents/package_timelines_window.h"
#include "importers/champion/champion_data_import.h"
#include "importers/edit_list/edit_list_import.h"
#include "importers/nba/nba_stats_import.h"
#include "importers/prowess/prowess_import.h"
#include "importers/stats_pack/stats_pack_import.h"
#include "moviemaking/organiser/organiser_window.h"
#include "moviemaking/outputs/text_window.h"
#include "movie/movie_control.h"
#include "movie/player/file_chooser.h"
#include "moviewindow/movie_opening.h"
#include "moviewindow/track_editing_commands.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window.h"
#include "timeline/documents/combining.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/edit_list_commands.h"
#include "timeline/documents/shared_capture_following.h"
#include "timeline/documents/stacked_share.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "moviewindow/toolbar_speed.h"
#include "ui/dialogs/file_dialog_events.h"
#include "ui/dialogs/file_dialog_utilities.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_drawing.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"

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

// Legacy code window files.
constexpr std::array kCodeInputTypes{code("INPU"), code("INP4"), code("INP5"), code("INP6")};

template <std::size_t N>
bool oneOf(const std::array<OSType, N>& codes, OSType value)
{
    return std::find(codes.begin(), codes.end(), value) != codes.end();
}

constexpr const char* kImportStatsPack = "Import: Stats Pack file";
constexpr const char* kImportEditList = "Import: Edit List";
constexpr const char* kImportChampion = "Import: Champion data";
constexpr const char* kImportTranscription = "Import: Transcription";
constexpr const char* kImportNBAStats = "Import: NBA stats";
constexpr const char* kImportProwess = "Import: Prowess file";

std::string translated(const char* english)
{
    return CFStringToUTF8(KQTranslate(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english)).get(), CFSTR("menu item")));
}

// Whether the format picked in the open dialog is the import of that name, in any case and with
// or without diacritical marks.
bool formatPicked(const char* importName)
{
    const auto picked = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(g_format_menuName_Nav_Serv));
    const auto wanted = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(translated(importName)));
    return !g_format_menuName_Nav_Serv.empty() &&
           CFStringCompare(picked.get(), wanted.get(), kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive) ==
               kCFCompareEqualTo;
}

void logActivity(const std::string& line)
{
    if (KQLogActivity::allow_logging())
        KQLogActivity::KQLogToFile(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(line)).get());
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
            return timeline->timeline_file().url_path_cf;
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
    std::ignore = MATRIX__open(url.get());
}

// A timeline file opens as a stacked share when its folder lists packages, else with its movie.
// True when it opened.
bool openTimeline(const FSRef* file)
{
    return TIMELINE_SHARE_STACKED__KQOpenStackedTimelineShares(file) || Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(file, 0) == 0;
}

// A movie package opens as its timeline, with its movie; one holding several offers them in the
// package timelines window. True when something opened.
bool openPackageTimeline(const FSRef* package)
{
    NSString* packagePath = FILE__Copy_FSRef_to_NSString(package);
    const std::vector<std::string> timelines =
        PACKAGE__Get_Timelines_in_folder__or__file_if_it_is_a_timeline__1101(CFStringToUTF8(packagePath));
    if (timelines.size() > 1) {
        const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, packagePath, kCFURLPOSIXPathStyle, true));
        KQOpenTimelinesInPackageWindowController::create_KQOpenTimelinesInPackageWindowController(url.get());
        return true;
    }
    if (timelines.empty()) {
        if (TIMELINE_SHARE__Open_ALL_Timeline_Share_Files_in_Directory__804(package) != 0)
            return true;
        Msg(PSTR("No timeline was found in the package."));
        return false;
    }
    FSRef timeline{};
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(timelines.front()));
    return FILE__Copy_NSString_to_FSRef(path.get(), &timeline) == 0 && openTimeline(&timeline);
}

}  // namespace

std::vector<std::string> Open_Dialog_Formats()
{
    return {translated("All readable documents"), translated(kImportStatsPack), translated(kImportEditList),
            translated(kImportChampion), translated(kImportTranscription), translated(kImportNBAStats),
            translated(kImportProwess)};
}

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

DiskDocumentKind Disk_Document_Kind(const FSRef* file)
{
    FSCatalogInfo info{};
    const bool codes = FSGetCatalogInfo(file, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr) == noErr;
    const bool own = codes && (info.finderInfo.fileCreator == g_APP_CREATOR || oneOf(kOwnCreators, info.finderInfo.fileCreator));
    const OSType type = codes ? info.finderInfo.fileType : 0;
    const std::string chosen = CFStringToUTF8(FILE__Copy_FSRef_to_NSString(file));
    const std::string parent = chosen.substr(0, chosen.rfind('/'));
    const auto extensionIs = [file](CFStringRef extension) {
        return FILE__Extension_is(file, extension, kCFCompareCaseInsensitive) != 0;
    };
    if (extensionIs(CFSTR("GZmatx")))
        return DiskDocumentKind::matrix;
    if (extensionIs(CFSTR("ActivityLog")) || extensionIs(CFSTR("ActivityLogger2")))
        return DiskDocumentKind::activityLog;
    if (SPREADSHEET__Is_Package_Path(chosen) || SPREADSHEET__Is_Package_Path(parent))
        return DiskDocumentKind::multiCell;
    if (Is_Timeline_File(file))
        return DiskDocumentKind::timeline;
    if (extensionIs(CFSTR("TLshare")))
        return DiskDocumentKind::share;
    if (FILE__Is_a_MOVIE_Package__1003(file))
        return DiskDocumentKind::moviePackage;
    if (extensionIs(CFSTR("xml")))
        return DiskDocumentKind::xmlEditList;
    if ((own && oneOf(kCodeInputTypes, type)) || CODE_INPUT__Is_Code_Input_File_Name(chosen))
        return DiskDocumentKind::codeInput;
    if ((own && type == code("mOrg")) || extensionIs(CFSTR("GZmOrg")))
        return DiskDocumentKind::organiser;
    if ((own && type == code("Stxt")) || extensionIs(CFSTR("GZtxt")))
        return DiskDocumentKind::text;
    return DiskDocumentKind::movie;
}

SInt32 Open_File_From_Disk(const FSRef* file, SInt32& alreadyOpen)
{
    alreadyOpen = 0;
    NSString* path = file ? FILE__Copy_FSRef_to_NSString(file) : nullptr;
    logActivity(std::string("Open file: ") + CFStringToUTF8(path));
    if (!file || !Does_File_or_Folder_Exist(file))
        return 0;
    if (WindowRef shown = windowShowing(file)) {
        SelectWindow_manual(shown);
        alreadyOpen = 1;
        Show_cStr("File already open.", 1);
        return 0;
    }
    bool recent = true;
    switch (Disk_Document_Kind(file)) {
    case DiskDocumentKind::matrix:
        openMatrixFile(file, alreadyOpen);
        recent = false;
        break;
    case DiskDocumentKind::activityLog:
        if (!KQLogActivity::decode_and_resave_file(CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
                                                       nullptr, path, kCFURLPOSIXPathStyle, false))
                                                       .get()))
            Msg(PSTR("The activity log could not be decoded."));
        break;
    case DiskDocumentKind::multiCell: {
        const std::string chosen = CFStringToUTF8(path);
        Open_MULTI_CELL_Package(SPREADSHEET__Is_Package_Path(chosen) ? chosen : chosen.substr(0, chosen.rfind('/')));
        recent = false;
        break;
    }
    case DiskDocumentKind::timeline:
        recent = openTimeline(file);
        break;
    case DiskDocumentKind::share:
        recent = TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709(file) == 0;
        break;
    case DiskDocumentKind::moviePackage:
        recent = TIMELINE_SHARE__Open_Package_Being_Recorded(file) || openPackageTimeline(file);
        break;
    case DiskDocumentKind::xmlEditList:
        KQOpenXML(CFStringToUTF8(path));
        break;
    case DiskDocumentKind::codeInput:
        recent = Open_Code_Input_file(CFStringToUTF8(path)) == 0;
        break;
    case DiskDocumentKind::organiser:
        recent = Open_Movie_Organiser_File(file) != nullptr;
        break;
    case DiskDocumentKind::text:
        recent = MLTE_Create_New_Simple_Text_Editor_fss(file, 0, 0, nullptr) != nullptr;   // refused: told why
        break;
    case DiskDocumentKind::movie:
        if (path && formatPicked(kImportStatsPack))
            Open_and_Import_Stats_Pack_File(CFStringToUTF8(path));
        else if (path && formatPicked(kImportEditList))
            Open_and_Import_EDIT_LIST_File_v2(CFStringToUTF8(path));
        else if (path && formatPicked(kImportChampion))
            Open_and_Import_CHAMPION_DATA(CFStringToUTF8(path));
        else if (path && formatPicked(kImportTranscription))
            Open_and_Import_TRANSCRIPTION_A_data(CFStringToUTF8(path));
        else if (path && formatPicked(kImportNBAStats))
            Open_and_Import_NBA_STATS(CFStringToUTF8(path));
        else if (path && formatPicked(kImportProwess))
            Open_and_Import_PROWESS_DATA(CFStringToUTF8(path));
        else
            recent = path && MOVIE_DISPLAY__Open_Movie_File(path) != nullptr;
        break;
    }
    // Only a file that opened is entered among the recent items.
    if (recent)
        OPEN_RECENT__Add_File_Details_To_Open_File_Classes_for_menu(file);
    logActivity("open file - finish up");
    Set_All_Movie_Speeds();
    Dim_Hilite_EVERYTHING();
    if (g_PREFERENCE_audio_multiply != 100)
        Boost_all_Movie_Audio_Tracks_if_Necessary(g_PREFERENCE_audio_multiply);
    return 0;
}

namespace {

// The file chosen in the generic open dialog: its spec in fss (when given) and, unless dontOpen,
// the file opened; "Error opening file." when it cannot be.
void openChosen(const std::string& path, FSSpec* fss, SInt32 dontOpen)
{
    FSRef file{};
    const bool found =
        FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path)).get(), &file) == 0;
    if (found && fss && FSRef_to_FFSpec(&file, fss) != 0)
        *fss = FSSpec{};
    SInt32 alreadyOpen = 0;
    if (!dontOpen && (!found || Open_File_From_Disk(&file, alreadyOpen) != 0))
        Msg(PSTR("Error opening file."));
}

}  // namespace

SInt32 NAVIGATION_SERVICES__Open_Get_FSSpec(FSSpec* fss, long kind, ConstStr255Param title, SInt32 dontOpen)
{
    MOVIE__Stop_All_Movies();
    const auto heading = CFRef<CFStringRef>::adopt(
        title ? CFStringCreateWithPascalString(nullptr, title, kCFStringEncodingMacRoman) : nullptr);
    platform::OpenPanelRequest request;
    request.title = heading ? CFStringToUTF8(KQTranslate(heading.get(), nullptr)) : std::string();
    request.showsHiddenFiles = Option_Key();
    const SInt32 dialogKind = kind == kNavServCodeMatrixOpenDialog ? kNavServCodeMatrixOpenDialog : kNavServOrdinaryDialog;
    const platform::OpenPanelAnswer answer = FILE_DIALOG__Run_Older_Open_Dialog(request, dialogKind);
    if (answer.confirmed && !answer.path.empty())
        openChosen(answer.path, fss, dontOpen);
    core::handlePendingEvents();
    return 0;
}

SInt32 Test_Choose_File_NavSer()
{
    return NAVIGATION_SERVICES__Open_Get_FSSpec(nullptr, 0, PSTR("Test choose file"), 0);
}
