// What a timeline's window keeps beside the model: geometry, the drawing pass, scrolling and the
// view's follow of the movie, the play-head line, the tab strip, the message bar, drags in
// progress and the window's controls. Reached through Time_Line__::window_state(), made on first
// use and freed with the timeline. Main thread only.
#pragma once

#include "core/index_list.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/time_line.h"
#include "model/services.h"

#include <cstdint>
#include <memory>
#include <string>

class NSButton_timeline;
class NSWindow;
class NSWindow__no_display_event_YL;
class Window_Super__Timeline__;
class CGImage;
using CGImageRef = CGImage*;

// The row name column is never narrower than this, in pixels.
inline constexpr SInt32 kMinimumRowNameColumnWidth = 128;

// The label and tick steps of the time bar for a view, and the range of tick numbers to draw
// (tick i lies at i x tick seconds; every eighth tick carries a label).
struct TimeBarScale {
    double label = 0;
    double tick = 0;
    std::int64_t firstTick = 0;
    std::int64_t lastTick = -1;
};
// For a view from start to end seconds drawn across usable pixels.
TimeBarScale Time_Bar_Scale(double start, double end, double usable);
// The time bar's background in r (port coordinates, flip height H): plain grey, or white shaded
// darker towards both edges. 0.
SInt32 TIMEBAR__Draw_shaded_background(CGContextRef context, const Rect& r, double H, bool grey);

// The idle follow: places the play-head line of every timeline window whose movie time changed, at
// most every 2 ticks (now in ticks; 0 runs at once).
void Update_Each_Timeline_LINE_and_THUMB_and_TIME_during_null(UInt32 now);

// When at least the ticks passed since it last ran, remembers the tick count; nothing else.
void Simple_Update_Time_Bar_and_Movies_OR_Idle_if_capturing(UInt32 minimum_ticks);
// The play-head of the front timeline window; 0 without one.
double Get_Movie_Time_of_Front_Timeline();
// Developer row: "Front timeline movie time: " and that play-head in seconds, in a message.
void DoMenu_Movie_Time_of_Front_Timeline();

// Request for the capture view of the front timeline, carried out at the next null event.
extern bool g_DO_Update_of_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING;
// Raises the request (coding while the older capture records grew a timeline).
void FLAG__Update_TimeBar_VIEW_and_ScollBars_during_CAPTURING();
// Only when requested: the front timeline's view follows the recording and the window is redrawn;
// the request is cleared.
void Update_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING();

struct Timeline_Window_State {
    // The shortest view the zoom allows, in seconds.
    double minimum_view_span = 1.0;

    // The time display and the timecode sheet (time_display.cpp, timecode_sheet.cpp).
    SInt32 c_last_drawn_movie_time = 0;     // the movie time last shown, 0 none
    NSWindow* c_timecode_sheet = nullptr;   // the open timecode sheet, or null
    UInt8 c_has_timecode_track = 0;
    // The item of the row title menu chosen last (from 1), 0 none.
    SInt32 c_last_row_title_menu_item = 0;
    // The items chosen in the instance pop-up menu last time and the time before.
    SInt32 last_popup_choice = 0;
    SInt32 previous_popup_choice = 0;

    // The note window open on this timeline, or null (the live link despite its name).
    WindowRef c_linked_edit_TL_Note_Window__NO_LONGER_USED_2011_08_29 = nullptr;
    // The labels master list text editor open on this timeline, or null; the list and the editor's
    // selection (UTF-16 units) as they were before the last sort, for its undo.
    WindowRef labels_master_list_window = nullptr;
    std::string labels_master_list_undo_text;
    SInt32 labels_master_list_undo_start = 0;
    SInt32 labels_master_list_undo_end = 0;
    // Set while the timeline is opened with its movie: the window refuses to close meanwhile.
    UInt8 c_opening_in_progress = 0;

    // The rows' height and scroll offset (never positive), and the heights of the window's bands, in
    // pixels.
    SInt32 row_height = 18;
    SInt32 c_vert_scroll_offset = 0;
    SInt32 ribbon_height = 0;
    SInt32 header_height = 14;
    SInt32 message_strip_height = 0;
    SInt32 time_bar_height = 23;
    RGBColor header_colour{52000, 52000, 52000};

    // Following the playing movie (view_follow.cpp).
    SInt32 c_last_idle_movie_time = 0;          // movie time seen by the last idle follow
    UInt8 c_stopped_at_end_while_playing = 0;   // the follow stopped a playing movie at the view end
    double c_instance_play_stop_secs = 0;       // end of a single instance playing; the follow waits
    // State of the end-of-view follow, kept per timeline so that timelines play independently.
    double c_follow_last_proportion = -1;
    SInt32 c_follow_stopped_count = 0;          // calls that saw rate 0, at most 100; 1000 when finished
    UInt8 c_follow_saw_playing = 0;             // the follow saw the movie play since its last stop
    UInt32 c_playhead_last_tick = 0;            // tick of the last throttled placement
    bool c_playhead_placed_once = false;

    // The play-head line window (play_head.cpp).
    NSWindow__no_display_event_YL* c_LINE_CURSOR__ns_Window = nullptr;
    SInt32 c_playhead_skip_count = 0;   // placement requests still to be dropped
    UInt8 c_scroller_tracking = 0;      // drawing of the line window waits meanwhile

