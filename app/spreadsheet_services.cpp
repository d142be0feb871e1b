#include "app/spreadsheet_services.h"

#include "app/event_sending.h"
#include "core/files/file_reference.h"
#include "core/files/file_support.h"
#include "importers/shared/import_failures.h"
#include "moviewindow/movie_window_sizes.h"
#include "objects/spreadsheet_grid_wrappers.h"
#include "spreadsheet/services.h"
#include "timeline/documents/database_export.h"
#include "timeline/documents/database_from_list.h"
#include "timeline/documents/save_panels.h"
#include "timeline/window/tab_strip.h"

#include <algorithm>

namespace {

// The timeline window's tab strip, as the sheets and the matrices ask it.
void setTabStripCalls(SpreadsheetServices::TimelineTabStrip& strip)
{
    strip.show_red_markers = [](Time_Line__& timeline) {
        TAB_STRIP___Set_Zoom_View_to_Show_RED_Markers(timeline);
        TAB_STRIP___LOOP_Movie_back_if_markers_passed(timeline, 1);
        TAB_STRIP___Draw(timeline);
    };
    strip.draw = [](Time_Line__& timeline) { TAB_STRIP___Draw(timeline); };
    strip.set_tick = [](Time_Line__& timeline, SInt32 state) {
        TAB_STRIP___Set_Tick_state_and_draw_strip_if_necessary(timeline, state);
    };
    strip.tab_black_markers = [](Time_Line__& timeline, SInt32 step) { TAB_STRIP___Do_Tab_BLACK_markers(timeline, step); };
    strip.tab_black_markers_widening_red = [](Time_Line__& timeline, SInt32 step) {
        TAB_STRIP___Do_Tab_BLACK_markers__and_expand_RED_MARKERS(timeline, step);
    };
    strip.tab_red_markers = [](Time_Line__& timeline, SInt32 step) { TAB_STRIP___Do_Tab_RED_Markers(timeline, step); };
    strip.nudge_red_markers = [](Time_Line__& timeline, SInt32 step) {
        TAB_STRIP___Do_Tab__NUDGE__RED_Markers(timeline, step);
    };
    strip.red_markers_for_loop_time = [](Time_Line__& timeline, double length) {
        TAB_STRIP___Do_Tab_RED_Markers__using_Default_LOOP_Time(timeline, length);
    };
}

}  // namespace

void registerSpreadsheetServices()
{
    SpreadsheetServices& sheets = spreadsheetServices();
    sheets.packageSavePanel = [](CFStringRef proposedName) {
        Str255 name{};
        if (proposedName)
            CFStringGetPascalString(proposedName, name, sizeof name, kCFStringEncodingUTF8);
        File_Reference__ chosen;
        if (Nav_Serv__Create_Folder_Package_V2(name, PSTR("Save statistical window"), PSTR("Save "), nullptr, nullptr,
                                               PSTR(".MCtxt"), &chosen) != 0)
            return std::string();
        const auto url = CFRef<CFURLRef>::adopt(chosen.url_path_cf ? CFURLCreateWithString(nullptr, chosen.url_path_cf, nullptr)
                                                                   : nullptr);
        return url ? core::files::utf8Path(url.get()).value_or(std::string()) : std::string();
    };
    setTabStripCalls(sheets.timelineTabStrip);
    sheets.sizePlacementMovie = MOVIE_RESIZE__Size_Movie_for_Sheet_Placement;
    // The sheets auto-save while the user leaves mouse and keys alone.
    sheets.lastUserEvent = [] { return std::max(EVENT__g_last_time_ANY_mouse_event, EVENT__g_last_time_key_down_or_up); };
    sheets.logImportFailure = IMPORT__Log_Failure;
    sheets.chooseDatabaseTarget = DATABASE__User_Get_Timeline_FSRef_to_export_to;
    sheets.exportListToDatabase = DATABASE__MASTER__SAVE_Timeline_and_Movie_Data_in_PREP_ITEMs_to_package__1003;
    sheets.exportSorter = [](SPREAD_SHEET_class__& sheet) { KQSpreadsheetWrapper::wrap(&sheet)->exportSorterAsZipToFenwy(); };
}
