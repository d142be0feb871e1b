// The database export of a timeline's selected instances.
#include "timeline/documents/database_export.h"

#include "core/files/file_existence.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/text/text_file_primitives.h"
#include "core/files/capture_package.h"
#include "core/files/package_movie.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "moviemaking/making/database_extras.h"
#include "moviemaking/making/database_parts.h"
#include "moviemaking/making/exporter_settings.h"
#include "movie/media_info.h"
#include "movie/movie_info.h"
#include "movie/movie_resize.h"
#include "movie/movie_control.h"
#include "movie/user_data_text.h"
#include "moviewindow/source/source_movie_storing.h"
#include "movie/zoom_marks.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "timeline/documents/combining.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/legacy_movie_information.h"
#include "timeline/documents/legacy_timeline_text.h"
#include "timeline/documents/new_database.h"
#include "timeline/documents/saving.h"
#include "timeline/documents/timeline_backup.h"
#include "timeline/documents/timeline_duplicate.h"
#include "timeline/documents/volume_checks.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/documents/timeline_copying.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/scrollers.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using String = CFRef<CFStringRef>;

constexpr SInt32 kExportScreenNests = 10;
constexpr double kReopenDelay = 0.5;
constexpr double kClosingMessageDelay = 0.3;
constexpr double kEmptyDatabaseSeconds = 1;
constexpr SInt16 kHiddenDuplicateSide = 20;
const CFStringRef kExportPartsFolder = CFSTR("MOVIE DATA folder");

// Screen updates held off until released or left.
class ScreenUpdateHold {
public:
    ScreenUpdateHold() { Disable_Screen_Updates(kExportScreenNests); }
    ~ScreenUpdateHold() { release(); }
    ScreenUpdateHold(const ScreenUpdateHold&) = delete;
    ScreenUpdateHold& operator=(const ScreenUpdateHold&) = delete;
    void release()
    {
        if (held_)
            Enable_Screen_Updates(kExportScreenNests);
        held_ = false;
    }

private:
    bool held_ = true;
};

// The translated message centred on the window.
void tellOver(WindowRef window, CFStringRef english)
{
    g_MSG_position_centre_in_this_Window = window;
    const auto text = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english));
    Msg_cf(text.get());
    g_MSG_position_centre_in_this_Window = nullptr;
}

String titleOf(WindowRef window)
{
    CFStringRef title = nullptr;
    if (window)
        std::ignore = CopyWindowTitleAsCFString(window, &title);
    return String::adopt(title);
}

std::vector<WindowRef> timelineWindows()
{
    std::vector<WindowRef> found;
    for (NSWindow* window : NSWindow::windows()) {
        const WindowRef ref = window->windowRef_();
        if (ref && windowType_F(ref) == TIMELINE_WINDOW)
            found.push_back(ref);
    }
    return found;
}

// The timeline window whose timeline file is the target; null when none is.
WindowRef windowShowing(const FSRef* target)
{
    const String url = String::adopt(FILE__CFURLCreateString_from_fsRef(target, 0));
    for (const WindowRef window : timelineWindows()) {
        const Time_Line__* timeline = Class_TiLi(window);
        if (url && timeline && timeline->timeline_file().url_path_cf && CFEqual(timeline->timeline_file().url_path_cf, url.get()))
            return window;
    }
    return nullptr;
}

// Opens the target and gives the new timeline window (null when none opened).
WindowRef openTarget(const FSRef* target)
{
    const std::vector<WindowRef> before = timelineWindows();
    if (Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(target, 0) != 0)
        return nullptr;
    for (const WindowRef window : timelineWindows())
        if (std::find(before.begin(), before.end(), window) == before.end())
            return window;
    return nullptr;
}

void setAlpha(WindowRef window, CGFloat alpha)
{
    if (NSWindow* host = window ? NSWindow___from_ANY_WindowRef(window) : nullptr)
        host->setAlphaValue(alpha);
}

String packageNameWithoutExtension(const FSRef* target)
{
    return String::adopt(FILE__Get_Parent_directory_without_extension(target));
}

