// Movie parts of database packages and their movie reference.
#include "database_parts.h"

#include "core/files/capture_package.h"
#include "core/files/file_existence.h"
#include "core/files/file_name_rules.h"
#include "core/files/file_paths.h"
#include "core/files/package_movie.h"
#include "core/text/words_lines.h"
#include "exporter_settings.h"
#include "movie/movie_box.h"
#include "movie/movie_info.h"
#include "movie/movie_resize.h"
#include "movie/movie_saving.h"
#include "movie/qtmovie_files.h"
#include "movie/user_data_text.h"
#include "platform/appkit/event_pump.h"
#include "platform/cf/data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/ns_progress_window.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_existence.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

SInt32 g_PREFERENCE_remember__Clipwright_Type = kDatabaseExportStandalone;

namespace {

constexpr SInt32 kLastPartNumber = 99999;
constexpr SInt32 kScreenUpdateNests = 10;
constexpr double kDefaultWidthProportion = 16;
constexpr double kDefaultHeightProportion = 9;
constexpr OSType kMovieExportType = 0x4D6F6F56;     // 'MooV'
constexpr OSType kAppleManufacturer = 0x6170706C;   // 'appl'

using String = CFRef<CFStringRef>;

// The progress of a part being written: its window's bar follows, events run, Cancel stops it.
class PartProgress : public NSObject, public QTMovieDelegate {
public:
    CFTypeID typeID() const override { return 0x4B514450; }   // 'KQDP'

    explicit PartProgress(bool shown)
    {
        if (shown)
            window_.emplace();
    }

    bool movie_shouldContinueOperation_atPercent(QTMovie*, double fraction) override
    {
        if (window_)
            window_->Set_Progress_Indicator_value(fraction);
        platform::eventPump().processPendingEvents();
        return !cancelled();
    }

    bool cancelled() const { return window_ && window_->controller()->has_cancel_button_been_clicked(); }

private:
    std::optional<NS_Progress_Window__> window_;
};

CFRef<CFDictionaryRef> writeAttributes(SInt32 kind)
{
    if (kind == kDatabaseExportCompressed) {
        const std::vector<UInt8> settings = Convert_Movie__Stored_Exporter_Settings();
        const auto type = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &kMovieExportType));
        const auto maker = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &kAppleManufacturer));
        const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, settings.data(), static_cast<CFIndex>(settings.size())));
        const void* keys[] = {QTMovieExport, QTMovieExportType, QTMovieExportManufacturer, QTMovieExportSettings};
        const void* values[] = {kCFBooleanTrue, type.get(), maker.get(), data.get()};
        return CFRef<CFDictionaryRef>::adopt(
            CFDictionaryCreate(nullptr, keys, values, 4, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    }
    const void* keys[] = {QTMovieFlatten};
    const void* values[] = {kCFBooleanTrue};
    return CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

// The part's picture: the recorded proportions (16 by 9 when none) over the box height, widened
// by the side-by-side tracks.
void sizePart(QTMovie* part, Movie source)
{
    double width = 0, height = 0;
    USER_DATA_TEXT__Get_Movie_Proportions_OR_First_Track__Info(source, &width, &height);
    if (width <= 0 || height <= 0) {
        width = kDefaultWidthProportion;
        height = kDefaultHeightProportion;
    }
    Movie movie = part->quickTimeMovie();
    USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(part, movie, width, height);
    MOVIE_RESIZE__Lay_out_Tracks_using_USER_DATA_TEXT_information(part, movie);
    SInt32 across = 0, down = 0;
    USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(movie, &across, &down);
    across = std::max<SInt32>(across, 1);
    down = std::max<SInt32>(down, 1);
    Rect box{};
    GetMovieBox_(source, &box);
    const SInt16 boxHeight = static_cast<SInt16>(box.bottom - box.top);
    box = Rect{0, 0, boxHeight, static_cast<SInt16>(std::trunc(across * (width / height * boxHeight) / down))};
    SetMovieBox_(movie, &box);
    USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(part, movie, width, height);
    MOVIE_RESIZE__Lay_out_Tracks_using_USER_DATA_TEXT_information(part, movie);
}

bool writePart(QTMovie* part, SInt32 kind, const FSRef* folder, CFStringRef name, bool* cancelled)
{
    if (kind == kDatabaseExportReference) {
        FSRef written{};
        return QTMOVIE__Save_as_Reference_Movie(part, folder, name, &written) == 0;
    }
    const String path = String::adopt(MOVIE__Copy_path_in_folder(folder, name));
    if (!path)
        return false;
    PartProgress progress(true);
    NSObject* previous = part->delegate();
    part->setDelegate(&progress);
    const bool written = part->writeToFile_withAttributes(path.get(), writeAttributes(kind).get());
    part->setDelegate(previous);
    *cancelled = progress.cancelled();
    return written;
}

}  // namespace

SInt32 DATABASE__Export_Movie_Kind()
{
    return g_PREFERENCE_remember__Clipwright_Type <= 1 ? kDatabaseExportStandalone : g_PREFERENCE_remember__Clipwright_Type;
}

