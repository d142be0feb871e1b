#include "media_player_exports.h"

#include "conversion_progress.h"
#include "list_from_timeline.h"
#include "movie_from_list.h"

#include "core/text/bytestrings.h"
#include "core/files/file_name_rules.h"
#include "core/files/file_paths.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "diagnostics/analytics_attributes.h"
#include "diagnostics/analytics_reporter.h"
#include "movie/front_movie_start.h"
#include "movie/movie_control.h"
#include "movie/movie_saving.h"
#include "movie/prep_items.h"
#include "movie/zoom_marks.h"
#include "moviemaking/export/export_list.h"
#include "moviemaking/export/qtmovie_export.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/url.h"
#include "platform/cf/clock.h"
#include "platform/cf/number.h"
#include "platform/media/export/export_settings.h"
#include "platform/media/qtmovie.h"
#include "platform/saving/replacement_file.h"
#include "platform/toolbox/files.h"
#include "model/timeline/time_line.h"
#include "ui/cursors.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/file_failures.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/ns_progress_window.h"
#include "ui/windows/window_registry.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr OSType kHandheldExporter = 0x4D345620;   // 'M4V '
constexpr OSType kTelevisionExporter = 0x4D345648; // 'M4VH'

std::string utf8(CFStringRef text)
{
    return text ? CFStringToUTF8(text) : std::string();
}

CFRef<CFStringRef> cfString(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string windowTitle(WindowRef window)
{
    NSWindow* host = window ? NSWindow::fromWindowRef(window) : nullptr;
    return host && host->title() ? utf8(host->title()) : std::string();
}

// The title as a file name: the characters that file names refuse become "-".
std::string fileNameOf(const std::string& title)
{
    auto name = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, cfString(title).get()));
    FILE__file_name__Replace_Illegal_characters_with(name.get(), u'-');
    std::string text = utf8(name.get());
    if (text == "." || text == "..")
        text.clear();
    return text.substr(0, 250);
}

// Tells where the handed-over movies are: the English text translated, the inserts in place of
// "**1**" and "**2**".
void tellHandedOver(CFStringRef english, const std::string& first, const std::string& second = {})
{
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, cfString(first).get());
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, cfString(second).get());
    Msg_cf(KQTranslate(english, CFSTR("Alert")));
}

// A source movie window's movie is the whole timeline's: the user confirms first.
bool confirmTimelineMovie(WindowRef window)
{
    if (windowType_BASE(window) != SOURCE_MOVIE_WINDOW)
        return true;
    Copy_(g_1st_Msg_button_str, PSTR("Yes"));
    Copy_(g_2nd_Msg_button_str, PSTR("Cancel"));
    return Msg_cf(kMsgKindYesNo, KQTranslate(CFSTR("Do you wish to export the entire Timeline movie?"), CFSTR("Alert"))) == 1;
}

void logExport(const char* function, QTMovie* movie, double started, const char* format)
{
    KQAnalyticsAttributes attributes = KQAnalyticsAttributes::analyticsFromMovie(movie);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, format, platform::clock().uptimeSeconds() - started);
    attributes.addKey_description("exportTimeDuration", std::string(seconds));
    KQAnalyticsReporter::logInfoWithOp_func("export", function, &attributes);
}

CFRef<CFDictionaryRef> handheldAttributes(const Rect& box)
{
    platform::media::MovieExportSettings settings;
    settings.width = static_cast<UInt32>(box.right - box.left);
    settings.height = static_cast<UInt32>(box.bottom - box.top);
    const std::vector<UInt8> atoms = platform::media::MovieExportSettingsToAtoms(settings);
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, atoms.data(), static_cast<CFIndex>(atoms.size())));
    const SInt64 type = kHandheldExporter;
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &type));
    const void* keys[] = {QTMovieExport, QTMovieExportType, QTMovieExportSettings};
    const void* values[] = {kCFBooleanTrue, number.get(), data.get()};
    return CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 3, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