// Whether the open target stops the export; an open, saved target is closed.
bool openTargetRefuses(const Time_Line__& exporting, const FSRef* target)
{
    const WindowRef open = windowShowing(target);
    if (!open)
        return false;
    if (open == exporting.window_ref()) {
        tellOver(exporting.window_ref(), CFSTR("It is not possible to export a database to itself."));
        return true;
    }
    const Time_Line__* timeline = Class_TiLi(open);
    if (!timeline || timeline->changed_since_save()) {
        const String name = packageNameWithoutExtension(target);
        Set_Message_Insert(g_Msg_REPLACE_1_cfMut, name.get());
        tellOver(exporting.window_ref(), CFSTR("'**1**' is already open with unsaved changes.  Please save changes or close "
                                             "this file before continuing."));
        return true;
    }
    WINDOW__Close_Dispose_Window(open);
    return false;
}

// Whether a target in the legacy text layout stops the export: its linked movie cannot be found or
// opened beside it, or the file cannot be read (each told by the reading). A target of the current
// layout is read when it opens.
bool legacyTargetRefuses(const FSRef* target)
{
    CFStringRef path = FILE__Copy_FSRef_to_NSString(target);
    FSIORefNum file = 0;
    if (!path || FS_Open_File(CFStringToUTF8(path).c_str(), false, file) != noErr)
        return false;
    std::string header;
    const bool legacy = FS_Read_Field(header, file) == noErr && Is_Legacy_Timeline_Header(header);
    std::ignore = FS_Close_File(file);
    FSSpec spec{};
    if (!legacy || FSGetCatalogInfo(target, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr) != noErr)
        return false;
    SInt32 hasMovie = 0;
    return Get_Info_about_Movie_in_Time_Line_Window_data(&spec, &hasMovie, nullptr, nullptr, nullptr) != 0;
}

// The footage of the duplicate in MB. Its in-memory movie holds no media of its own, so the size
// is the source movie's share for the duplicate's length.
double movieMB(const Time_Line__& exporting, const Time_Line__& duplicate)
{
    const Movie copy = duplicate.Get_Source_QuickTime_Movie();
    const Movie source = exporting.Get_Source_QuickTime_Movie();
    const double measured = GetMovie_Size_MB(copy);
    const double sourceSeconds = source ? MOVIE__Get_Movie_Duration_Seconds(source) : 0;
    if (measured > 0 || sourceSeconds <= 0)
        return measured;
    return GetMovie_Size_MB(source) * MOVIE__Get_Movie_Duration_Seconds(copy) / sourceSeconds;
}

// Writes the duplicate's movie as the package's next part and appends it to the database movie;
// *oldDuration receives the database movie's duration before. False when nothing was appended.
bool appendFootage(Time_Line__& duplicate, WindowRef targetWindow, double* oldDuration)
{
    Time_Line__* database = Class_TiLi(targetWindow);
    if (!database || !database->timeline_file().url_parent_PATH_cf)
        return false;
    FSRef package{};
    if (FILE__Get_FSRef_from_CFURLString(database->timeline_file().url_parent_PATH_cf, &package) != 0)
        return false;
    if (database->c_file_ref__linked_Movie().url_parent_PATH_cf && database->c_file_ref__linked_Movie().url_path_cf)
        PACKAGE__Backup_Timeline_and_Movie_reference(&package, database->c_file_ref__linked_Movie().url_path_cf);
    FSRef folder{};
    if (FILE__Get_or_Create_Folder_inside_Direcotry(&package, kExportPartsFolder, &folder) != 0
        || !FILE__Does_File_or_Folder_Exist_FSRef(&folder))
        return false;
    const SInt32 number = DATABASE__Next_Movie_Part_Number(&package);
    if (number < 0)
        return false;
    const Source_Movie_Class__* source = duplicate.Get_Source_Movie_Class();
    FSRef part{};
    SInt32 cancelled = 0;
    DATABASE__Save_or_compress_movie__906(source ? source->qt_movie.get() : nullptr, duplicate.Get_Source_QuickTime_Movie(),
                                         PACKAGE__Get_captured_movie_part_name(number), &folder, &part, &cancelled);
    if (cancelled || !FILE__Does_File_or_Folder_Exist_FSRef(&part))
        return false;
    const SInt32 appended = DATABASE__Add_Movie_on_disk_to_movie_reference_on_disk(&part, targetWindow, oldDuration);
    if (appended != 0) {
        MSG_trans(PSTR("Error exporting database."), appended);
        return false;
    }
    return true;
}

