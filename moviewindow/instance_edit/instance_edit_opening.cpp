// Opening the instance edit movie from a movie organiser clip, a spreadsheet movie reference cell or
// an event string, the menu command that picks the front suitable window, and the step back to the
// previous spreadsheet row.
#include "instance_edit_movie.h"

#include "core/files/file_existence.h"
#include "core/error_log.h"
#include "core/files/file_paths.h"
#include "core/event_pump.h"
#include "core/time.h"
#include "core/window_types.h"
#include "core/xml_elements.h"
#include "diagnostics/analytics_attributes.h"
#include "diagnostics/analytics_reporter.h"
#include "moviemaking/export/services.h"
#include "movie/playing.h"
#include "movie/movie_handles.h"
#include "moviemaking/organiser/organiser_model.h"
#include "movie/movie_control.h"
#include "platform/appkit/services/main_queue.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_kind.h"
#include "spreadsheet/services.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr SInt32 kScreenUpdateCount = 100;
const CFStringRef kMoviesPreferencePane = CFSTR("Movies");
const CFStringRef kAutoPlayCreatedKey = CFSTR("auto_play_movies_created");

void logOpening(const char* source)
{
    KQAnalyticsReporter::logWindowOpened("editMoviePlayer", source);
}

// The number of an element of the event string; 0 when it is missing or holds no number.
long long eventNumber(CFStringRef event, CFStringRef tag)
{
    SInt64 number = 0;
    XML__Get_long_long(tag, event, number);
    return number;
}

std::string element(const char* tag, long long value)
{
    return std::string("<") + tag + ">" + std::to_string(value) + "</" + tag + ">";
}

// The event string runs later on the main thread, once the key handling that posted it is done.
void postEventString(const std::string& text)
{
    auto data = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text.c_str()));
    dispatch_async_main([data] { QUICK_MOVIE__Create_from_cfString_Data(data.get()); });
}

// Runs the opener of the window; false when the window is not one that opens instance edit movies.
bool openFromWindow(NSWindow* window)
{
    const WindowRef ref = window->windowRef_();
    switch (windowType_FB(window)) {
    case TIMELINE_WINDOW: {
        Time_Line__* timeline = Class_TiLi(ref);
        if (!timeline)
            return false;
        SInt32 row = 0, instance = 0;
        timeline->INSTANCE_SELECTED_VISIBLE_Get_First(row, instance);
        if (!instance) {
            Msg(PSTR("Please select an instance first."));
            return true;
        }
        logOpening("timeline");
        Open_Timeline_Instance_Edit_movie(*timeline, row, instance);
        return true;
    }
    case MOVIE_ORGANISER_WINDOW: {
        Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(ref);
        if (!organiser)
            return false;
        SInt32 row = 0, clip = 0;
        organiser->INSTANCE_SELECTED_VISIBLE_Get_First(&row, &clip);
        if (!clip) {
            Msg(PSTR("Please select an instance first."));
            return true;
        }
        logOpening("movieOrganizer");
        Open_Organiser_Instance_Edit_movie(*organiser, row, clip);
        return true;
    }
    case SPREAD_SHEET_WINDOW: {
        SInt32 column = 0, row = 0;
        if (!WINDOW__Kind(SPREAD_SHEET_WINDOW).instanceEditReference(ref, column, row)) {
            Msg(PSTR("Please select a movie reference."));
            return true;
        }
        logOpening("sorter");
        Open_Sheet_Instance_Edit_movie(ref, column, row, 0);
        return true;
    }
    default: return false;
    }
}

}  // namespace

void QUICK_MOVIE__Create_Instance_Edit_movie()
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (window->isVisible() && openFromWindow(window))
            break;
    }
    if (Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object())
        popup->c_ns_Window_QP->makeKeyAndOrderFront();
}

