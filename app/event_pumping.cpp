#include "capture/capture_timeline.h"
#include "capture/older/countdown_window.h"
#include "capture/older/grabber_window.h"
#include "capture/older/oldest_grabber.h"
#include "capture/older/sound_capture_window.h"
#include "capture/timeline_share_writer.h"
#include "app/event_pumping.h"

#include "analysis/matrix/live_code_signals.h"
#include "analysis/matrix/matrix_updates.h"
#include "app/application_delegate.h"
#include "app/capture_events.h"
#include "app/event_sending.h"
#include "app/program_switch.h"
#include "codewindow/legacy/code_button_editor_window.h"
#include "codewindow/legacy/code_input_coding.h"
#include "codewindow/legacy/code_input_messages.h"
#include "core/flags.h"
#include "core/main_thread.h"
#include "core/time.h"
#include "documents/live_xml_import.h"
#include "moviemaking/organiser/instance_sequencer.h"
#include "moviewindow/fullscreen/full_screen_sync.h"
#include "moviewindow/instance_edit/instance_monitor.h"
#include "platform/appkit/event_pump.h"
#include "platform/cf/clock.h"
#include "remote/movie_mirroring.h"
#include "settings/remotes/keypad_link.h"
#include "spreadsheet/linked_cells.h"
#include "spreadsheet/spread_sheet.h"
#include "timeline/documents/auto_save.h"
#include "timeline/documents/shared_timeline_scan.h"
#include "timeline/window/all_timelines.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/cursors.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_existence.h"
#include "platform/appkit/services/timer.h"

#include <algorithm>
#include <array>
#include <cmath>

SInt32 g_EVENT__Handle_Event_Suspend__COUNT = 0;
SInt32 g_EVENT__Handle_PENDING_Event_Suspend__COUNT = 0;

namespace {

constexpr SInt32 kMostSuspended = 500;
constexpr SInt32 kMostPumpedEvents = 1000;
constexpr SInt32 kMostPeeks = 100;
constexpr SInt32 kMostNestedPending = 5;
constexpr double kPumpWait = 0.001;
constexpr double kPeekWait = 0.01;
constexpr double kDragDistance = 5.0;
constexpr double kOldWindowDragDelay = 0.01;

std::array<double, 11> sg_last_Null_block_time{};
SInt32 count_backed_up_pending_events = 0;

bool countDown(SInt32& counter)
{
    if (counter <= 0)
        return false;
    --counter;
    return true;
}

// The pump dispatches what arrived through event sending; the null event follows in every case.
void getAndSend(double wait)
{
    platform::eventPump().dispatchNextEvent(wait);
    NSApplication__::sendEvent(nullptr);
}

// The drag tracker's memory.
struct DragTracker {
    bool down = false;
    Point pressPoint{0, 0};
    Point releasePoint{0, 0};
};
DragTracker sg_drag;

}  // namespace

void EVENT__Set_Handle_Event_SUSPEND_count(SInt32 n)
{
    g_EVENT__Handle_Event_Suspend__COUNT = std::clamp(n, 0, kMostSuspended);
}

void EVENT__Set_Handle_PENDING_Event_SUSPEND_count(SInt32 n)
{
    g_EVENT__Handle_PENDING_Event_Suspend__COUNT = std::clamp(n, 0, kMostSuspended);
}

SInt32 EVENT__Handle_Event_is_SUSPENDED()
{
    return countDown(g_EVENT__Handle_Event_Suspend__COUNT);
}

SInt32 EVENT__Handle_PENDING_Event_is_SUSPENDED()
{
    return countDown(g_EVENT__Handle_PENDING_Event_Suspend__COUNT);
}

SInt32 Handle_Pending_Events(SInt32, SInt32)
{
    if (!KQApplicationDelegate::sharedDelegate() || g_Done_so_QUIT)
        return 0;
    if (countDown(g_EVENT__Handle_PENDING_Event_Suspend__COUNT) || countDown(g_EVENT__Handle_Event_Suspend__COUNT))
        return 0;
    if (count_backed_up_pending_events > kMostNestedPending)
        return 0;
    ++count_backed_up_pending_events;
    // Pending events are left to the main loop.
    --count_backed_up_pending_events;
    return 0;
}