// The path of the user's folder of the type, made when missing; "" when there is none.
std::string userFolder(OSType type)
{
    FSRef folder{};
    NSString* path = FSFindFolder(kOnAppropriateDisk, type, kCreateFolder, &folder) == noErr
                         ? FILE__Copy_FSRef_to_NSString(&folder)
                         : nullptr;
    return path ? utf8(path) : std::string();
}

// The free name for the file in the folder: its own, else "name [n].ext" from 2 on; "" when none.
std::string freeName(const fs::path& folder, const fs::path& file)
{
    constexpr int kMostNumbers = 9999;
    std::error_code error;
    fs::path candidate = folder / file.filename();
    for (int n = 2; fs::exists(fs::symlink_status(candidate, error)); ++n) {
        if (n > kMostNumbers)
            return {};
        candidate = folder / (file.stem().string() + " [" + std::to_string(n) + "]" + file.extension().string());
    }
    return candidate.string();
}

// No media library here: the written movie goes from the scratch folder to the user's documents
// folder under a free name, never over another file. 0, with *handedOver its path; else the
// failure, told.
SInt32 handOver(const std::string& path, std::string* handedOver)
{
    const std::string documents = userFolder(kDocumentsFolderType);
    int failure = ENOENT;
    for (int attempt = 0; !documents.empty() && attempt < 3 && failure != 0; ++attempt) {
        const std::string target = freeName(documents, path);
        failure = target.empty() ? EEXIST : platform::saving::moveFileKeepingTarget(path, target) ? 0 : errno;
        if (failure == 0 && handedOver)
            *handedOver = target;
        if (failure != EEXIST)
            break;
    }
    if (failure == 0)
        return 0;
    Tell_File_Not_Saved((fs::path(documents) / fs::path(path).filename()).string(), File_Error_Reason(failure).get());
    return ioErr;
}

}  // namespace

SInt32 Convert_Movie__Export_as_iPod_Resize_Movie_Box_given_original_movie_proportions(Rect* rect, Movie movie)
{
    Rect box{};
    if (movie)
        GetMovieBox(movie, &box);
    const double boxWidth = box.right - box.left, width = rect->right - rect->left;
    if (boxWidth <= 0 || width <= 0)
        return -1;
    const double height = rect->bottom - rect->top;
    const double movieRatio = (box.bottom - box.top) / boxWidth;
    const double targetRatio = height / width;
    if (targetRatio > movieRatio)
        rect->bottom = static_cast<SInt16>(rect->top + std::trunc(movieRatio / targetRatio * height));
    else if (movieRatio > targetRatio)
        rect->right = static_cast<SInt16>(rect->left + std::trunc(targetRatio / movieRatio * width));
    return 0;
}

SInt32 Convert_Movie__Export_as_iPod_Movie_to_FSRef(Movie movie, const std::string& folder, CFStringRef name, bool perRow,
                                                    std::string* handedOver)
{
    if (!movie)
        return -1;
    Movie copy = NewMovie(0);
    if (!copy || InsertMovieSegment(movie, copy, 0, GetMovieDuration(movie), 0) != noErr) {
        DisposeMovie(copy);
        return -50;
    }
    std::string fileName = name ? fileNameOf(utf8(name)) : std::string();
    if (fileName.empty())
        fileName = "Movie " + std::to_string(platform::clock().ticks());
    const std::string path = (fs::path(folder) / (fileName + ".m4v")).string();
    Rect box{0, 0, 240, 320};
    Convert_Movie__Export_as_iPod_Resize_Movie_Box_given_original_movie_proportions(&box, movie);
    SetMovieBox(copy, &box);
    const auto made = CFRef<QTMovie*>::adopt(new QTMovie(copy, ""));
    const double started = platform::clock().uptimeSeconds();
    Set_Watch_Cursor();
    NS_Progress_Window__ window;
    if (Controller__NS_Progress_Window__* controller = window.controller()) {
        controller->setCustomText(KQTranslate(CFSTR("Export to iTunes"), CFSTR("Progress window")));
        controller->setCancellable(true);
    }
    DELEGATE__qtMoive_PROGRESS progress(&window);
    made->setDelegate(&progress);
    CFErrorRef error = nullptr;
    const bool written = made->writeToFile_withAttributes_error(cfString(path).get(), handheldAttributes(box).get(), &error);
    made->setDelegate(nullptr);
    const bool cancelled = window.controller() && window.controller()->has_cancel_button_been_clicked();
    Set_Arrow_Cursor(0);
    const SInt32 status = written ? 0 : error ? static_cast<SInt32>(CFErrorGetCode(error)) : ioErr;
    if (error)
        CFRelease(error);
    if (cancelled)
        return 1;
    if (!written) {
        Tell_File_Not_Saved(path, File_OSErr_Reason(static_cast<OSErr>(status)).get());
        return status;
    }
    Movie exported = nullptr;
    if (NewMovieFromPath(path, &exported) == noErr && exported) {
        const auto opened = CFRef<QTMovie*>::adopt(new QTMovie(exported, path));
        logExport(perRow ? "convert_selected_iPhone_iTunes" : "convert_iPhone_iTunes", opened.get(), started, "%0.1fs");
    }
    return handOver(path, handedOver);
}

