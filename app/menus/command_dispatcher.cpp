// The dispatch of one menu command and the ordered command table.
#include "app/menus/command_dispatcher.h"

#include "spreadsheet/find_text_window.h"
#include "spreadsheet/transcriber_export.h"
#include "spreadsheet/transcriber_import.h"
#include "analysis/find_window.h"
#include "spreadsheet/label_count_reports.h"
#include "spreadsheet/labels_tree.h"
#include "analysis/matrix/matrix_organiser_window.h"
#include "analysis/organiser_labels_tree.h"
#include "spreadsheet/sheet_fill.h"
#include "spreadsheet/sheet_text_files.h"
#include "spreadsheet/spread_sheet.h"
#include "scripting/script_manager.h"
#include "app/agreement.h"
#include "app/application_events.h"
#include "app/preferences/delete_preferences.h"
#include "app/menus/edit_commands.h"
#include "app/event_sending.h"
#include "app/developer_reports.h"
#include "app/menus/help_commands.h"
#include "app/folder_tools.h"
#include "app/key_down_dispatch.h"
#include "app/menus/main_menu.h"
#include "app/menus/menu_titles.h"
#include "app/menus/movie_size_commands.h"
#include "app/preferences/preference_flags.h"
#include "app/preferences/standard_preferences_file.h"
#include "app/menus/undo_menu_titles.h"
#include "app/update_information.h"
#include "app/window_focus_events.h"
#include "capture/capture_timeline.h"
#include "capture/ip/ip_session_manager.h"
#include "capture/older/alternate_capture_window.h"
#include "capture/older/countdown_window.h"
#include "capture/older/grabber_operations.h"
#include "capture/older/grabber_window.h"
#include "capture/older/oldest_capture_window.h"
#include "diagnostics/developer/disk_speed_window.h"
#include "model/capture/legacy_capture_state.h"
#include "capture/older/recorder_wx.h"
#include "capture/older/replay_window.h"
#include "capture/older/sound_capture_window.h"
#include "capture/recorder_entry.h"
#include "capture/recorder_window_controller.h"
#include "capture/scheduler_window.h"
#include "codewindow/code_window_keys.h"
#include "codewindow/legacy/code_input_editing.h"
#include "core/text/cf_strings.h"
#include "core/flags.h"
#include "core/input_state.h"
#include "core/text/string_conversions.h"
#include "core/time.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "diagnostics/analytics_reporter.h"
#include "diagnostics/graphics_speed_test.h"
#include "importers/importer_table.h"
#include "developer/developer_commands.h"
#include "developer/operation_test.h"
#include "developer/screen_tests.h"
#include "developer/soak_test.h"
#include "developer/speed_tests.h"
#include "developer/test_windows.h"
#include "documents/document_saving.h"
#include "documents/documents_from_disk.h"
#include "documents/folder_timelines.h"
#include "documents/live_xml_import.h"
#include "moviemaking/export/export_queue.h"
#include "moviemaking/export/movie_file_export.h"
#include "movie/playing.h"
#include "moviemaking/making/list_from_timeline.h"
#include "moviemaking/making/media_player_exports.h"
#include "moviemaking/making/movie_diagnostics.h"
#include "moviemaking/making/stream_conversion.h"
#include "moviemaking/making/movies_from_rows.h"
#include "moviemaking/making/text_movie_dialog.h"
#include "movie/movie_frame_pictures.h"
#include "moviemaking/organiser/organiser_clips_from_timeline.h"
#include "moviemaking/organiser/organiser_model.h"
#include "moviemaking/organiser/organiser_window.h"
#include "movie/organiser_services.h"
#include "spreadsheet/printing.h"
#include "moviemaking/outputs/text_window.h"
#include "moviemaking/outputs/frame_reports.h"
#include "moviemaking/outputs/frequency_report.h"
#include "moviemaking/outputs/linked_output_window.h"
#include "moviemaking/outputs/output_producers.h"
#include "moviemaking/outputs/public_ip_report.h"
#include "moviemaking/outputs/system_information.h"
#include "movie/player/movie_fixing_tool.h"
#include "moviewindow/dark_frames.h"
#include "moviewindow/instance_edit/instance_monitor.h"
#include "moviewindow/movie_from_folders.h"
#include "codewindow/full_screen_coding.h"
#include "moviewindow/fullscreen/full_screen_display.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "moviewindow/instance_edit/instance_movie_export.h"
#include "moviewindow/instance_edit/instance_movie_stacking.h"
#include "moviewindow/movie_characteristics.h"
#include "moviewindow/movie_resizing.h"
#include "moviewindow/movie_transforms.h"
#include "moviewindow/movie_segments.h"
#include "moviewindow/movie_window_sizes.h"
#include "moviewindow/stack_arrangement_panel.h"
#include "moviewindow/toolbar_window.h"
#include "moviewindow/track_editing_commands.h"
#include "moviewindow/video_track_verifying.h"
#include "objects/older_collapsable_views.h"
#include "spreadsheet/spreadsheet_wrappers.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/views/window.h"
#include "timeline/documents/combining.h"
#include "movie/timecode.h"
#include "timeline/documents/csv_timecode_log.h"
#include "timeline/documents/edit_list_commands.h"
#include "timeline/documents/final_cut_export.h"
#include "timeline/documents/free_text_folder.h"
#include "timeline/documents/new_database.h"
#include "timeline/documents/new_timeline.h"
#include "timeline/documents/package_copies.h"
#include "timeline/documents/package_folders.h"
#include "timeline/documents/package_placing.h"
#include "timeline/documents/package_share_copy.h"
#include "timeline/documents/stacked_share.h"
#include "model/timeline/labels.h"
#include "timeline/documents/timeline_data.h"
#include "timeline/window/add_row_dialog.h"
#include "settings/tabbed_preferences_window.h"
#include "timeline/window/adding_rows.h"
#include "timeline/window/all_timelines.h"
#include "timeline/window/duplicate_labels_command.h"
#include "timeline/window/intercut_command.h"
#include "timeline/window/instance_adjustments_dialog.h"
#include "timeline/window/label_edit_window.h"
#include "timeline/window/play_head_alignment.h"
#include "timeline/window/row_copies.h"
#include "timeline/window/time_range_slider.h"
#include "timeline/window/timeline_commands.h"
#include "timeline/documents/timeline_copying.h"
#include "timeline/window/timeline_diagnostics.h"
#include "timeline/window/timeline_note_window.h"
#include "timeline/documents/timeline_stacking.h"
#include "timeline/window/timeline_window_state.h"
#include "moviewindow/window_groups.h"
#include "settings/preferences_window.h"
#include "settings/communication_window.h"
#include "timeline/window/window_placement.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/display_screens.h"
#include "ui/windows/window_kind.h"
#include "ui/dialogs/command_not_available.h"
#include "ui/dialogs/custom_dialog_window.h"
#include "ui/windows/example_window_classes.h"
#include "ui/windows/floating_objects.h"
#include "ui/windows/front_window_closing.h"
#include "ui/windows/front_windows.h"
#include "ui/controls/control_factories.h"
#include "ui/dialogs/modal_dialogs.h"
#include "ui/select_all.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_class_windows.h"
#include "ui/windows/text_window_base.h"
#include "ui/windows/list_organiser_window.h"
#include "ui/string_list_resources.h"
#include "ui/translation_tools.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_transparency.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

