#include "app/hooks.h"

#include "analysis/hooks.h"
#include "analysis/matrix/matrix_events.h"
#include "analysis/spreadsheet/package_saving.h"
#include "analysis/spreadsheet/spread_sheet.h"
#include "analysis/spreadsheet/spreadsheet_hooks.h"
#include "app/application_events.h"
#include "app/document_commands.h"
#include "app/event_pumping.h"
#include "app/key_down_dispatch.h"
#include "app/mouse_handling.h"
#include "app/quitting.h"
#include "app/script_runs.h"
#include "app/start_window.h"
#include "app/preferences_folder.h"
#include "app/preference_store.h"
#include "capture/hooks.h"
#include "codewindow/code_window_keys.h"
#include "core/window_types.h"
#include "core/drawing_host.h"
#include "core/hooks.h"
#include "drawing/hooks.h"
#include "movie/export/export_list_window.h"
#include "movie/hooks.h"
#include "movie/instance_edit_movie.h"
#include "movie/making/list_from_timeline.h"
#include "movie/player/full_screen.h"
#include "movie/movie_saving.h"
#include "movie/organiser/organiser_window.h"
#include "movie/player/movie_control.h"
#include "timeline/hooks.h"
#include "timeline/label_edit_window.h"
#include "timeline/movie_request.h"
#include "timeline/source_movie_window.h"
#include "timeline/time_line.h"
#include "timeline/window_closing.h"
#include "timeline/window_groups.h"
#include "timeline/window_timeline.h"
#include "ui/hooks.h"
#include "ui/select_all.h"
#include "ui/undo_dispatcher.h"
#include "ui/window_registry.h"