SInt32 Export_instance_movie_to_iTunes(Movie movie, WindowRef window, bool perRow, std::string* handedOver)
{
    if (!movie)
        return -1;
    const std::string folder = CONVERSION__iTunes_temporary_Folder();
    if (folder.empty())
        return -1;
    const std::string title = windowTitle(window);
    return Convert_Movie__Export_as_iPod_Movie_to_FSRef(movie, folder, title.empty() ? nullptr : cfString(title).get(),
                                                        perRow, handedOver);
}

SInt32 Export_instance_movie_to_iTunes()
{
    WindowRef window = nullptr;
    Movie movie = Get_next_Movie(nullptr, window);
    if (!movie) {
        Msg_cf(KQTranslate(CFSTR("Please open a movie to be converted."), CFSTR("Alert")));
        return -1;
    }
    if (!confirmTimelineMovie(window))
        return 0;
    std::string handedOver;
    const SInt32 result = Export_instance_movie_to_iTunes(movie, window, false, &handedOver);
    if (!handedOver.empty())
        tellHandedOver(CFSTR("The movie was saved as '**1**'."), handedOver);
    return result;
}

SInt32 Export_each_Timeline_row_as_iPod_movie_to_iTunes()
{
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    auto* timeline = window ? static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW)) : nullptr;
    if (!timeline)
        return 0;
    if (timeline->Get_Number_Of_Selected_Instances() <= 0) {
        Msg_cf(KQTranslate(CFSTR("Please select an instance."), CFSTR("Alert")));
        return 0;
    }
    timeline->INSTANCES__remember_then_clear_all_instance_selections();
    const MovieBuildsOfOneEvent oneCommand;
    bool cancelled = false;
    std::vector<std::string> handedOver;
    for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row) {
        timeline->INSTANCES__restore_instance_selection_to_remembered_state(row);
        if (!cancelled && timeline->Get_Number_Of_Selected_Instances_in_row(row) > 0) {
            timeline->Scroll_Row_into_View_as_required(row);
            timeline->Ask_Window(kTimelineChangeRedraw | kTimelineChangeAtOnce);
            const auto rowName = CFRef<CFStringRef>::adopt(timeline->Get_Row_Name_cfStr(row));
            g_PREP_ITEM__override_movie_Title_cf = rowName.get();
            WindowRef made = nullptr;
            PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(*timeline, made, nullptr);
            g_PREP_ITEM__override_movie_Title_cf = nullptr;
            if (NSWindow* host = made ? NSWindow::fromWindowRef(made) : nullptr) {
                QTMovie* movie = KQGetQTMovieFromWindow(host);
                std::string file;
                cancelled = movie && Export_instance_movie_to_iTunes(movie->quickTimeMovie(), made, true, &file) == 1;
                if (!file.empty())
                    handedOver.push_back(file);
                host->performClose();
            }
        }
        timeline->Set_Instance_Selection_for_all_Instances_In_Row(row, 0, 0);
    }
    timeline->INSTANCES__restore_instance_selection_to_remembered_state();
    timeline->Ask_Window(kTimelineChangeRedraw | kTimelineChangeAtOnce);
    if (!handedOver.empty()) {
        std::string names;
        for (const std::string& file : handedOver)
            names += (names.empty() ? "" : ", ") + fs::path(file).filename().string();
        tellHandedOver(CFSTR("The movies were saved in the folder '**1**': **2**."),
                       fs::path(handedOver.front()).parent_path().string(), names);
    }
    return 0;
}