SInt32 Handle_Pending_Events(SInt32 count)
{
    return Handle_Pending_Events(0, count);
}

SInt32 Handle_Pending_Events()
{
    KQApplicationDelegate* delegate = KQApplicationDelegate::sharedDelegate();
    if (delegate && delegate->isApplicationFinishedStartup())
        Handle_Pending_Events(0, 0);
    return 0;
}

SInt32 Handle_UpDate_and_Activate_Event_only()
{
    return Handle_Pending_Events();
}

SInt32 Handle_UpDate_Event_only()
{
    return Handle_Pending_Events();
}

SInt32 Handle_Pending_UpDate_and_Activate_Event_only()
{
    if (countDown(g_EVENT__Handle_Event_Suspend__COUNT))
        return g_EVENT__Handle_Event_Suspend__COUNT;
    return Handle_Pending_Events();
}

SInt32 Handle_Pending_Update_Events_Only()
{
    if (countDown(g_EVENT__Handle_Event_Suspend__COUNT))
        return 0;
    return Handle_Pending_Events();
}

void Handle_Event___()
{
    getAndSend(kPumpWait);
}

EventRef HANDLE_EVENT__Get_next_NSEvent(double seconds)
{
    return platform::eventPump().takeInputEvent(seconds) ? GetCurrentEvent() : nullptr;
}

void Idle_()
{
    if (core::isMainThread())
        Idle_Sequence_Grabbers_VX2();
}

void Idle_(SInt32 n)
{
    for (SInt32 i = 0; i < n; ++i)
        Idle_();
}

void Simulate_Command_plus_Period() {}

void Simulate_Command_plus_Period(SInt32) {}

void Handle_Event()
{
    if (core::isMainThread())
        getAndSend(kPumpWait);
}

void Handle_Event(SInt32 n)
{
    for (SInt32 i = 0; i < std::min(n, kMostPumpedEvents); ++i)
        Handle_Event();
}

SInt32 Handle_Event__Get_and_Send_EVENT(double seconds)
{
    getAndSend(seconds);
    return 0;
}

SInt32 Handle_Event__Get_and_Send_EVENT(double seconds, SInt32 n)
{
    for (SInt32 i = 0; i < n; ++i)
        getAndSend(seconds);
    return 0;
}

void Flush_EVENTS()
{
    getAndSend(0);
}

void ReceiveNextEvent_dont_Pull()
{
    if (!countDown(g_EVENT__Handle_Event_Suspend__COUNT))
        platform::eventPump().runUntilEvent(kPeekWait);
}

void ReceiveNextEvent_dont_Pull(SInt32 n)
{
    for (SInt32 i = 0; i < std::min(n, kMostPeeks); ++i)
        ReceiveNextEvent_dont_Pull();
}

SInt32 Do_Null_Block(SInt32 index, double interval)
{
    if (index < 0 || index >= static_cast<SInt32>(sg_last_Null_block_time.size()))
        return 0;
    const double now = SecondsN();
    if (now - sg_last_Null_block_time[index] < interval)
        return 0;
    sg_last_Null_block_time[index] = now;
    return 1;
}

void Reset_Null_Block_Times()
{
    sg_last_Null_block_time.fill(0);
}