// Copies the duplicate's instances over the footage just appended, saves and closes the database.
void fillDatabase(Time_Line__& duplicate, WindowRef targetWindow, double oldDuration)
{
    duplicate.set_append_time_offset(oldDuration);
    TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(duplicate.window_ref(), targetWindow, 0);
    duplicate.set_append_time_offset(0);
    Time_Line__* database = Class_TiLi(targetWindow);
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(database->ns_window(), targetWindow, 0);
    database->set_changed_since_save(0);
    WINDOW__Close_Dispose_Window(targetWindow);
}

// After the export: the database opens again 0.5 s later, unless the exporting timeline has lost
// its movie by then. Saving replaced the file, so it is found again by its path.
void reopenLater(const String& path, double oldDuration, WindowRef exportingWindow)
{
    NSTimer::scheduledTimerWithTimeInterval(kReopenDelay, false, [path, oldDuration, exportingWindow](NSTimer*) {
        const Time_Line__* exporting = IsValidWindowPtr(exportingWindow) ? Class_TiLi(exportingWindow) : nullptr;
        FSRef file{};
        if (!exporting || !exporting->Get_Source_Movie_Class() || FILE__Copy_NSString_to_FSRef(path.get(), &file) != 0)
            return;
        KQDataBaseOpenFileFromDiskAfterDataBasing(&file, 0, oldDuration, Rect{}, exporting->source_movie_window());
    });
}

CFStringRef closingMessage()
{
    return DATABASE__Export_Movie_Kind() == kDatabaseExportReference
               ? CFSTR("This database has been successfully updated with reference movies.  For this database to work, do "
                       "not delete the original movie.")
               : CFSTR("The database has been updated.");
}

// Gives the database movie the proportions recorded in the exporting movie; true when it changed.
bool takeProportions(Time_Line__& database, WindowRef sourceMovieWindow)
{
    Source_Movie_Class__* source = nullptr;
    if (!sourceMovieWindow || !IsValidWindowPtr(sourceMovieWindow) || !Get_Window_Object_Ptr(sourceMovieWindow, &source)
        || !source || !source->qt_movie)
        return false;
    double width = 0, height = 0;
    USER_DATA_TEXT__Get_Movie_Proportions_OR_First_Track__Info(source->qt_movie->quickTimeMovie(), &width, &height);
    Source_Movie_Class__* target = database.Get_Source_Movie_Class();
    if (width <= 0 || height <= 0 || !target || !target->qt_movie)
        return false;
    QTMovie* movie = target->qt_movie.get();
    USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(movie, movie->quickTimeMovie(), width, height);
    MOVIE_RESIZE__Lay_out_Tracks_using_USER_DATA_TEXT_information(movie, movie->quickTimeMovie());
    return true;
}

enum : int { kNewStandaloneDatabase = 1, kNewReferenceDatabase = 2 };
constexpr std::size_t kCreationControl = 1;

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