SInt32 Open_Sheet_Instance_Edit_movie(WindowRef sheet, SInt32 column, SInt32 row, SInt32 reuse)
{
    static bool running = false;
    MOVIE__Stop_All_Movies();
    if (running)
        return 0;
    WindowKind& kind = WINDOW__Kind(SPREAD_SHEET_WINDOW);
    MovieReferenceCell cell;
    if (!kind.movieReferenceCell(sheet, column, row, cell))
        return -1;
    if (reuse) {
        const Quick_Popup_Movie_class__* front = Front_Quick_Popup_Object();
        if (front && front->row_Number == row && front->linked_Sheet_Window_Ref == sheet)
            return 0;
    }
    running = true;
    Disable_Screen_Updates(kScreenUpdateCount);
    const Point openAt = Instance_Edit_Open_At_Point();
    KQEditInstanceWindowsHideAndPatriallyCloseDownAll();
    FSRef file{};
    if (const SInt32 error = kind.movieFileOfCell(sheet, column, row, file); error != 0) {
        Bug(CFSTR("Instance edit movie: the movie file of the cell was not found"));
        Enable_Screen_Updates(kScreenUpdateCount);
        running = false;
        return error;
    }
    auto* object = new Quick_Popup_Movie_class__(file, cell.start, cell.end, nullptr, sheet, openAt);
    running = false;
    Enable_Screen_Updates(kScreenUpdateCount);
    if (!object->window_Ref_QP) {
        delete object;
        return -1;
    }
    object->column_Number = column;
    object->row_Number = row;
    object->linked_Sheet_Window_Ref = sheet;
    object->linked_Sheet_Window = sheet;
    object->first_Cell_ID = cell.firstCellId;
    object->movie_Cell_ID = cell.cellId;
    object->sorter_Cell_ID = cell.sorterId;
    object->analytics_Source_Type = CFRef<CFStringRef>::retain(CFSTR("sorter"));
    object->c_ns_Window_QP->makeKeyAndOrderFront();
    core::handleNextEvent(0.1);
    return 0;
}

SInt32 Open_Organiser_Instance_Edit_movie(Movie_Organiser_Class__& organiser, SInt32 row, SInt32 clip)
{
    static bool running = false;
    if (running)
        return 0;
    const ROW_movie_organiser* line = organiser.Get_Row(row);
    if (!line) {
        Bug(CFSTR("Instance edit movie: no such organiser row"));
        return -1;
    }
    if (line->Nu_Instances() == 0)
        return -1;
    INSTANCE_class_Movie_Organiser* item = organiser.Get_Instance(row, clip);
    if (!item)
        return -1;
    double start = 0, end = 0;
    line->Get_Instance_Times(clip, &start, &end);
    FSRef file{};
    if (organiser.FILE__Get_Movie_FSRef_for_playback_object_710(row, clip, &file, 0) != 0 ||
        !FILE__Does_File_or_Folder_Exist_FSRef(&file)) {
        Bug(CFSTR("Instance edit movie: the clip has no movie file"));
        return -1;
    }
    FSRef_to_FFSpec(&file, &item->c_movie_FSSpec);
    running = true;
    core::handlePendingEvents();
    Disable_Screen_Updates(kScreenUpdateCount);
    const Point openAt = Instance_Edit_Open_At_Point();
    KQEditInstanceWindowsHideAndPatriallyCloseDownAll();
    auto* object = new Quick_Popup_Movie_class__(file, start, end, nullptr, organiser.c_window, openAt);
    Enable_Screen_Updates(kScreenUpdateCount);
    running = false;
    if (!object->window_Ref_QP) {
        delete object;
        return -1;
    }
    object->instance_Number = clip;
    object->row_Number = row;
    if (item->c_unique_ID[0] == 0)   // the trims and the split find the clip again by it
        Unique_ID_Time(item->c_unique_ID);
    std::copy_n(item->c_unique_ID, item->c_unique_ID[0] + 1, object->instance_Unique_ID);
    object->analytics_Source_Type = CFRef<CFStringRef>::retain(CFSTR("movieOrganizer"));
    return 0;
}