EventRef last_g_nsmenu_event_ptr = nullptr;
SInt32 g_dont_allow_toolbar_click = 0;
SInt32 g_last_pixel_depth_Use_offScreen = 0;

namespace {

// A new sheet of the kind with its default columns and the plain columns and rows given, shown.
void newSheet(SInt32 variation, SInt32 columns = 0, SInt32 rows = 0)
{
    Create_New_MULTICELL_Window(columns, rows, Rect{0, 0, 0, 0}, 0, 1, variation, 0);
}

bool sg_menu_bar_built = false;

// "Instance trim": the front instance edit movie's instance when one is open, else the timeline's.
void instanceTrim()
{
    if (Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object())
        popup->TRIM_INSTANCE__Adjust_Start_End_Active_Movie_Segment_using_Trim__810();
    else
        Trim();
}

// Row 164: the program window whose title equals the chosen English item exactly comes forward.
void windowsMenuSelection()
{
    DoMenu_Windows_Selection(MENU__g_last_menu_item_chosen);
}

void linkMovieToFrontTimeline()
{
    long skipPackage = 0;
    SOURCE_MOVIE__Link_Movie_To_Front_Timeline_Window_using_DIALOG__v2_1109(nullptr, skipPackage, false);
}

// Row 43: the find text window over a front sheet, else the find window over the timelines, whose
// label menus are brought up to date first.
void openFindWindow()
{
    if (SPREAD_SHEET_class__::of(FrontNonFloatingWindow())) {
        Create_new_Find_Text_Window();
        return;
    }
    Update_Menu_list_To_Include_All_XLabels_for_ALL_Timelines();
    Create_new_ns_FIND_Window();
}

// Row 37: the front spreadsheet or timeline window, whichever comes first, loses its selected rows.
// 0 when a window was handled, 1 when there was none.
SInt32 Do_Delete_Selected_Rows()
{
    SInt32 which = 0;
    WindowRef window = Front_Window_Of_Type(SPREAD_SHEET_WINDOW, TIMELINE_WINDOW, which);
    if (which == 2)
        return Delete_Selected_Time_Line_Window_Rows(window) == 0 ? 0 : 1;
    SPREAD_SHEET_class__* sheet = which == 1 ? SPREAD_SHEET_class__::of(window) : nullptr;
    if (!sheet)
        return 1;
    const std::vector<SInt32> rows = sheet->Get_Selected_Rows();
    std::for_each(rows.rbegin(), rows.rend(), [sheet](SInt32 row) { sheet->Delete_ROW(row); });
    return 0;
}

// Row 71: the front movie organiser or timeline window, whichever comes first, strips its
// selected instances.
void Strip_Instance_Contents()
{
    SInt32 which = 0;
    WindowRef window = Front_Window_Of_Type(MOVIE_ORGANISER_WINDOW, TIMELINE_WINDOW, which);
    if (which == 1) {
        if (Movie_Organiser_Window__* organiser = Movie_Organiser_Window__::of(window))
            organiser->LABELS__remove_contents_from_selected_instances();
    } else if (which == 2)
        Strip_Selected_Instance_Contents(window);
}

// Row 47: the report with the options of the standard preferences file, which keeps the choice.
void instanceFrequencyReport()
{
    DoMenu_Statistics_Frequency(g_DLG_PREF_Frequency_Output_All_rows, g_DLG_PREF_Frequency_Output_to_Excel);
    Save_Standard_Preferences_File();
}

// Null handlers: the subsystem of the command is not built yet. The importers' rows come from their
// table (importers/importer_table.h).
constexpr std::array kCommandTable = std::to_array<MenuCommandRow>({
    {1, nullptr, "Line", [] { New_Floating_Object(kFloatingObjectLine); }, false},
    {2, nullptr, "Angle", [] { New_Floating_Object(kFloatingObjectAngle); }, false},
    {3, nullptr, "Play backwards", [] { Movie_Play_Backwards(); }, false},
    {4, nullptr, "Stop movie", [] { Movie_Stop(); }, false},
    {5, nullptr, "Play movie", [] { Movie_Play_Forwards(); }, false},
    {6, nullptr, "Live notes", [] { Create_Code_Note_Entry_Window(); }, false},
    {7, nullptr, "Redo", [] { Redo_last_Thing(); }, true},
    {8, nullptr, "Undo", [] { Undo_last_Thing(); }, true},
    {9, nullptr, "Close window", [] { Close_Front_Window_s(); }, true},
    {10, nullptr, "Cycle through windows", [] { EVENT__Cycle_Next_Window(); }, true},
    {11, nullptr, "Save", [] { Do_Save_and_Save_As(0, false); }, true},
    {12, nullptr, "System information...", [] { DoMenu_Output_System_Information_v2(); }, true},
    {13, nullptr, "Public IP...", [] { DoMenu_Public_IP(); }, true},
    {14, nullptr, "Disable all displays except main", [] { Disable_All_Displays_expcept_First_Display(); }, true},
    {15, nullptr, "Modernize Package", GZTMovieFixingTool::fixMoviePixelationCausedByCurrentSize, false},
    {16, nullptr, "Test disk speed...", [] { diskSpeedWindowController::startDiskSpeedTester(); }, true},
    {17, nullptr, "End user license agreement...", [] { End_User_Agreement_Dialog__v2_1005(1); }, true},
    {18, nullptr, "Open capture window", RECORDER__new_window_or_bring_to_front, false},
    {19, nullptr, "Mirror codes", [] { HELPER__Launch_App_in_resource_folder(CFSTR("Mirror codes.app")); }, false},
    {20, nullptr, "iCal Capture...", [] { Create_iCal_Capture_dialog(); }, false},
    {21, nullptr, "IP Capture...", IP_CAPTURE__Open_Window_from_Menu, false},
    {22, nullptr, "Quickstart capture", [] { CAPTURE__Quick_start(1, nullptr); }, false},
    {23, nullptr, "Capture pause / resume", [] { g_CAPTURING ? CAPTURE__Signal_front_Capture_Window_to_PAUSE_or_RESUME() : CAPTURE_HD__resume_pause(); }, false},
    {24, nullptr, "Capture stop", [] { g_CAPTURING ? CAPTURE__Quick_Stop(1) : CAPTURE_HD__stop(); }, false},
    {25, nullptr, "Open manual...", Open_Manual, false},
    {26, nullptr, "Support", openSupportWebsite, false},
    {27, nullptr, "Remote Support Session", openRemoteSupportSession, false},
    {28, nullptr, "Statistical command help...", script_controller_WX::helpMenu, false},
    {29, nullptr, "Add row", Do_Add_Empty_Row_from_Menu, false},
    {30, nullptr, "New merged row", Do_Add_ROW_PLUS_from_Menu, false},
    {31, nullptr, "Close all instance movies", [] { Close_all_instance_Movies(); }, false},
    {32, nullptr, "Copy", [] { DoMenu_Copy(); }, false},
    {33, nullptr, "Copy movie frame to output", [] { TXN_Copy_movie_Frame_To_Output_v2(); }, false},
    {34, nullptr, "Copy movie frame", KQCopyMovieFrameToPasteBoard, false},
    {35, nullptr, "Create new row", Do_Add_Row_Dialog, false},
    {36, nullptr, "Cut", [] { DoMenu_Cut(); }, false},
    {37, nullptr, "Delete selected rows", [] { Do_Delete_Selected_Rows(); }, false},
    {38, nullptr, "Duplicate selected rows", Duplicate_Selected_Time_Line_Window_Rows, false},
    {39, nullptr, "Show labels tree...", [] { LABELS_TREE__MASTER_LIST___Show_Linked_Window__y703(); }, false},
    {40, nullptr, "Instance labels...", [] { DoMenu_Handle_Edit_XLabels_Instance_Window(); }, false},
    {41, nullptr, "Instance note...", [] { Handle_StartUP_Edit_MLTE_TEXT_Instance_Window(nullptr); }, false},
    {42, nullptr, "Communication window", [] { COMM__Communication_window(); }, false},
    {43, nullptr, "Find", openFindWindow, false},
    {44, nullptr, "Equalize track times", [] { DoMenu_Equalize_Track_Times(); }, false},
    {45, nullptr, "Remove tracks except video and audio", [] { Do_Menu__Remove_tracks_except_video_and_audio(); }, false},
    {46, nullptr, "Multiply audio", [] { Do_Menu_Boost_audio(g_PREFERENCE_audio_multiply); }, false},
    {47, nullptr, "Instance frequency report...", instanceFrequencyReport, false},
    {48, nullptr, "CSV Timecode Log...", CSV_Timecode_Log__DoMenu, false},
    {49, nullptr, "Convert movie package...", [] { clipwright_controller_WX::export_timeline(); }, false},
    {50, nullptr, "Delete all preferences...", [] { DoMenu_Delete_all_preferences(); }, false},
    {51, nullptr, "Check for updates...", [] { KQUpdateManager::sharedManager()->checkForUpdates(); }, false},
    {52, nullptr, "Preferences...", PREF__new_window, false},
    {53, nullptr, "Link movie to timeline window", linkMovieToFrontTimeline, false},
    {54, nullptr, "Place front movie and timeline inside a movie package",
     [] { PACKAGE__Place_timeline_and_movie_in_a_package(); }, false},
    {55, nullptr, "Combine timeline movies", [] { COMBINE_TIMELINES__Dialog__v3__1009(); }, false},
    {56, nullptr, "Stack timeline shares", [] { TIMELINE_SHARE_STACKED__Initialise__1009(); }, false},
    {57, nullptr, "Merge timeline windows", [] { Merge_timeline_windows(); }, false},
    {59, nullptr, "Make movie from folder of movies...", [] { MOVIE__Make_movie__from_folder_of_movies(); }, false},
    {60, "New", "Database", [] { DATABASE__Create_New_Empty_Data_Base(0); }, false},
    {61, "New", "Reference database", [] { DATABASE__Create_New_Empty_Data_Base(1); }, false},
    {62, "New", "Timeline", [] { Do_new_Time_Line_Window_from_menu(false); }, false},
    {63, "New", "Movie organizer", [] { Create_new_Movie_Organiser({0, 0, 0, 0}, 1); }, false},
    {64, "New", "Statistical window", [] { newSheet(KQSpreadsheetType_Statistical, 4, 8); }, false},
    {65, "New", "Transcription window", [] { newSheet(KQSpreadsheetType_Transcription, 0, 10); }, false},
    {66, "New", "Sorter window", [] { newSheet(KQSpreadsheetType_Sorter); }, false},
    {67, "New", "Sorter template window", [] { newSheet(KQSpreadsheetType_SorterTemplate); }, false},
    {68, "New", "Labels tree", [] { newSheet(KQSpreadsheetType_LabelsList, 0, 10); }, false},
    {69, "New", "Text window", [] { MLTE_Create_New_Simple_Text_Editor_fss(nullptr, 0, 0, CFSTR("New text window")); }, false},
    {70, nullptr, "Nudge all instances left", Nudge_all_codes_left, false},
    {71, nullptr, "Strip instance contents", [] { Strip_Instance_Contents(); }, false},
    {72, nullptr, "Remove duplicate labels from selected instances",
     [] { XLABELS__Remove_duplicate_labels_from_selected_instances(); }, false},
    {73, nullptr, "Nudge all instances right", Nudge_all_codes_right, false},
    {74, nullptr, "Remove unused instance time to the right of playhead",
     [] { Remove_unused_instance_time_to_the_right_of_playhead(); }, false},
    {75, nullptr, "Nudge all instances on the right of the playhead to the right",
     [] { Nudge_all_instances_on_the_right_of_the_playhead_to_the_right(); }, false},
    {76, nullptr, "Nudge sound track right", [] { Nudge_sound_track_right_left(1); }, false},
    {77, nullptr, "Nudge sound track left", [] { Nudge_sound_track_right_left(-1); }, false},
    {78, nullptr, "Contract sound track", [] { Stretch_Movie_Sound(0.99999); }, false},
    {79, nullptr, "Expand sound track", [] { Stretch_Movie_Sound(1.00001); }, false},
    {80, nullptr, "Mark start time", [] { MENU__Mark_In(); }, false},
    {81, nullptr, "Mark end time", [] { MENU__Mark_Out(); }, false},
    {82, nullptr, "Extend start time", [] { MENU__Mark_In_Extend(); }, false},
    {83, nullptr, "Extend end time", [] { MENU__Mark_Out_Extend(); }, false},
    {84, nullptr, "Instance trim", instanceTrim, false},
    {85, nullptr, "Open all timelines in folder...", [] { Open_all_Timelines_in_Folder(); }, false},
    {86, nullptr, "Movie characteristics", [] { DoMenu_Output_Movie_Analysis(); }, false},
    {87, nullptr, "Page setup...", DoMenu_Page_Setup, false},
    {88, nullptr, "Paste", [] { DoMenu_Paste(); }, false},
    {89, nullptr, "Present movie", [] { EVENT_SEND__Present_Front_Movie(0); }, false},
    {90, nullptr, "Make movie", [] { Make_movie_from_Menu(); }, false},
    {91, nullptr, "Full screen coding", [] { FULL_SCREEN_CODING__Start(); }, false},
    {92, nullptr, "Stack instance movies", [] { Stack_Instance_Movies__707(); }, false},
    {93, nullptr, "Stack timeline movies", [] { Stack_timeline_movies_y701(); }, false},
    {94, nullptr, "Set playheads to the same timecode", [] { KQ_Set_playheads_to_the_same_timecode_40818(nullptr, true); }, false},
    {95, nullptr, "Set playheads to the same minimum timecode", [] { KQ_Set_playheads_to_the_same_timecode_40818(nullptr, false); }, false},
    {96, nullptr, "Instance split", [] { Split_Instance_First_Selected_instance_in_Front_Timeline__y702(); }, false},
    {97, nullptr, "Overlay instance movies", [] { Overlay_or_Splice_Instance_Movies(0); }, false},
    {98, nullptr, "Instance edit", QUICK_MOVIE__Create_Instance_Edit_movie, false},
    {99, nullptr, "Split instance edit", [] { KQQuickMovieSplitInstnceEditMovie(0); }, false},
    {100, nullptr, "Split instance edit + new drawing row", [] { KQQuickMovieSplitInstnceEditMoviePlusNewDrawingRow(); }, false},
    {101, nullptr, "Split instance edit + new drawing row + duplicate", [] { KQQuickMovieSplitInstnceEditMoviePlusNewDrawingRow(); }, false},
    {102, nullptr, "Instance adjustments...", [] { Create_Instance_adjustments_Dialog(); }, false},
    {103, nullptr, "Flip movie horizontally", [] { Flip_movie_horizontally(); }, false},
    {104, nullptr, "Rotate movie 90 degrees", [] { KQMovieRotateFrontMovie90Degrees(); }, false},
    {105, nullptr, "Combine instance movies", [] { Combine_instance_movies(); }, false},
    {106, nullptr, "Reduce movie size", [] { Modify_Front_Movie_Size(-1); }, false},
    {107, nullptr, "Reduce transparency", [] { Decrease_Window_Transparency(-1); }, false},
    {108, nullptr, "Increase transparency", [] { Decrease_Window_Transparency(1); }, false},
    {109, nullptr, "Increase movie size", [] { Modify_Front_Movie_Size(1); }, false},
    {110, nullptr, "Natural movie size", [] { if (!RECORDER__scalePreview(1)) MOVIE_RESIZE__Double_or_Halve_Front_Movie_Size(0); }, false},
    {111, nullptr, "Movie proportions 16 x 9", [] { if (!RECORDER__scalePreview(4)) MOVIE_RESIZE__to_proportions(16, 9); }, false},
    {112, nullptr, "Movie proportions 4 x 3", [] { if (!RECORDER__scalePreview(3)) MOVIE_RESIZE__to_proportions(4, 3); }, false},
    {113, nullptr, "Movie proportions - native", [] { if (!RECORDER__scalePreview(5)) MOVIE_RESIZE__front_Movie_to_NATIVE_Source_Dimensions(); }, false},
    {114, nullptr, "Print...", DoMenu_Do_Print, false},
    {115, nullptr, "Save as...", [] { Do_Save_and_Save_As(1, true); }, false},
    {116, nullptr, "Save as standalone package...",
     [] { Save_as_STANDALONE_or_REFERENCE_package(kPackageCopyStandAlone); }, false},
    {117, nullptr, "Save as reference package...",
     [] { Save_as_STANDALONE_or_REFERENCE_package(kPackageCopyReference); }, false},
    {118, nullptr, "Paste selected instances in Movie Organizer",
     [] { KQCopyAllSelectedInstancesFromAllTimelinesOrSpreadsheetsToMovieOrganiser(); }, false},
    {119, nullptr, "Update Movie Organizer labels tree with all labels from Timeline",
     [] { Update_Movie_Organizer_labels_tree_with_all_labels_from_Timeline__1004(); }, false},
    {120, nullptr, "Paste selected instances in Sorter",
     [] { SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(); }, false},
    {121, nullptr, "Paste selected instances in Transcription",
     [] { SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(); }, false},
    {122, nullptr, "Sort rows by color", DoMenu_Sort_TiLi_Rows_by_Color, false},
    {123, nullptr, "Sort rows by color then by name", DoMenu_Sort_TiLi_Rows_by_NAME_and_then_by_COLOR, false},
    {124, nullptr, "Sort rows by name", DoMenu_Sort_TiLi_Rows_by_Name, false},
    {125, nullptr, "Sort rows by number of instances", DoMenu_Sort_TiLi_Rows_by_Number_Of_Instances, false},
    {126, nullptr, "Sort rows in reverse order", DoMenu_Reverse_Sort_TiLi_Rows, false},
    {127, "Export", "Excel Edit List...", DoMenu_Export_Edit_or_Data_List, false},
    {128, "Export", "Quillmatch XML...", XML__DoMenu_Export_List_to_file, false},
    {129, "Import", "Quillmatch XML...", XML__DoMenu_Import_file_to_TL, false},
    {130, nullptr, "Set Folder for Live XML Import...", [] { Set_directory_for_auto_XML_import(); }, false},
    {131, nullptr, "Reload Live XML Import", [] { XML_IMPORT__Reload_auto_XML_import(); }, false},
    {155, nullptr, "Key frames", [] { TXN_Do_Key_Frames_V2(); }, false},
    {156, nullptr, "Convert Movie...", [] { EXPORT__Export_Front_Movie_through_Queue(); }, false},
    {157, nullptr, "Convert iPhone movie into iTunes", [] { Export_instance_movie_to_iTunes(); }, false},
    {158, nullptr, "Convert selected instances by row to iPhone movie into iTunes",
     [] { Export_each_Timeline_row_as_iPod_movie_to_iTunes(); }, false},
    {159, nullptr, "Convert AppleTV movie to the Desktop", [] { Movie_Export_as_APPLE_TV_to_Desktop(); }, false},
    {160, nullptr, "Final Cut XML...", [] { FinalCutProExport2_XB(); }, false},
    {161, nullptr, "Selected timeline instances...", [] { KQInstanceMovieExportController::runExportCommand(); }, false},
    {162, nullptr, "Instance monitor", [] { Create_Instance_Monitor_Window(); }, false},
    {163, nullptr, "Verify video tracks", KQVerifyVideoTracks, false},
    {164, "Windows", nullptr, windowsMenuSelection, false},
    {165, nullptr, "Select all", DoMenu_Select_All, false},
    {166, nullptr, "Make text movie...", [] { Make_Text_Movie_Dialog(); }, false},
    {167, "Export", "Transcript text file...", [] { Export_spreadsheet_data_as_text(); }, false},
    {168, "Export", "Transcription text file...", [] { Export_spreadsheet_data_as_text(); }, false},
    {169, "Export", "Statistical window...", [] { Export_spreadsheet_data_as_text(); }, false},
    {170, "Import", "Transcript text file...", [] { Open_and_Import_TRANSCRIPTION_A_data(); }, false},
    {171, "Import", "Transcription text file...", [] { Open_and_Import_TRANSCRIPTION_A_data(); }, false},
    {172, nullptr, "Time range slider...", [] { Show_Time_Range_Slider(); }, false},
    {173, nullptr, "Timeline note...", [] { Show_Time_Line_Notes(); }, false},
    {174, nullptr, "Open older capture window", Open_Older_Recorder_Window, false},
    {175, nullptr, "random labels", [] { Create_random_labels(); }, false},
    {176, nullptr, "test best screen", [] { TIMELINE__test_best_screen(); }, false},
    {177, nullptr, "Share and copy package...", [] { TIMELINE_SHARE__Share_and_copy_package_905(); }, false},
    {178, nullptr, "timeline data copy", [] { TIMELINE_DATA__Show_Copy_of_Front_Timeline(); }, false},
    {179, nullptr, "Arrange stacked movies", [] { STACK_Arrangement_Create_Window(); }, false},
    {180, nullptr, "Show stack arrangement", [] { Show_stack_arrangement(CFSTR("menu")); }, false},
    {181, nullptr, "Fill in blank stacks", [] { KQ_Fill_in_blank_tracks_for_stacks(); }, false},
    {182, nullptr, "Show views for Front Window", [] { KQ_Show_views_for_Front_Window(); }, false},
    {183, nullptr, "Test choose file", [] { Test_Choose_File_NavSer(); }, false},
    {184, nullptr, "timeline row 2 undo dictionary", [] { TIMELINE_DATA__Write_Row_2_Undo_Dictionary_to_Desktop(); }, false},
    {185, nullptr, "timeline undo", [] { TIMELINE_DATA__Undo_or_Redo_Front_Timeline(0); }, false},
    {186, nullptr, "timeline redo", [] { TIMELINE_DATA__Undo_or_Redo_Front_Timeline(1); }, false},
    {187, nullptr, "timeline dictionary write and read", [] { TIMELINE_DATA__Write_and_Read_Timeline_Dictionary(); }, false},
    {188, nullptr, "Copy movie segment", [] { DoMenu_Copy_movie_segment(); }, false},
    {189, nullptr, "Cut movie segment", [] { DoMenu_Cut_movie_segment(); }, false},
    {190, nullptr, "Paste movie segment", [] { DoMenu_Paste_movie_segmentt(); }, false},
    {191, nullptr, "Delete movie segment", [] { DoMenu_Delete_movie_segment(); }, false},
    {192, nullptr, "Copy instances with label...", [] { DEVELOPER__Copy_Instances_with_Label(); }, false},
    {193, nullptr, "Split rushed behinds...", [] { DEVELOPER__Separate_Rushed_Behinds(); }, false},
    {194, nullptr, "Code window - Rename objects according to layer", [] { Code_Input__Rename_objects_according_to_layer(); }, false},
    {195, nullptr, "Add dummy outputs to code buttons", [] { Add_dummy_outputs_to_code_buttons(); }, false},
    {196, nullptr, "Open ALTERNATE capture window", [] { Open_ALTERNATIE_Capture_Window(); }, false},
    {197, nullptr, "Record ALTERNATE capture window", Record_ALTERNATIE_Capture_Window, false},
    {198, nullptr, "random label on selected instances", [] { Add_Random_label_to_Selected_Instances(); }, false},
    {199, nullptr, "random instances", [] { DoMenu_Random_Instances(); }, false},
    {200, nullptr, "Rating consistency index", [] { DoMenu_Rating_Consistency_Index(); }, false},
    {201, nullptr, "Test custom dialog", [] { Create_Test_Custom_Dialog(); }, false},
    {202, nullptr, "Test dialog items", [] { Test_Dialog_Items(); }, false},
    {203, nullptr, "Reduce source movie size", [] { Reduce_Increase_Front_source_Movie_Size(-1); }, false},
    {204, nullptr, "Increase source movie size", [] { Reduce_Increase_Front_source_Movie_Size(1); }, false},
    {205, nullptr, "Place timeline beside its movie", DoMenu_Place_Timeline_beside_Movie, false},
    {206, nullptr, "Place timeline at screen bottom", DoMenu_Place_Timeline_at_Screen_Bottom, false},
    {207, nullptr, "Copy timeline without its movie", [] { TIMELINE_Create_timeline_without_a_movie__1009(); }, false},
    {208, nullptr, "Test generic open", [] { NAVIGATION_SERVICES__Open_Get_FSSpec(nullptr, 0, PSTR("Test open"), 0); }, false},
    {209, nullptr, "Front timeline movie time", DoMenu_Movie_Time_of_Front_Timeline, false},
    {210, nullptr, "Open package to everyone...", [] { Open_Chosen_Package_to_Everyone(); }, false},
    {211, nullptr, "Make folder writable by everyone...", [] { Open_Chosen_Folder_to_Everyone(); }, false},
    {212, nullptr, "Create support folder...", [] { Create_Named_Support_Folder(); }, false},
    {213, nullptr, "Create movie package folder...", [] { Create_Named_Movie_Package_Folder(); }, false},
    {214, nullptr, "Show toolbar window", [] { DoMenu_Show_Toolbar_Window(); }, false},
    {215, nullptr, "Unique labels", [] { DoMenu_Show_Unique_Labels(); }, false},
    {216, nullptr, "Select instances by labels...", [] { DoMenu_Select_Instances_by_Labels(); }, false},
    {217, nullptr, "Highlight instances with label...", [] { DoMenu_Highlight_Instances_with_Label(); }, false},
    {218, nullptr, "Find timeline files in folder...", [] { DEVELOPER__Find_Timeline_Files_in_Folder(); }, false},
    {219, nullptr, "Mirror folder...", [] { DEVELOPER__Mirror_Folder(); }, false},
    {220, nullptr, "Older item list", [] { DEVELOPER__Show_Older_Item_List(); }, false},
    {221, nullptr, "Full screen capture preview", [] { Recorder_WX__toggle_front_full_screen(); }, false},
    {222, nullptr, "Profile code input objects", [] { Profile_code_input_objects(); }, false},
    {223, nullptr, "Show or hide code window ribbon", [] { Toggle_front_code_input_ribbon(); }, false},
    {224, nullptr, "Full-screen movies at 800 x 600", [] { DoMenu_Toggle_Full_Screen_Resolution(); }, false},
    {225, nullptr, "Open grabber capture window", [] { Create_new_Capture_Class_Window_or_Start_Capture__VX2(0); }, false},
    {226, nullptr, "Grabber capture", CAPTURE_HD__Create_new_Capture_Class_Window_from_Menu, false},
    {227, nullptr, "Grabber picture size...", [] { GRABBER__Choose_Picture_Size(); }, false},
    {228, nullptr, "Grabber video settings...", [] { DoMenu_Video_Settings_Dialog(); }, false},
    {229, nullptr, "Grabber sound settings...", [] { DoMenu_Sound_Settings_Dialog(); }, false},
    {230, nullptr, "Clear grabber settings", Clear_Video_and_Sound_Preferences, false},
    {231, nullptr, "Set quickstart folder...", [] { CAPTURE__Quick_start__Set_Default_Directory(); }, false},
    {232, nullptr, "Countdown timer...", [] { Create_new_Count_Down_Timer_Class_Window(); }, false},
    {233, nullptr, "Lead time...", [] { DoMenu_Get_Lead_Time(); }, false},
    {234, nullptr, "Test button edit dialog", [] { Test_Button_Edit_Dialog(); }, false},
    {235, nullptr, "Show controls of front window", [] { Show_Embedded_Control_Information_for_front_Window(); }, false},
    {236, nullptr, "Fit row name column", [] { DoMenu_Fit_Row_Name_Column(); }, false},
    {237, nullptr, "Redraw all timelines", [] { Invalidate_Code_Area_of_ALL_Timelines(); }, false},
    {238, nullptr, "Order timeline and its movie", [] { DoMenu_Order_Timeline_and_Movie(); }, false},
    {239, nullptr, "Export progress window", DoMenu_Export_Progress_Window, false},
    {240, nullptr, "Free text file of selected instance", DoMenu_Show_Free_Text_File_of_Selected_Instance, false},
    {241, nullptr, "Create folder...", [] { Create_Named_Folder(); }, false},
    {242, nullptr, "Set file type and creator...", [] { Set_Chosen_File_Codes(); }, false},
    {243, nullptr, "Look for marker file...", [] { Look_for_Named_Marker_File(); }, false},
    {244, nullptr, "Copy selected sheet rows to new sheet", [] { DEVELOPER__Copy_Selected_Sheet_Rows_to_New_Sheet(); }, false},
    {245, nullptr, "Export movie as HD 720...", [] { EXPORT__Export_Front_Movie_as_HD_720(); }, false},
    {246, nullptr, "Open audio capture", [] { Create_Capture_Sound_Window(); }, false},
    {247, nullptr, "Record sound...", [] { Create_Capture_Sound_Window(); }, false},
    {248, nullptr, "Test get video capture device info", Test_get_video_capture_device_info, false},
    {249, nullptr, "Bring capture windows to front", [] { Put_All_suitable_Capture_Windows_in_FRONT_of_this_window(FrontWindow()); }, false},
    {250, nullptr, "Front sheet and organiser counts", [] { DEVELOPER__Show_Front_Sheet_and_Organiser_Report(); }, false},
    {251, nullptr, "Toggle timecode", [] { TIMECODE__Toggle(); }, false},
    {252, nullptr, "Add timecode to front movie", [] { TIMECODE__Add_Timecode_Track_to_front_movie(); }, false},
    {253, nullptr, "Capture preview window", [] { Create_new_Capture_Class_Window(); }, false},
    {254, nullptr, "Close capture preview window", Close_Movie_Preview_Window, false},
    {255, nullptr, "Close capturing window", Close_Movie_Preview_Window, false},
    {256, nullptr, "Cycle preview window", Cycle_Preview_Window, false},
    {257, nullptr, "Find next dark frames", [] { Find_Next_Dark_Frames(); }, false},
    {258, nullptr, "Open capture window full screen", Open_Capture_Class_Window_FULL_SCREEN, false},
    {259, nullptr, "Test graphics speed...", [] { Do_Graphics_Speed_Test(); }, false},
    {260, nullptr, "Test ruler", [] { Test_Ruler(); }, false},
    {261, nullptr, "Code matrix organizer", [] { Create_new_Code_Matrix_Organiser_V3(); }, false},
    {262, nullptr, "Replay window", [] { CAPT__capture(); }, false},
    {263, nullptr, "Dev - Preferences 2...", [] { Show_Preferences_Window(); }, false},
    {264, nullptr, "Test disk speed... old", Test_Disk_Speeds, false},
    {265, nullptr, "Cos Sine", Cos_Sine, false},
    {266, nullptr, "Cos Sine 2", Cos_Sine_2, false},
    {267, nullptr, "Mandelbrot dots", [] { Mandelbrot_Dots(0); }, false},
    {268, nullptr, "Cycle potential memory leak", Cycle_potential_memory_leak, false},
    {269, nullptr, "Leak memory", Leak_memory, false},
    {270, nullptr, "Test fade", [] { Test_Fade(); }, false},
    {271, nullptr, "Test magnify", Test_Magnify, false},
    {272, nullptr, "Test copy dekstop", Test_Copy_Desktop_to_Window, false},
    {273, nullptr, "Test graphics speed", Test_graphics_speed, false},
    {274, nullptr, "test motion", DoMenu_Test_Motion, false},
    {275, nullptr, "Test edit instance movies during capture", KQTestEditInstanceMoviesDuringCapture, false},
    {276, nullptr, "test NSImage from NSWindow", KQTestCreatingAnNSImageFromAnNSWindow, false},
    {277, nullptr, "test speed of time bar redraw", Test_Draw_Time_Bar, false},
    {278, nullptr, "test wormees", Test_wormees, false},
    {279, nullptr, "Test Get_values_from_colour_box", Test_Get_values_from_colour_box, false},
    {280, nullptr, "MENU_1", [] { Developer_Menu_1(); }, false},
    {281, nullptr, "MENU_2", [] { Developer_Menu_2(); }, false},
    {282, nullptr, "MENU_3", [] { Developer_Menu_3(); }, false},
    {283, nullptr, "MENU_4", PREF__new_window, false},
    {284, nullptr, "MENU_5", [] { Developer_Menu_5(); }, false},
    {285, nullptr, "Draw NSImage in NSWindow (from WindowRef)", [] { COCOA__Demo_Draw_NSImage_in_NSGraphicsContext(); }, false},
    {286, nullptr, "Cocoa test Core Text vs NSString", [] { Cocoa_test____Core_Text__vs___NSString(); }, false},
    {287, nullptr, "Cocoa test window", [] { Cocoa_test_window_1(); }, false},
    {288, nullptr, "Cocoa test window 2", [] { Cocoa_test_window_2(); }, false},
    {289, nullptr, "Cocoa test window 3", [] { Cocoa_test_window_3(); }, false},
    {290, nullptr, "Cocoa QTMovieView window", [] { Cocoa_QTMovieView(); }, false},
    {291, nullptr, "Cocoa QTMovie NSWindow", [] { Cocoa_QTMovie_NSWindow(); }, false},
    {292, nullptr, "Cocoa slider", [] { Cocoa_test_Slider__905(); }, false},
    {293, nullptr, "NSOpenPanel_", [] { NSOpenPanel_test(); }, false},
    {294, nullptr, "MENU_6", [] { Developer_Menu_6(); }, false},
    {295, nullptr, "debug - cycle application forwards and backwards", DEBUG__Flash_Crash_Test__Process_to_front_and_Back, false},
    {296, nullptr, "debug - small leak", DEBUG__Small_Leak, false},
    {297, nullptr, "debug - redraw front timeline", DEBUG__Redraw_front_Timeline, false},
    {298, nullptr, "Apply codes by labels", [] { REPORT__Apply_Codes_by_Labels_Report(); }, false},
    {299, nullptr, "Count labels for single code across open timelines",
     [] { REPORT__Apply_labels_for_single_code_across_open_Timelines(); }, false},
    {300, nullptr, "New Linked Output", [] { Create_New_OUTPUT_LINKED_Class(); }, false},
    {310, nullptr, "Intercut", [] { Do_Intercut(); }, false},
    {314, "Export", "Transcriber XML file...", [] { Export_XML_Transcriber(); }, false},
    {315, "Import", "Transcriber XML file...", [] { Paste_XML_transcription_data(); }, false},
    {316, "Import", "Transcription XML file...", [] { Paste_XML_transcription_data(); }, false},
    {318, nullptr, "Base window", [] { Create_new_BASE_Class_Window(); }, false},
    {319, nullptr, "Derived blank", [] { Create_new_Derived_BLANK_Class_Window(); }, false},
    {323, nullptr, "blank plot", [] { DoMenu_Output_Blank_Plot(); }, false},
    {324, nullptr, "Quick Tips", [] { DoMenu_Output_Tips(); }, false},
    {325, nullptr, "Video capture device information...", [] { DoMenu_Output_Video_Card_Information(); }, false},
    {326, nullptr, "Setup iPod synchronization folder...", [] { Setup_iPod_synchronization_folder(); }, false},
    {327, nullptr, "Convert stream movie...", [] { Convert_Movie_for_Stream(); }, false},
    {328, nullptr, "TIMECODE Profile", [] { TIMECODE_Profile(); }, false},
    {329, nullptr, "Test QTKit", [] { QTKit_test(); }, false},
    {330, nullptr, "Print preview...", [] { Print_Preview(); }, false},
    {331, nullptr, "Combine all files in directory", [] { Combine_all_files_in_directory(); }, false},
    {332, nullptr, "BASE text edit", [] { Create_new_BASE_TEXT_Class_Window(); }, false},
    {333, nullptr, "BASE list organiser", [] { Do_new_BASE_List_Organiser(); }, false},
    {334, nullptr, "Export translations for language", [] { TRANSLATE_v2__Export_translations_for_language(); }, false},
    {335, nullptr, "Clipboard texts between quotes",
     [] { CFRelease(TRANSLATE_v2___PASTEBOARD_export_strings_between_quotes()); }, false},
    {336, "Export", "Transcription XML file...", [] { Export_XML_Transcriber(); }, false},
    {337, nullptr, "Count old translations by table...", TRANSLATE_v2__developer_count_old_translations, false},
    {338, nullptr, "Check translation file for quotes...", TRANSLATE_v2__developer_check_file_for_quotes, false},
    {339, nullptr, "Check all string lists...", Developer_Check_All_STR_resources_format, false},
    {340, nullptr, "Pad short string lists...", Developer_Expand_STRs, false},
    {341, nullptr, "Delete a language from string lists...", Developer_Delete_All_Translations_for_Language, false},
    {342, nullptr, "Test translations", [] { Test_translations(); }, false},
    {343, nullptr, "Make translation tables from string lists",
     [] { TRANSLATE_v2__Create_New_INDEX_Translation_Files_from_old_STR_RESOURCES__once_only(); }, false},
    {344, nullptr, "Find and replace in string lists...", Developer_Find_and_replace_in_STR, false},
    {345, nullptr, "Write string list to translation file...", Developer_Write_Items_To_Translation_File, false},
    {346, nullptr, "Import translations to file", Import_Translations_to_File, false},
    {347, nullptr, "Export translations to file", Export_Translations_to_File, false},
    {348, nullptr, "Test write picture resource...", Developer_Test_write_PIC_resource, false},
});

constexpr std::array kRepeatableCommands = {
    "Nudge all instances left",     "Nudge all instances right",
    "Nudge all instances on the right of the playhead to the right",
    "Nudge sound track left",       "Nudge sound track right",
    "Contract sound track",         "Expand sound track",
    "Reduce transparency",          "Increase transparency",
};

// The items whose menu access names the front instance edit movie's source type.
constexpr std::array<std::string_view, 10> kInstanceEditMovieItems = {
    "Copy movie frame",  "Copy movie frame to output", "Copy movie frame to drawing",
    "Instance trim",     "Split instance edit",        "Split instance edit + new drawing row",
    "Mark start time",   "Mark end time",              "Extend start time",
    "Extend end time",
};

struct Literal {
    Str255 bytes = {0};
    explicit Literal(const char* text)
    {
        const std::size_t length = std::min<std::size_t>(std::strlen(text), 255);
        bytes[0] = static_cast<unsigned char>(length);
        std::memcpy(bytes + 1, text, length);
    }
};

bool itemIs(const char* english)
{
    return Menu_Item(Literal(english).bytes) != 0;
}

bool titleIs(const char* english)
{
    return Menu_Title(Literal(english).bytes) != 0;
}

// The command table with the importers' rows in their places.
const std::vector<MenuCommandRow>& commandTable()
{
    static const std::vector<MenuCommandRow> rows = [] {
        std::vector<MenuCommandRow> all(kCommandTable.begin(), kCommandTable.end());
        for (const ImporterEntry& entry : importerEntries())
            all.push_back({entry.commandRow, entry.onlyFromItsMenu ? importerGroupMenu(entry.group) : nullptr,
                           entry.commandItem ? entry.commandItem : entry.title, entry.run, false});
        std::ranges::sort(all, {}, &MenuCommandRow::number);
        return all;
    }();
    return rows;
}

bool rowMatches(const MenuCommandRow& row)
{
    if (row.menuTitle && !titleIs(row.menuTitle))
        return false;
    return !row.item || itemIs(row.item);
}

// The character of the current key event; Ctrl+letter, as the toolkit reports it, is the letter.
UniChar keyCharacter()
{
    const EventRef event = GetCurrentEvent();
    if (!event || event->eventClass != kEventClassKeyboard)
        return 0;
    const UniChar c = event->character;
    return (c >= 1 && c <= 26) ? static_cast<UniChar>('a' + c - 1) : c;
}

UInt32 eventModifiers()
{
    const EventRef event = GetCurrentEvent();
    return event ? event->carbonModifiers : 0;
}

void setChosen(CFStringRef& chosen, CFStringRef english)
{
    CFStringRef copy = english ? CFStringCreateCopy(kCFAllocatorDefault, english) : nullptr;
    if (chosen)
        CFRelease(chosen);
    chosen = copy;
}

// Runs one command past its checks.
class Dispatch {
public:
    // Runs the rows from first up to last (numbers); false when a row ended the command.
    bool runRows(SInt32 first, SInt32 last)
    {
        for (const MenuCommandRow& row : commandTable()) {
            if (row.number < first || row.number > last)
                continue;
            if (row.number == kCloseAndQuitKeysBeforeRow && closeOrQuitKey())
                return false;
            if (row.number == kUndoCommandRow ? undoRequested() : rowMatches(row)) {
                run(row);
                if (row.ends)
                    return false;
            }
        }
        return true;
    }

private:
    void run(const MenuCommandRow& row)
    {
        if (row.handler)
            row.handler();
        else
            notAvailable();
    }
    // The user hears once per command that it is not available yet.
    void notAvailable()
    {
        if (toldNotAvailable_)
            return;
        toldNotAvailable_ = true;
        Command_Not_Available_Yet(MENU__g_last_menu_title_chosen, MENU__g_last_menu_item_chosen);
    }
    // "Undo" without Shift, or Command-Z without Shift whatever the item.
    static bool undoRequested()
    {
        const UInt32 modifiers = eventModifiers();
        if (itemIs("Undo"))
            return !(modifiers & shiftKey);
        return (modifiers & cmdKey) && !(modifiers & shiftKey) && keyCharacter() == 'z';
    }
    bool closeOrQuitKey()
    {
        if (!Command_Key())
            return false;
        const UniChar c = keyCharacter();
        if (c == 'w') {
            Close_Front_Window_s();
            return true;
        }
        if (c == 'q') {
            if (NSResponder* delegate = NSMenu::actionResponder())
                delegate->tryToPerform_with(CFSTR("terminate:"), nullptr);
            return true;
        }
        return false;
    }