// The panel: the export kinds, and the creation of a new database in place of a choice.
platform::OpenPanelRequest databasePanel(CFStringRef title, CFStringRef message, CFStringRef prompt, bool browsePackages)
{
    platform::OpenPanelRequest request;
    request.title = translated(title);
    request.message = translated(message);
    request.prompt = translated(prompt);
    request.packagesAsFolders = browsePackages;
    platform::AccessoryControl kinds;
    kinds.kind = platform::AccessoryControl::Kind::radioGroup;
    kinds.items = {translated(CFSTR("export as standalone")), translated(CFSTR("export as reference")),
                   translated(CFSTR("compress movie"))};
    kinds.choice = std::clamp<int>(DATABASE__Export_Movie_Kind() - kDatabaseExportStandalone, 0, 2);
    platform::AccessoryControl creation;
    creation.kind = platform::AccessoryControl::Kind::popUp;
    creation.label = translated(CFSTR("New"));
    creation.items = {"", translated(CFSTR("New standalone database")), translated(CFSTR("New reference database"))};
    platform::AccessoryControl settings;
    settings.kind = platform::AccessoryControl::Kind::button;
    settings.label = translated(CFSTR("Settings"));
    settings.action = [] { Set_Movie_Export_Settings(); };
    request.accessory = {kinds, creation, settings};
    return request;
}

// A new database of the chosen kind; the export kind follows it.
void createDatabaseFromPanel(int creation)
{
    if (creation == kNewReferenceDatabase) {
        g_PREFERENCE_remember__Clipwright_Type = kDatabaseExportReference;
        DATABASE__Create_New_Empty_Data_Base(1);
        return;
    }
    if (g_PREFERENCE_remember__Clipwright_Type != kDatabaseExportStandalone
        && g_PREFERENCE_remember__Clipwright_Type != kDatabaseExportCompressed)
        g_PREFERENCE_remember__Clipwright_Type = kDatabaseExportStandalone;
    DATABASE__Create_New_Empty_Data_Base(0);
}

}  // namespace

CFURLRef FILE__OPEN_PANEL__Database(CFStringRef title, CFStringRef message, CFStringRef prompt, bool browsePackages)
{
    KQdatabaseExtras& extras = KQdatabaseExtras::sharedObject();
    extras.setLastDataBaseNSURLCreated(nullptr);
    for (;;) {
        const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(databasePanel(title, message, prompt, browsePackages));
        const int creation = answer.accessory.size() > kCreationControl ? answer.accessory[kCreationControl].choice : 0;
        if (!answer.accessory.empty())
            g_PREFERENCE_remember__Clipwright_Type = kDatabaseExportStandalone + std::clamp(answer.accessory.front().choice, 0, 2);
        if (creation == kNewStandaloneDatabase || creation == kNewReferenceDatabase) {
            createDatabaseFromPanel(creation);
            if (CFURLRef created = extras.lastDataBaseNSURLCreated())
                return static_cast<CFURLRef>(CFRetain(created));
            continue;
        }
        if (!answer.confirmed || answer.path.empty()) {
            CFURLRef created = extras.lastDataBaseNSURLCreated();
            return created ? static_cast<CFURLRef>(CFRetain(created)) : nullptr;
        }
        const String path = String::adopt(CFStringCreateWithUTF8(answer.path));
        return CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false);
    }
}

SInt32 DATABASE__User_Get_Timeline_FSRef_to_export_to_v2_1105(FSRef* out)
{
    const auto url = CFRef<CFURLRef>::adopt(FILE__OPEN_PANEL__Database(
        CFSTR("Database"), CFSTR("Select database (Timeline) to export to"), CFSTR("Export to"), false));
    if (!url)
        return -1;
    const String path = String::adopt(CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle));
    const std::vector<std::string> timelines =
        PACKAGE__Get_Timelines_in_folder__or__file_if_it_is_a_timeline__1101(CFStringToUTF8(path.get()));
    if (timelines.empty())
        return 0;
    const String first = String::adopt(CFStringCreateWithUTF8(timelines.front()));
    FSRef chosen{};
    if (FILE__Copy_NSString_to_FSRef(first.get(), &chosen) == 0 && out)
        *out = chosen;
    return 0;
}

SInt32 DATABASE__User_Get_Timeline_FSRef_to_export_to(FSRef* out)
{
    return DATABASE__User_Get_Timeline_FSRef_to_export_to_v2_1105(out);
}

