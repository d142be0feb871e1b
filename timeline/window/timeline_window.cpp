// The timeline window: its creation with its timeline object, its drawing passes and its redraws.
// Drawing goes into the window's port image as it happens; only the rectangles drawn reach the
// screen.
#include "timeline/window/timeline_window.h"

#include "core/drawing_host.h"
#include "core/error_log.h"
#include "core/main_thread.h"
#include "core/pen_utilities.h"
#include "core/row_colours.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "moviewindow/source/source_movie_window.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "model/timeline/timeline_dictionary.h"
#include "timeline/window/button_activation.h"
#include "timeline/window/message_bar.h"
#include "timeline/window/play_head.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/time_line_window.h"
#include "timeline/window/timeline_toolbar.h"
#include "timeline/window/time_display.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/carbon_host_window.h"
#include "ui/port_accessors.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"

#include <algorithm>

// ---- Drawing passes ----

CGContextRef NSWINDOW__get_set_and_Lock_nsCurrentContext(Time_Line__& timeline, bool& made_context)
{
    made_context = false;
    auto& state = timeline.window_state();
    if (state.pass_depth > 0) {
        ++state.pass_depth;
        return state.pass_context;
    }
    NSWindow_Carbon_replacement_YL* host = timeline.is_closing() ? nullptr : NSWindow_Carbon_replacement_YL::of(timeline.window_ref());
    if (!host)
        return nullptr;
    NSGraphicsContext* cocoa = host->get_cached_NSGraphicsContext(made_context);
    CGContextRef context = cocoa ? cocoa->CGContext() : nullptr;
    if (!context) {
        host->finish_cached_NSGraphicsContext(made_context);
        made_context = false;
        return nullptr;
    }
    const Rect port = WINDOW__Port_Rect(nullptr, timeline.window_ref());
    state.pass_context = context;
    state.c_pass_flip_height = port.bottom - port.top;
    state.pass_depth = 1;
    return context;
}

void NSWINDOW__zero_and_unlock_nsCurrentContext(Time_Line__& timeline, bool made_context)
{
    auto& state = timeline.window_state();
    if (state.pass_depth == 0 || --state.pass_depth > 0)
        return;
    if (NSWindow_Carbon_replacement_YL* host = NSWindow_Carbon_replacement_YL::of(timeline.window_ref()))
        host->finish_cached_NSGraphicsContext(made_context);
    state.pass_context = nullptr;
}

// ---- Redraws ----

void Update_window(Time_Line__& timeline)
{
    bool made_context = false;
    if (!core::isMainThread() || timeline.window_state().c_suspend_drawing || !NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context))
        return;
    Limit_Vertical_Scroll_Offset_to_Rows(timeline);   // the window may have grown since the rows were scrolled
    Draw_Message_v2(timeline, 1);
    Draw_Category_Header(timeline);
    Draw_TimeLine_CodeWindow_Area(timeline, 0);
    Draw_Sliding_Part_Zoom_Control(timeline);
    timeline.Draw_Scroll_Bars();
    Draw_category_list_dividor_Line(timeline);
    timeline.PLAY_HEAD__Draw_TIME_bar_with_Times();
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
    Place_Timeline_Gesture_Tips(timeline);
}

void Fast_Draw_Code_Instance_Window(Time_Line__& timeline, SInt32)
{
    bool made_context = false;
    if (timeline.c_loading() || !NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context))
        return;
    Draw_category_list_dividor_Line(timeline);
    Draw_Category_Header(timeline);
    Draw_TimeLine_CodeWindow_Area(timeline, 0);
    Draw_Sliding_Part_Zoom_Control(timeline);
    timeline.Draw_Scroll_Bars();
    timeline.PLAY_HEAD__Draw_TIME_bar_with_Times();
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

void Draw_Category_Header(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!context)
        return;
    const CGFloat H = state.c_pass_flip_height;
    Rect header;
    Get_Category_List_Header_Rect(timeline, header);
    QDX_RGBForeColor(state.header_colour, context);
    QDX_PaintRect(header, context, H);
    const SInt32 W = row_name_column_width(timeline);
    const SInt16 message = static_cast<SInt16>(state.ribbon_height + state.header_height + state.message_strip_height);
    const RGBColor grey{32767, 32767, 32767};
    QDX_RGBForeColor(grey, context);
    QDX_MoveTo(0, static_cast<SInt16>(message + state.time_bar_height), context, H);
    QDX_LineTo(static_cast<SInt16>(W - 1), static_cast<SInt16>(message + state.time_bar_height), context, H);
    QDX_Stroke(context);
    RGBColor light;
    Get_RGB_Lighter_Colour_by_fraction(0.6, state.header_colour, light);
    QDX_RGBForeColor(light, context);
    QDX_MoveTo(0, static_cast<SInt16>(message + 1), context, H);
    QDX_LineTo(static_cast<SInt16>(W - 1), static_cast<SInt16>(message + 1), context, H);
    QDX_Stroke(context);
    Rect ignored{};
    Draw_Current_Time_In_Time_Line_Window_Of_attached_Movie_Window(timeline, ignored, 1);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