    // The view and layout (timeline_view.cpp).
    SInt32 c_active_segment_start = 0;      // view start in movie time units (movie only)
    SInt32 c_active_segment_duration = 0;   // view length in movie time units (movie only)
    SInt32 c_movie_time_scale = 0;          // refreshed by every set of the view
    UInt8 c_dont_move_movie = 0;            // setting the view then leaves the movie alone
    UInt8 c_user_has_zoomed = 0;
    double c_magnify_accumulated = 0;       // pinch magnification not yet applied
    // Placement (window_placement.cpp): the timeline goes right of its movie window instead of
    // below it; the two windows go down to the bottom of the screen's usable area.
    UInt8 c_place_beside_movie = 0;
    UInt8 c_place_at_screen_bottom = 0;
    // Set by the file reader when the file keeps no place for the movie window, for the timeline
    // window: the opener keeps such a window clear of the code buttons (complete_opening.cpp).
    UInt8 c_movie_at_default_place = 0;
    UInt8 c_timeline_at_default_place = 0;
    SInt32 c_tab_strip_height = 14;
    SInt32 c_zoom_control_area_height = 16;
    SInt32 c_horizontal_scroll_bar_left = 0;
    SInt32 c_row_name_indent = 20;
    double c_playhead_width = 17.0;
    SInt32 c_last_playhead_x = -99999;
    Rect c_zoom_control_rect{};             // set by the zoom control
    Rect c_zoom_slider_rect{};

    // The tab strip (tab_strip.cpp); its markers' times are the timeline's.
    SInt32 c_tab_strip_markers_on = 0;
    SInt32 c_tab_marker_shade = 55000;          // grey of the markers of a switched-off strip
    double c_instance_play_start_secs = 0;      // start of a single instance playing

    // The message bar (message_bar.cpp).
    SInt32 c_feedback_kind = -1;   // area last shown (1 time bar, 2 ribbon, 5 instances); -1 recomputes
    SInt32 c_feedback_item = 0;    // the row, button or mouse x last shown
    SInt32 c_feedback_subitem = 0; // the instance, button state or mouse y last shown
    WindowRef c_feedback_front_window = nullptr;
    std::string c_message_text;    // plain, or "<row>r</row><instance>i</instance>" for an instance
    std::string c_message_drawn_text;
    SInt32 c_message_x = 0;

    // End of the instance last tabbed to: playback stops when it gets there. 0 for none.
    double green_tab_marker_secs = 0;

    // Rows and instances on screen (rows_on_screen.cpp).
    SInt32 c_use_special_offset_for_row_rect = -1;   // fixed top of rows drawn into a row-drag image
    SInt32 c_insert_row = 0;                         // row of the instance being inserted, 0 none
    double c_insert_start_secs = 0;
    double c_insert_end_secs = 0;
    UInt8 c_moving_instances = 0;                    // instances are being dragged to another row
    SInt32 c_moved_row = 0;
    SInt32 c_moved_instance = 0;
    SInt16 c_move_current_y = 0;
    SInt16 c_move_start_y = 0;
    SInt32 c_move_draw_offset = 0;                   // vertical offset of the dragged instances
    SInt32 c_move_target_row = 0;
    RGBColor insertion_colour{44000, 44000, 44000};
    RGBColor background_colour{65535, 65535, 65535};

    // Instance drawing (instance_drawing.cpp, labels_in_instances.cpp).
    double c_font_size = 10;   // text size of the instance labels
    struct ImageRelease {
        void operator()(CGImageRef image) const;
    };
    std::unique_ptr<CGImage, ImageRelease> c_note_picture;   // loaded on first use

    // The window (timeline_window.cpp).
    UInt8 c_quick_open_for_search = 0;   // opened only to be searched: no window furniture
    UInt8 c_suspend_drawing = 0;
    SInt32 c_playhead_hidden = 0;
    // The drawing pass in progress (NSWINDOW__get_set_and_Lock_nsCurrentContext): its depth, the Core
    // Graphics context of the host window's cached Cocoa context, and the flip height that converts
    // port coordinates into the context's bottom-left system.
    SInt32 pass_depth = 0;
    CGContextRef pass_context = nullptr;
    double c_pass_flip_height = 0;

    // The window's toolbar and controls (timeline_toolbar.cpp, toolbar_commands.cpp).
    // The controller of the window's toolbar and zoom buttons (one reference, released by the
    // timeline's destructor); null for a timeline without a window.
    Window_Super__Timeline__* window_companion = nullptr;
    // The zoom buttons of the time bar (one reference each, released by the timeline's destructor).
    NSButton_timeline* c_zoom_button_in = nullptr;
    NSButton_timeline* c_zoom_button_out = nullptr;
    // Ribbon buttons of the window (BUTTONv4_Class pointers, owned); the window shows none.
    INDEX_class buttons_v4;
    // Remembered zoom views: seven words each, zero until a view is remembered.
    struct Zoom_Struct {
        SInt32 words[7];
    };
    Zoom_Struct zoom_structs[10]{};
    // The user event at which the toolbar items were last set (timeline/button_activation.h).
    SInt32 c_buttons_updated_event = -1;   // none yet

    // Set while a row is made from the selected instances: the row name panel then loads the new
    // row without recolouring the selected rows.
    UInt8 adding_row_plus = 0;
};

// A new window state, as Time_Line__::window_state() makes it through the timeline window calls.
TimelineWindowStatePtr Make_Timeline_Window_State();