CFStringRef DATABASE__Export_Kind_Refusal(const FSRef* target, SInt32 kind)
{
    const bool reference = KQsInAReferenceDatabase(target);
    if (reference && kind != kDatabaseExportReference)
        return CFSTR("Only references movies can be exported to a reference database.");
    if (!reference && kind == kDatabaseExportReference)
        return CFSTR("References movies can only be exported to a reference database.");
    return nullptr;
}

SInt32 DATABASE__show_users_messages_to_check_if_they_want_to_proceed_with_export(WindowRef source, WindowRef target,
                                                                                 CFStringRef name, double mb)
{
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, titleOf(source).get());
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, name ? name : titleOf(target).get());
    char size[32];
    std::snprintf(size, sizeof size, "%.1f", mb);
    Set_Message_Insert(g_Msg_REPLACE_3_cfMut, String::adopt(CFStringCreateWithUTF8(size)).get());
    CFStringRef question = nullptr;
    switch (DATABASE__Export_Movie_Kind()) {
    case kDatabaseExportCompressed:
        question = CFSTR("Do you wish to append the selected instances from '**1**' to '**2**'?  Please ensure that there is "
                         "enough space on the hard drive for this operation.");
        break;
    case kDatabaseExportReference:
        question = CFSTR("The movies will be added to the database as REFERENCES to the original.  This database will not "
                         "work if the original movie is deleted.  Do you wish to append the selected instances from '**1**' "
                         "to '**2**'?");
        break;
    default:
        question = CFSTR("Do you wish to append the selected instances from '**1**' to '**2**'?  This requires about **3** "
                         "MB of disk space.");
        break;
    }
    Enable_Screen_Updates(kExportScreenNests);
    const auto text = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(question));
    const SInt32 button = Msg_cf(kMsgKindYesNo, text.get());
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, nullptr);
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, nullptr);
    Set_Message_Insert(g_Msg_REPLACE_3_cfMut, nullptr);
    platform::eventPump().processPendingEvents();
    return button;
}

SInt32 KQDataBaseOpenFileFromDiskAfterDataBasing(const FSRef* target, long, double oldDuration, const Rect&,
                                                 WindowRef sourceMovieWindow)
{
    NSWindow* host = nullptr;
    const SInt32 opened = Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(target, 0, &host);
    WindowRef window = host ? host->windowRef_() : nullptr;
    Time_Line__* database = window ? Class_TiLi(window) : nullptr;
    if (opened != 0 || !database)
        return opened;
    ScreenUpdateHold hold;
    setAlpha(window, 0);
    if (takeProportions(*database, sourceMovieWindow))
        MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(database->source_movie_window(), true);
    if (oldDuration < kEmptyDatabaseSeconds)
        ZOOM_VIEW__Zoom_out_fully(*database);
    double viewStart = 0;
    double play = oldDuration + g_instance_padding_time_for_export_to_database;
    double viewEnd = database->Get_Maximum_Possible_current_Time_value();
    database->Set_Movie_Times(viewStart, play, viewEnd, 0);
    Draw_Visible_Code_Rows_and_Categories(*database);
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(database->ns_window(), window, 0);
    hold.release();
    NSTimer::scheduledTimerWithTimeInterval(kClosingMessageDelay, false, [window](NSTimer*) {
        if (!IsValidWindowPtr(window))
            return;
        setAlpha(window, 1);
        tellOver(window, closingMessage());
    });
    return opened;
}