std::string APPLE_TV__Desktop_Name(const std::string& desktop, const std::string& base)
{
    const auto taken = [&desktop](const std::string& name) {
        const std::string path = (fs::path(desktop) / name).string();
        std::error_code error;
        if (fs::exists(fs::symlink_status(path, error)))
            return true;
        for (const ExportListRow& row : NSWindowController_mutliple_progress_WX::sharedManager()->rows())
            if (row.path == path)
                return true;
        return false;
    };
    std::string name = fs::path(base).stem().string() + " .mov";
    for (int n = 2; taken(name); ++n)
        name = base + " [" + std::to_string(n) + "].mov";
    return name;
}

SInt32 Movie_Export_as_APPLE_TV_to_Desktop(QTMovie* movie, WindowRef window)
{
    if (!movie)
        return 0;
    std::string base = fileNameOf(windowTitle(window));
    if (base.empty())
        base = "export";
    const std::string desktop = userFolder(kDesktopFolderType);
    if (desktop.empty())
        return 0;
    const std::string path = (fs::path(desktop) / APPLE_TV__Desktop_Name(desktop, base)).string();
    QTMovie* copy = QTMOVIE__Create_QTMovie_from_QuickTime_Movie_using_temp_file_on_disk(movie, nullptr);
    if (!copy)
        return 0;
    TRACK__Remove_Video_and_Audio_tracks_if_they_are_ZOOMED_to_zero_and_hidden(copy);
    const std::string temporary = KQMovieFilePath(copy);
    const auto held = CFRef<QTMovie*>::retain(copy);
    const double started = platform::clock().uptimeSeconds();
    QTMovie_WX::q_writeToFile_with_ExportType_with_ExportSettings_export_id_finishBlock(
        copy, path, SInt32(kTelevisionExporter), std::nullopt, 0, [held, temporary, path, started] {
            std::error_code error;
            if (!temporary.empty())
                fs::remove(temporary, error);
            Movie exported = nullptr;
            if (NewMovieFromPath(path, &exported) == noErr && exported) {
                const auto opened = CFRef<QTMovie*>::adopt(new QTMovie(exported, path));
                logExport("convert_AppleTV_Desktop", opened.get(), started, "%0.1f");
            }
        });
    return 0;
}

SInt32 Movie_Export_as_APPLE_TV_to_Desktop()
{
    WindowRef window = nullptr;
    Movie movie = Get_next_Movie(nullptr, window);
    NSWindow* host = window ? NSWindow::fromWindowRef(window) : nullptr;
    QTMovie* qtMovie = movie && host ? KQGetQTMovieFromWindow(host) : nullptr;
    if (!qtMovie) {
        Msg_cf(KQTranslate(CFSTR("Please open a movie to be converted."), CFSTR("Alert")));
        return 0;
    }
    if (!confirmTimelineMovie(window))
        return 0;
    return Movie_Export_as_APPLE_TV_to_Desktop(qtMovie, window);
}

SInt32 Setup_iPod_synchronization_folder()
{
    platform::OpenPanelRequest request;
    request.message = CFStringToUTF8(KQTranslate(CFSTR("Choose a directory to save Quickstart movie."), CFSTR("Open panel")));
    request.chooseFolder = true;
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed)
        return 0;
    std::error_code error;
    if (!std::filesystem::is_directory(answer.path, error)) {
        Msg_cf(KQTranslate(CFSTR("Folder does not exist!"), CFSTR("Alert")));
        return -1;
    }
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(answer.path));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, true));
    if (!url)
        return -1;
    NSUserDefaults::standardUserDefaults()->setObject_forKey(CFURLGetString(url.get()),
                                                             __CFStringMakeConstantString(kIPodSynchronizationFolderKey));
    return 0;
}