void Draw_category_list_dividor_Line(Time_Line__& timeline)
{
    auto& state = timeline.window_state();
    if (timeline.is_closing())
        return;
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!context)
        return;
    const SInt16 W = static_cast<SInt16>(row_name_column_width(timeline));
    const SInt16 top = static_cast<SInt16>(state.ribbon_height + state.header_height + state.message_strip_height + 1);
    QDX_RGBForeColor(RGBColor{0, 0, 0}, context);
    QDX_MoveTo(W, top, context, state.c_pass_flip_height);
    QDX_LineTo(W, static_cast<SInt16>(top + state.time_bar_height - 2), context, state.c_pass_flip_height);
    QDX_Stroke(context);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

// ---- Scroll bars and resizing ----

void Reposition_Scroll_Bars(Time_Line__& timeline)
{
    if (timeline.Number_Code_Rows() == 0)
        timeline.window_state().c_vert_scroll_offset = 0;
}

void Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(Time_Line__& timeline)
{
    Rect port{};
    GetWindowPortBounds(timeline.window_ref(), &port);
    const auto limit = static_cast<SInt32>((port.right - port.left) * 0.7);
    timeline.set_row_name_column_width_setting(std::min(timeline.row_name_column_width_setting(), limit));
    Reposition_Scroll_Bars(timeline);
    Set_Zoom_Control_and_buttons_width(timeline);
    Set_Zoom_Control_Rect(timeline);
    Scroll_Code_Section_UP_DOWN_of_Time_Line_Window(timeline, 0, 0);
    PLAY_HEAD__Resize_Timeline_CURSOR_Window(timeline);
    // The time area changed width: the play-head's x with it.
    timeline.PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(1);
}

// ---- Creation ----

WindowRef Create_new_TIMELINE_Window(long playhead_hidden, NSWindow*& host)
{
    host = nullptr;
    Rect place = Get_Available_Window_Position_Rect_Main_Screen();
    place = {static_cast<SInt16>(place.top + 10), static_cast<SInt16>(place.left + 10),
             static_cast<SInt16>(place.bottom - 10), static_cast<SInt16>(place.right - 10)};
    place.top = static_cast<SInt16>(place.bottom - 90);
    place.right = std::min<SInt16>(place.right, 800);

    auto* timeline = new Time_Line__;
    Initialise_Buttons(*timeline);
    WindowRef window = WINDOW__Create_Carbon_Host_Window(
        place, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable |
                   NSWindowStyleMaskResizable);
    host = window ? NSWindow::fromWindowRef(window) : nullptr;
    if (!window || !host) {
        Bug(CFSTR("Failed to create Timeline window:"));
        delete timeline;
        host = nullptr;
        return nullptr;
    }
    timeline->set_window_ref(window);
    timeline->set_ns_window(host);
    host->setContentMinSize(Host_Window_Minimum_Content_Size(TIMELINE_WINDOW));
    WINDOW_LIST_PRV__Add_Window(window, TIMELINE_WINDOW, timeline, TIMELINE_WINDOW);
    CFStringRef title = TRANSLATE_v2__MESSAGE(CFSTR("Document"));
    Create_Unique_Window_Name(title);
    std::ignore = SetWindowTitleWithCFString(window, title ? title : CFSTR("Document"));
    if (title)
        CFRelease(title);
    // The host makes the zoom buttons through the controller as it sets itself up; the controller
    // then loads its toolbar and answers the window's delegate calls.
    auto* companion = new Window_Super__Timeline__;
    companion->c_timeline_nsWindow_nib = host;
    timeline->window_state().window_companion = companion;
    NSWindow_Carbon_replacement_YL::of(window)->set_up_nswindow();
    companion->setup_and_load_nib(host);
    KQTimelineButtonActivation::activateButtonsOnOpen(host);
    if (g_QUICK_OPEN_TIMELINES_for_SEARCH) {
        timeline->window_state().c_quick_open_for_search = 1;
        return window;
    }
    timeline->window_state().c_playhead_hidden = static_cast<SInt32>(playhead_hidden);
    PLAY_HEAD__Create_LINE_Window(*timeline);
    postTimelineListChange();
    return window;
}

TimelineWindowState Timeline_Window_State_for_Dictionary(const Time_Line__& timeline)
{
    TimelineWindowState state;
    if (const Source_Movie_Class__* source = timeline.Get_Source_Movie_Class(); source && NSWindow::isLive(source->ns_window)) {
        Rect content{};
        if (GetWindowBounds(source->window_ref, kWindowContentRgn, &content) == noErr) {
            content.bottom = static_cast<SInt16>(content.bottom - source->Bottom_Bar_Height() + kStoredMovieBarHeight);
            state.movie_window = content;
        }
        state.movie_attached = static_cast<bool>(source->qt_movie);
        state.movie_loops = state.movie_attached && source->qt_movie.get()->loops();
    }
    if (timeline.window_state().window_companion)
        state.recent_matrix = timeline.window_state().window_companion->recentMatrixQuickOpenURL();
    return state;
}