SInt32 DATABASE_Export_To(Time_Line__& timeline)
{
    if (timeline.Get_Number_Of_Selected_Instances() == 0) {
        tellOver(timeline.window_ref(), CFSTR("No instances have been selected for export."));
        return -1;
    }
    const Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    if (!source || !source->qt_movie) {
        tellOver(timeline.window_ref(), CFSTR("The database export requires a movie attached."));
        return -1;
    }
    FSRef target{};
    if (DATABASE__User_Get_Timeline_FSRef_to_export_to(&target) != 0)
        return -2;
    if (const CFStringRef refusal = DATABASE__Export_Kind_Refusal(&target, DATABASE__Export_Movie_Kind())) {
        tellOver(timeline.window_ref(), refusal);
        return -1;
    }
    QTMovie* sourceMovie = source->qt_movie.get();
    USER_DATA_TEXT__ZOOM_TRACK__KQRememberThenClearAllZoomedData(sourceMovie);
    const WindowRef duplicate = TIMELINE__Duplicate_Timeline_and_source_movie_in_memory__905(timeline.window_ref(), 0, 1);
    USER_DATA_TEXT__ZOOM_TRACK__KQRestoreAllRememberedZoomedData(sourceMovie);
    Time_Line__* copy = duplicate ? Class_TiLi(duplicate) : nullptr;
    if (copy) {
        setAlpha(duplicate, 0);
        copy->INSTANCE_GAP__CUT__instance_gaps_between_instances_for_timeline_and_movie__v2_905();
        platform::eventPump().processPendingEvents();
        Export_from_Timeline_To_DATABASE_with_Cancel_stage_2__v2_905(timeline, &target, duplicate);
        copy->set_changed_since_save(0);
        const WindowRef movieWindow = copy->source_movie_window();
        WINDOW__Close_Dispose_Window(duplicate);
        if (movieWindow && IsValidWindowPtr(movieWindow))
            WINDOW__Close_Dispose_Window(movieWindow);
    }
    return 0;
}

SInt32 Export_from_Timeline_To_DATABASE_with_Cancel_stage_2__v2_905(Time_Line__& timeline, const FSRef* target,
                                                                   WindowRef duplicate)
{
    const SInt32 kind = DATABASE__Export_Movie_Kind();
    g_PREFERENCE_remember__Clipwright_Type = kind;
    Time_Line__* copy = duplicate && IsValidWindowPtr(duplicate) ? Class_TiLi(duplicate) : nullptr;
    if (!copy || !copy->Get_Source_Movie_Class() || !copy->Get_Source_QuickTime_Movie())
        return -1;
    setAlpha(duplicate, 0);
    ScreenUpdateHold hold;
    SizeWindow(duplicate, kHiddenDuplicateSide, kHiddenDuplicateSide, false);
    copy->set_changed_since_save(0);

    if (!FILE__Is_Parent_a_GZ_PACKAGE__903(target, 1)) {
        tellOver(timeline.window_ref(), CFSTR("Please use a database package."));
        return -1;
    }
    const double mb = movieMB(timeline, *copy);
    if (kind != kDatabaseExportReference && Check_Volume_Has_Enough_Space_For_Export(target, mb) != 0)
        return -1;
    if (timeline.append_slow_motion()) {
        tellOver(timeline.window_ref(), CFSTR("Please deselect the append slow motion option before exporting."));
        return -1;
    }
    if (Movie movie = timeline.Get_Source_QuickTime_Movie())
        MOVIE__Stop(movie);
    if (timeline.Get_Number_Of_Selected_Instances() == 0) {
        tellOver(timeline.window_ref(), CFSTR("No instances have been selected for export."));
        return -1;
    }
    if (openTargetRefuses(timeline, target) || legacyTargetRefuses(target))
        return -1;

    const WindowRef targetWindow = openTarget(target);
    if (!targetWindow)
        return -1;
    hold.release();
    if (DATABASE__show_users_messages_to_check_if_they_want_to_proceed_with_export(timeline.window_ref(), targetWindow, nullptr, mb) != 1) {
        WINDOW__Close_Dispose_Window(targetWindow);
        return -1;
    }
    timeline.set_databasing(1);
    setAlpha(targetWindow, 0);
    const String targetPath = String::retain(FILE__Copy_FSRef_to_NSString(target));
    double oldDuration = 0;
    if (appendFootage(*copy, targetWindow, &oldDuration)) {
        fillDatabase(*copy, targetWindow, oldDuration);
        reopenLater(targetPath, oldDuration, timeline.window_ref());
    } else if (IsValidWindowPtr(targetWindow)) {
        WINDOW__Close_Dispose_Window(targetWindow);
    }
    timeline.set_databasing(0);
    return 0;
}