SInt32 QUICK_MOVIE__Create_from_cfString_Data(CFStringRef data)
{
    static bool running = false;
    if (running) {
        Bug(CFSTR("QUICK_MOVIE__Create_from_cfString_Data: already running"));
        return 0;
    }
    if (!data || CFStringGetLength(data) == 0)
        return -1;
    const auto event = CFRef<CFStringRef>::adopt(XML__Get_data(CFSTR("EVENT"), data));
    if (!event)
        return 0;
    // The number only picks a live sheet window: a stale or foreign number finds none.
    const auto sheetNumber = static_cast<uintptr_t>(eventNumber(event.get(), CFSTR("SPREADSHEET_WPTR")));
    const auto window = reinterpret_cast<WindowRef>(sheetNumber);
    const bool play = eventNumber(event.get(), CFSTR("PLAY")) != 0;
    const bool toEnd = eventNumber(event.get(), CFSTR("MOVIE_TO_END")) != 0;
    const auto column = static_cast<SInt32>(eventNumber(event.get(), CFSTR("COLUMN")));
    const auto row = static_cast<SInt32>(eventNumber(event.get(), CFSTR("ROW")));
    running = true;
    Disable_Screen_Updates(kScreenUpdateCount);
    if (windowType_F(window) == SPREAD_SHEET_WINDOW && WINDOW__Kind(SPREAD_SHEET_WINDOW).selectRow(window, row)) {
        const Boolean autoPlay = Quillmatch_Preferences::bool_forPane_withKey(kMoviesPreferencePane, kAutoPlayCreatedKey);
        if (!play)
            Quillmatch_Preferences::setBool_forPane_withKey_withBool(kMoviesPreferencePane, kAutoPlayCreatedKey, false);
        EDIT_INSTANCE_MOVIE__g_set_movie_to_end_active_time_when_creating = toEnd;
        Open_Sheet_Instance_Edit_movie(window, column, row, 1);
        EDIT_INSTANCE_MOVIE__g_set_movie_to_end_active_time_when_creating = false;
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(kMoviesPreferencePane, kAutoPlayCreatedKey, autoPlay);
    }
    Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object();
    if (play && popup) {
        popup->c_ns_Window_QP->makeKeyAndOrderFront();
        if (popup->qt_Movie_QP) {
            popup->closing = true;
            if (!popup->MOVIE__Is_Movie_Playing())
                MOVIE__start_QT(popup->qt_Movie_QP.get());
            popup->closing = false;
        }
    }
    Enable_Screen_Updates(kScreenUpdateCount);
    running = false;
    return 0;
}

SInt32 Quick_Popup_Movie_class__::KEY_DOWN_MOVIE_CONTROL__Edit_Instance_Movie___Step_Back_SpreadSheet_Row_if_necessary(
    long direction)
{
    if (!qt_Movie_QP)
        return 0;
    const double now = KQQTMovieGetCurrentSeconds(qt_Movie_QP.get());
    if (direction != 0 || direction != last_Key || now != last_Key_Movie_Time) {
        last_Key = direction;
        last_Key_Movie_Time = now;
        return 0;
    }
    last_Key = -1;
    last_Key_Movie_Time = -1.0;
    if (row_Number < 2 || !linked_Sheet_Window_Ref)
        return 0;
    postEventString("<EVENT>" + element("SPREADSHEET_WPTR", reinterpret_cast<uintptr_t>(linked_Sheet_Window_Ref)) +
                    element("SPREADSHEETNSWIND", reinterpret_cast<uintptr_t>(linked_Source_NSWindow)) +
                    element("PLAY", 0) + element("MOVIE_TO_END", 1) + element("COLUMN", column_Number) +
                    element("ROW", row_Number - 1) + "</EVENT>");
    return 0;
}

void registerInstanceEditOpeners()
{
    movieMakingServices().openFront = QUICK_MOVIE__Create_Instance_Edit_movie;
    movieMakingServices().openOrganiserClip = Open_Organiser_Instance_Edit_movie;
    spreadsheetServices().openFront = QUICK_MOVIE__Create_Instance_Edit_movie;
    spreadsheetServices().openSheetCell = Open_Sheet_Instance_Edit_movie;
    spreadsheetServices().shownSheetCell = [](WindowRef sheet, SInt32& column, std::string& movieCellID) {
        const Quick_Popup_Movie_class__* front = Front_Quick_Popup_Object();
        if (!front || !sheet || front->linked_Sheet_Window_Ref != sheet)
            return false;
        column = front->column_Number;
        movieCellID = front->movie_Cell_ID;
        return true;
    };
}