// The work of the windows and services lives with them; the throttle table keeps its intervals.
SInt32 Do_NULL_Events()
{
    const UInt32 ticks = platform::clock().ticks();
    Show_Edited_State_of_ALL_Timelines();
    Draw_A_single_PICT_for_an_Instance_Minotor_if_necessary();
    Process_Any_LAG_Code_Input_Buttons();
    Update_TimeBar_VIEW_and_ScollBars_during_CAPTURING_and_CODING();
    FULL_SCREEN__Do_Presentation_Null_Events();
    FULL_SCREEN_PRESENTATION__Present_Front_Movie_when_ready();
    if (g_CODE_WINDOW_buttons_need_redrawing__from_script)
        CODE_WINDOW__Draw_Code_Windows_that_need_redrawing();
    if (Do_Null_Block(1, 0.05)) {
        Add_Movie_Pics_to_movie_organiser_ROW_SORTER(ticks);
        Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it();
        Draw_Front_Code_Input_Window_Contents_on_null();
        Do_Null_Event_For_Count_Down_Timer(ticks);
        Idle_Sequence_Grabber_AUDIO_Capture();
        PALISADE_XL__Search_XL_Buffer_for_keys_and_add_to_XL_EVENT_QUE();
        COMM__Get_Front_Movie_Info();
        FULL_SCREEN__Handle_Extra_Events();
        MATRIX__Redraw_all_Matrices_if_necessary();
    }
    if (Do_Null_Block(2, 0.101))
        SPREADSHEET__scroll_linked_cells_into_view_on_NULL_for_front_playing_TL();
    if (Do_Null_Block(3, 0.205) && g_Watch_Cursor_ON) {
        g_Watch_Cursor_ON = 0;
        Set_Arrow_Cursor(0);
    }
    if (Do_Null_Block(4, 1.07)) {
        Do_Time_Line_Windows_Auto_Save(0, g_last_non_null_event_time_Secs);
        Draw_Battery_Level_Now_and_then(ticks);
        Poll_and_Try_to_Initialise_Sequence_Grabbers_Now_and_Then();
        if (g_theCaptureWindowPtr)
            UpdateSystemActivity_();
        UpdateSystemActivity_during_Capture();
        XML_IMPORT__Do_REPEATED_AUTO_Import_file_to_TL_from_directory();
    }
    if (Do_Null_Block(5, 0.67)) {
        TIMELINE_SHARE__Scan_for_new_timeline_share_data();
        CODE_INPUT__Randomly_Fire_buttons();
    }
    if (Do_Null_Block(6, 0.05))
        CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part(0);
    if (Do_Null_Block(7, 5.0))
        TIMELINE_SHARE__Update_Shared_Capture_Data__v3_905(g_CAPTURE_HD__signal_write_out_timeline_share_data_WRef);
    g_just_switched_in = 0;
    return 0;
}

bool KQMouseMoved(Point a, Point b)
{
    const double dv = a.v - b.v;
    const double dh = a.h - b.h;
    return std::sqrt(dv * dv + dh * dh) > kDragDistance;
}

void KQTrackDrags()
{
    const bool down = platform::eventPump().mouseButtons() != 0;
    if (down && !sg_drag.down) {
        GetGlobalMouse(&sg_drag.pressPoint);
    } else if (!down && sg_drag.down) {
        GetGlobalMouse(&sg_drag.releasePoint);
        if (KQMouseMoved(sg_drag.pressPoint, sg_drag.releasePoint))
            if (NSWindow* window = KQWindowGetWindowPointerIsOver())
                KQHandleDragForOldWindows(window->windowRef_(), nullptr);
    }
    sg_drag.down = down;
}

void KQHandleDragForOldWindows(WindowRef window, WindowRef)
{
    if (!SPREAD_SHEET_class__::of(window))
        return;
    NSTimer::scheduledTimerWithTimeInterval(kOldWindowDragDelay, false, [window](NSTimer*) {
        if (!Exists(window))
            return;
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
            sheet->Handle_Drag(0);
    });
}

UInt8 Get_Character_Key_from_EventRef(EventRef event)
{
    if (!event || GetEventClass(event) != kEventClassKeyboard)
        return 0;
    const UInt32 kind = GetEventKind(event);
    if (kind != kEventRawKeyDown && kind != kEventRawKeyRepeat)
        return 0;
    return static_cast<UInt8>(event->character);
}

SInt32 Check_for_Memory_Errors(ConstStr255Param)
{
    return 0;
}