void registerHooks()
{
    registerUiHooks();
    registerTimelineHooks();
    registerMovieHooks();
    registerAnalysisHooks();
    registerCaptureHooks();
    registerDrawingHooks();
    registerScriptRuns();

    MovieHooks& movie = movieHooks();
    movie.preferenceBool = Quillmatch_Preferences::bool_forPane_withKey;
    movie.preferenceInteger = Quillmatch_Preferences::integer_forPane_withKey;
    movie.preferenceDouble = Quillmatch_Preferences::double_forPane_withKey;
    movie.simpleSave = APPLICATION_PREFERENCES__Simple_Save__DEP;
    movie.simpleLoad = APPLICATION_PREFERENCES__Simple_LOAD__DEP;
    movie.spreadsheetCellHasFocus = [](WindowRef window) {
        const SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        return sheet && sheet->c_Focused_Text != nullptr;
    };
    movie.copySpreadsheetRowsToOrganiser = [](WindowRef window, WindowRef organiser) {
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
            for (SInt32 row : sheet->Get_Selected_Rows())
                sheet->Copy_row_to_movie_Organizer(row, organiser);
    };
    movie.spreadsheetSpecialKey = [](WindowRef window, UInt8 character, UInt32 modifiers) -> SInt32 {
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        return sheet ? sheet->KEY_DOWN__Handle_special_Keys(character, modifiers, 0) : 0;
    };

    CoreHooks& core = coreHooks();
    core.Create_QmEV_Event = Create_QmEV_Event;
    core.Handle_Pending_Events = [] { return Handle_Pending_Events(); };
    core.Handle_Event__Get_and_Send_EVENT = [](double seconds) { return Handle_Event__Get_and_Send_EVENT(seconds); };

    EVENT__Set_Window_Part_Handler(INSTANCE_EDIT_POPUP_MOVIE_WINDOW, kWindowPartContent,
                                   [](WindowRef window, const EventRecord& press, SInt16) {
                                       Quick_Popup_Movie_class__* popup = Quick_Popup_Object(window);
                                       if (!popup)
                                           return;
                                       Rect content{};
                                       GetWindowBounds(window, kWindowContentRgn, &content);
                                       popup->HandleClick_in_PopUp_Movie_Content(
                                           Point{static_cast<SInt16>(press.where.v - content.top),
                                                 static_cast<SInt16>(press.where.h - content.left)});
                                   });
    EVENT__Set_Key_Down_Handler(INSTANCE_EDIT_POPUP_MOVIE_WINDOW, [](WindowRef window, UInt8 character, UInt16, UInt32 modifiers) {
        if (Quick_Popup_Movie_class__* popup = Quick_Popup_Object(window))
            popup->Do_Key_Down(character, modifiers);
    });
    registerInstanceEditMovieUndo();
    EVENT__Set_Window_Part_Handler(TIMELINE_WINDOW, kWindowPartContent, [](WindowRef window, const EventRecord& press, SInt16) {
        if (Time_Line__* timeline = Class_TiLi(window)) {
            WINDOW_GROUP__Handle_Timeline_and_Source_Movie_grouping_and_Ungrouping_for_SHIFT_Key(window);
            timeline->Handle_Click_In_Content(press.where);
            Switch_Instance_Edit_movie_to_Timeline_Selection(*timeline);
        }
    });
    EVENT__Set_Mouse_Moved_Handler(TIMELINE_WINDOW, [](WindowRef window, Point, UInt32) {
        if (Time_Line__* timeline = Class_TiLi(window))
            timeline->Handle_Cursor_Over_timeline__Window_Feedback___(0);
    });
    EVENT__Set_Cursor_Handler(TIMELINE_WINDOW, [](WindowRef window, Point where) {
        Time_Line__* timeline = Class_TiLi(window);
        return timeline && timeline->Handle_over_Time_Line_Window_Cursor_Shape(where) != 0;
    });
    EVENT__Set_Key_Down_Handler(TIMELINE_WINDOW, [](WindowRef window, UInt8 character, UInt16, UInt32) {
        if (Time_Line__* timeline = Class_TiLi(window))
            timeline->Do_Key_Down_in_TimeLine_Window(static_cast<SInt8>(character));
    });

    EVENT__Set_Key_Down_Handler(SOURCE_MOVIE_WINDOW, [](WindowRef window, UInt8 character, UInt16 key, UInt32) {
        Source_Movie_Class__* source = nullptr;
        if (Get_Window_Object_Ptr(window, &source) && source)
            source->Do_Key_Down(character, key);
    });

    // Label edit windows.
    EVENT__Set_Window_Part_Handler(BW_XLABELS_EDIT_WINDOW, kWindowPartContent, [](WindowRef window, const EventRecord& press, SInt16) {
        XLabels_Edit_List_DClass__* editor = nullptr;
        if (!Get_Window_Object_Ptr(window, &editor) || !editor)
            return;
        Point where = press.where;
        GlobalToLocal_64_32(where, NSWindow::fromWindowRef(window));
        const EventRef event = GetCurrentEvent();
        const bool secondary = event && event->mouseButton == kSecondaryButtonNumber;
        editor->Handle_Click_In_Content(where, press.modifiers | (secondary ? UInt32{controlKey} : UInt32{0}), event ? event->clickCount : 1);
    });
    EVENT__Set_Key_Down_Handler(BW_XLABELS_EDIT_WINDOW, [](WindowRef window, UInt8 character, UInt16 key, UInt32 modifiers) {
        XLabels_Edit_List_DClass__* editor = nullptr;
        if (Get_Window_Object_Ptr(window, &editor) && editor)
            editor->Do_Key_Down(character, key, modifiers);
    });
    // Spreadsheet windows.
    EVENT__Set_Window_Part_Handler(SPREAD_SHEET_WINDOW, kWindowPartContent, [](WindowRef window, const EventRecord& press, SInt16) {
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        if (!sheet)
            return;
        Point where = press.where;
        GlobalToLocal_64_32(where, NSWindow::fromWindowRef(window));
        const EventRef event = GetCurrentEvent();
        const bool secondary = event && event->mouseButton == kSecondaryButtonNumber;
        sheet->Handle_Click_In_Content(where, press.modifiers | (secondary ? UInt32{controlKey} : UInt32{0}),
                                       event ? event->clickCount : 1);
    });
    EVENT__Set_Key_Down_Handler(SPREAD_SHEET_WINDOW, [](WindowRef window, UInt8 character, UInt16 key, UInt32 modifiers) {
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
            sheet->Do_Key_Down(character, key, modifiers);
    });
    UNDO__Set_Window_Undo(SPREAD_SHEET_WINDOW, [](WindowRef window) {
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
            sheet->Do_UNDO();
    });
    SpreadsheetHooks& sheets = spreadsheetHooks();
    sheets.flaggingArray = [] { return static_cast<CFArrayRef>(Quillmatch_Preferences::sharedQuillmatch_Preferences()->flagging_array()); };
    sheets.autoSave = [] { return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Spreadsheet"), CFSTR("auto_save_spreadsheet")); };
    sheets.numberOfBackups = [] {
        return static_cast<long>(Quillmatch_Preferences::integer_forPane_withKey(CFSTR("Spreadsheet"), CFSTR("number_of_spreadsheet_backups")));
    };
    SPREADSHEET__Start_Auto_Save_Timer();
    // Movie organiser windows.
    EVENT__Set_Window_Part_Handler(MOVIE_ORGANISER_WINDOW, kWindowPartContent, [](WindowRef window, const EventRecord& press, SInt16) {
        Movie_Organiser_Window__* organiser = Movie_Organiser_Window__::of(window);
        if (!organiser)
            return;
        Point where = press.where;
        GlobalToLocal_64_32(where, NSWindow::fromWindowRef(window));
        const EventRef event = GetCurrentEvent();
        const bool secondary = event && event->mouseButton == kSecondaryButtonNumber;
        organiser->Handle_Click_In_Content(where, press.modifiers | (secondary ? UInt32{controlKey} : UInt32{0}),
                                           event ? event->clickCount : 1);
    });
    EVENT__Set_Key_Down_Handler(MOVIE_ORGANISER_WINDOW, [](WindowRef window, UInt8 character, UInt16 key, UInt32 modifiers) {
        if (Movie_Organiser_Window__* organiser = Movie_Organiser_Window__::of(window))
            organiser->Do_Key_Down(character, key, modifiers);
    });
    WINDOW__Set_Select_All(MOVIE_ORGANISER_WINDOW, [](WindowRef window) {
        if (Movie_Organiser_Window__* organiser = Movie_Organiser_Window__::of(window))
            organiser->Select_All();
    });
    UNDO__Set_Kind_Handlers(kUndoOrganiserContentsRemoved, {nullptr, [](WindowRef window) -> SInt32 {
        Movie_Organiser_Window__* organiser = Movie_Organiser_Window__::of(window);
        return organiser ? organiser->UNDO__Respond_to____undo__MOVIE_ORGANIZER__REMOVE_INSTANCE_CONTENTS() : -1;
    }});
    uiHooks().clickBetweenWindows = Handle_Event_Click_between_Windows;

    KQTerminationSteps& quit = KQTermination_Steps();
    quit.reviewUnsavedDocuments = KQReviewUnsavedDocuments;
    quit.stopAllMovies = [] { MOVIE__Stop_All_Movies(); };
    quit.closeDocumentWindows = [] { NSApp_terminate___Save_Handle_Files_At_Quit_Message(); };
    quit.emptyTemporaryFolders = [] { Delete_All__files_in_TEMPORARY_application_Folder(); };
    uiHooks().showStartWindowIfNecessary = KQIntroWindow::showAutomaticallyIfNecessary;

    // Code windows.
    registerCodeWindowKeys();

    // Matrix windows.
    MATRIX__install_window_handlers();

    // Movies made from timeline instances, and full-screen presentations.
    timeline::setMovieMaker([](Time_Line__& timeline, CFStringRef source) -> NSWindow* {
        WindowRef made = nullptr;
        PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(timeline, made, source);
        return NSWindow::fromWindowRef(made);
    });
    EVENT__Set_Key_Down_Handler(MOVIE_DISPLAY_WINDOW, [](WindowRef window, UInt8, UInt16 key, UInt32) {
        FULL_SCREEN__Handle_Key(window, key);
    });

    // The export list window shows every export.
    KQExportListWindowController::showForExports();
}