    bool toldNotAvailable_ = false;
};

}  // namespace

std::span<const MenuCommandRow> MENU_MAIN__Command_Table()
{
    return commandTable();
}

SInt32 MENU_MAIN__Block_Repeat_menu_Choice()
{
    const EventRef event = GetCurrentEvent();
    if (!event || event->cocoaType != NSEventTypeKeyDown || event->eventKind != kEventRawKeyRepeat)
        return 0;
    return std::ranges::any_of(kRepeatableCommands, itemIs) ? 0 : 1;
}

void KQLogMenuCommandAccess(CFStringRef englishItem)
{
    const std::string item = CFStringToUTF8(englishItem);
    KQAnalyticsReporter::logMenuItemAccess(item, std::ranges::find(kInstanceEditMovieItems, item) != kInstanceEditMovieItems.end());
}

SInt32 MENU_MAIN__Process_Command__811(CFStringRef menuTitle, CFStringRef itemTitle, SInt32, SInt32)
{
    CFStringRef englishTitle = menuTitle ? TRANSLATE__get_English(menuTitle) : nullptr;
    CFStringRef englishItem = itemTitle ? TRANSLATE__get_English(itemTitle) : nullptr;
    last_g_nsmenu_event_ptr = GetCurrentEvent();
    setChosen(MENU__g_last_menu_title_chosen, englishTitle);
    setChosen(MENU__g_last_menu_item_chosen, englishItem);
    if (g_DISABLE_EVENTS_TO_SIMULATE_MODAL_DIALOG_except_this_WindowPtr)
        return 0;
    if (const WindowRef front = FrontWindow_64_32(); windowType_F(front) == INSTANCE_SEQUENCER_WINDOW) {
        // The menus are shut while a sequencer is in front: its Command keys (Undo, Close) go to it.
        const UniChar command = (eventModifiers() & cmdKey) ? keyCharacter() : 0;
        const UniChar c = itemIs("Undo") ? 'z' : itemIs("Close window") ? 'w' : command;
        if (c)
            WINDOW__Kind(INSTANCE_SEQUENCER_WINDOW).keyDown(front, static_cast<UInt8>(c), 0, eventModifiers() | cmdKey);
        return 0;
    }
    if (!MENU__g_last_menu_title_chosen || !MENU__g_last_menu_item_chosen)
        return -1;
    g_Menu_Title_str[0] = 0;
    g_Menu_Item_str[0] = 0;
    Copy_CFString_to_pStr(MENU__g_last_menu_title_chosen, g_Menu_Title_str);
    Copy_CFString_to_pStr(MENU__g_last_menu_item_chosen, g_Menu_Item_str);
    if (MENU_MAIN__Block_Repeat_menu_Choice())
        return 0;
    g_last_non_null_event_time_Secs = Secs();
    g_last_non_null_event_time_Ticks = static_cast<UInt32>(g_last_non_null_event_time_Secs * 60);
    if (keyCharacter() == 'h' && Command_Key())
        return 0;
    g_last_pixel_depth_Use_offScreen = Get_SUM_of_Pixel_Depth_for_multiple_screens();
    KQLogMenuCommandAccess(MENU__g_last_menu_item_chosen);

    Dispatch dispatch;
    if (dispatch.runRows(1, kLastFullScreenCommandRow) && !g_FULL_SCREEN__MOVIES_ON) {
        g_dont_allow_toolbar_click = 1;
        dispatch.runRows(kLastFullScreenCommandRow + 1, commandTable().back().number);
    }
    g_dont_allow_toolbar_click = 0;
    return 0;
}

SInt32 MENUS__Set_Up_Handlers()
{
    return 0;
}

SInt32 Initialise_Menu_Bar()
{
    if (!sg_menu_bar_built) {
        sg_menu_bar_built = true;
        MENUS__Initialize_COCOA_menus_for_main_menu__1009();
        MENU_EDIT__Follow_Undo_Managers();
    }
    return 0;
}

SInt32 Rebuild_Menu_Bar()
{
    NSMenu::setMainMenu(nullptr);
    sg_menu_bar_built = false;
    return Initialise_Menu_Bar();
}