SInt32 DATABASE__Next_Movie_Part_Number(const FSRef* package)
{
    CFArrayRef parts = nullptr;
    if (PACKAGE__Get_Array_of_movie_parts_from_package(package, &parts) != 0 || !parts)
        return -1;
    SInt32 number = static_cast<SInt32>(CFArrayGetCount(parts)) + 1;
    CFRelease_Array_and_contents(parts);
    FSRef folder{};
    if (FILE__Get_FSRef_using_Parent_and_file_Name(package, CFSTR("MOVIE DATA folder"), &folder) != noErr)
        return number;
    FSRef existing{};
    while (number < kLastPartNumber
           && FILE__Get_FSRef_using_Parent_and_file_Name(&folder, PACKAGE__Get_captured_movie_part_name(number), &existing) == noErr)
        ++number;
    return number;
}

SInt32 DATABASE__Save_or_compress_movie__906(QTMovie* cocoaMovie, Movie movie, CFStringRef name, const FSRef* folder,
                                            FSRef* out, SInt32* cancelled, SInt32)
{
    if (cancelled)
        *cancelled = 0;
    Zero_FSRef(out);
    if (!movie)
        return -1;
    const auto part = CFRef<QTMovie*>::retain(QTMOVIE__Create_QTMovie_from_QuickTime_Movie_using_temp_file_on_disk(cocoaMovie, movie));
    if (!part)
        return -2;
    part->gotoBeginning();
    auto unique = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, name ? name : CFSTR("database part ")));
    CFMutableStringRef uniqueName = unique.release();
    FILE__Unique_file_name_for_directory(folder, &uniqueName);
    unique = CFRef<CFMutableStringRef>::adopt(uniqueName);

    const SInt32 kind = DATABASE__Export_Movie_Kind();
    Disable_Screen_Updates(kScreenUpdateNests);
    sizePart(part.get(), movie);
    Enable_Screen_Updates(kScreenUpdateNests);
    bool userCancelled = false;
    writePart(part.get(), kind, folder, unique.get(), &userCancelled);
    if (cancelled && userCancelled)
        *cancelled = 1;
    FSRef written{};
    if (!userCancelled && FILE__Get_FSRef_using_Parent_and_file_Name(folder, unique.get(), &written) == noErr && out)
        *out = written;
    return 0;
}

SInt32 DATABASE__Add_Movie_on_disk_to_movie_reference_on_disk(const FSRef* part, WindowRef window, double* oldDuration)
{
    if (oldDuration)
        *oldDuration = 0;
    if (!FILE__Does_File_or_Folder_Exist_FSRef(part))
        return -1;
    if (!window || !IsValidWindowPtr(window))
        return -2;
    Time_Line__* timeline = Class_TiLi(window);
    if (!timeline)
        return -1003;
    const File_Reference__& movieFile = timeline->c_file_ref__linked_Movie();
    if (!movieFile.url_parent_PATH_cf)
        return -1004;
    if (!movieFile.url_path_cf)
        return -1005;
    FSRef reference{};
    if (FILE__Get_FSRef_from_CFURLString(movieFile.url_path_cf, &reference) != 0 || !FILE__Does_File_or_Folder_Exist_FSRef(&reference))
        return -3;

    const auto database = CFRef<QTMovie*>::retain(QTMOVIE__Open_Movie_from_Disk(&reference, 1));
    const auto appended = CFRef<QTMovie*>::retain(QTMOVIE__Open_Movie_from_Disk(part, 1));
    platform::eventPump().sleep(0.01);
    if (!database || !appended)
        return -1001;
    QTMOVIE__CopyMovieSettings_(appended.get(), database.get());
    if (oldDuration)
        *oldDuration = MOVIE__Get_Movie_Duration_Seconds(database.get());
    database->setEditable(true);
    database->gotoBeginning();
    database->insertSegmentOfMovie_timeRange_atTime(appended.get(), QTMakeTimeRange(QTZeroTime, appended->duration()),
                                                    database->duration());
    QTMOVIE__CopyMovieSettings_(appended.get(), database.get());
    Movie movie = database->quickTimeMovie();
    USER_DATA_TEXT__ZOOM_TRACK__Turn_OFF_Zooming_for_all_tracks(movie);
    MOVIE_RESIZE__Lay_out_Tracks_using_USER_DATA_TEXT_information(database.get(), movie);
    FSRef folder{};
    if (FILE__Get_FSRef_from_CFURLString(movieFile.url_parent_PATH_cf, &folder) != 0)
        return -1004;
    const String name = String::adopt(CFStringCreateWithUTF8(
        std::filesystem::path(CFStringToUTF8(FILE__Copy_FSRef_to_NSString(&reference))).filename().string()));
    FSRef written{};
    if (KQQTMovieSaveAsMovieDatabaseReference(database.get(), &folder, name.get(), &written) != 0
        || !FILE__Does_File_or_Folder_Exist_FSRef(&written))
        return -1006;
    return 0;
}
