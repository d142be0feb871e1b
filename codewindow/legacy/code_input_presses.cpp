// Presses of legacy code buttons while coding: the coding clock, process types, links and lag
// buttons. The instances themselves are made in code_input_coding.cpp.
#include "model/capture/legacy_capture_state.h"
#include "model/capture/recorder_state.h"
#include "codewindow/legacy/code_input_coding.h"
#include "codewindow/legacy/code_input_label_mode.h"
#include "codewindow/legacy/code_input_links.h"
#include "codewindow/legacy/code_input_messages.h"
#include "codewindow/legacy/code_input_step.h"
#include "core/files/file_existence.h"
#include "core/flags.h"
#include "core/numeric.h"
#include "movie/playing.h"
#include "movie/movie_handles.h"
#include "objects/timeline_wrappers.h"
#include "platform/cf/clock.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/date.h"
#include "platform/toolbox/events.h"

#include <algorithm>
#include <cmath>
#include <optional>

SInt32 g_LOOK_for_LAG_buttons_to_set_to_UP = 0;

namespace {

constexpr double kClockReuseSeconds = 0.02;
constexpr double kLabelPopUpSeconds = 0.2;

struct CodingClock {
    double lastRaw = 0;
    double lastRead = -1;
    SInt32 repeats = 0;
};
CodingClock sg_clock;
// The held event that presses are made as of, while a HeldCodingPress lives.
struct HeldEvent {
    EventTime time;
    bool key;
    UInt32 modifiers;
};
std::optional<HeldEvent> sg_held;

// Seconds since the held event; 0 without one.
double heldPressAge()
{
    return sg_held ? std::max(GetCurrentEventTime() - sg_held->time, 0.0) : 0;
}

// The keyboard event last handled for a button, so that one event presses it once.
struct LastKeyPress {
    const Click_Object_class__* button = nullptr;
    EventTime time = -1;
};
LastKeyPress sg_lastKeyPress;

Code_Input_class__* frontLegacyWindow()
{
    const auto windows = CODE_INPUT__All_Windows();
    return windows.empty() ? nullptr : windows.front();
}

double codingSourceTime()
{
    Code_Input_class__* front = frontLegacyWindow();
    if (g_CAPTURING_HD && front && front->c_coding_mode == kCodingModeCapture) {
        const double raw = std::max(front->c_last_capture_coding_time, CAPTURE_HD__Get_Total_Capture_Time() - heldPressAge());
        front->c_last_capture_coding_time = raw;
        return raw;
    }
    if (g_FULL_SCREEN__MOVIES_ON)
        return KQFrontFullScreenMovieTime();
    KQTimelineWrapper* timeline = KQTimelineWrapper::frontVisibleTimeline();
    return timeline ? timeline->currentPlayheadTime() : 0;
}

bool isCommandClick()
{
    if (sg_held)
        return !sg_held->key && (sg_held->modifiers & cmdKey);
    EventRef event = GetCurrentEvent();
    return event && GetEventClass(event) == kEventClassMouse && GetEventKind(event) == kEventMouseDown &&
           (event->carbonModifiers & cmdKey);
}

// True when this keyboard event was already handled for the button; notes it either way.
bool isRepeatedKeyEvent(const Click_Object_class__* button)
{
    EventRef event = GetCurrentEvent();
    const bool key = sg_held ? sg_held->key
                             : event && GetEventClass(event) == kEventClassKeyboard &&
                                   (GetEventKind(event) == kEventRawKeyDown || GetEventKind(event) == kEventRawKeyRepeat);
    const EventTime time = sg_held ? sg_held->time : key ? GetEventTime(event) : -1;
    const bool repeat = key && sg_lastKeyPress.button == button && sg_lastKeyPress.time == time;
    sg_lastKeyPress = {button, key ? time : -1};
    return repeat;
}

// The older recorder keeps no count of its movie parts, so every press is in part 0.
SInt32 capturedMovieParts()
{
    return 0;
}

void becomeAfterTheFactWhenNoCodeIsDown(Code_Input_class__& window, Click_Object_class__& button)
{
    if (button.isCode() && !window.A_code_button_is_down()) {
        button.c_after_the_fact = 1;
        button.c_needs_drawing = 1;
    }
}

// Every after-the-fact outline goes; the buttons that lose one are flagged for drawing.
void clearAfterTheFactFlags(Code_Input_class__& window)
{
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        Click_Object_class__* button = window.button(i);
        if (button->c_after_the_fact)
            button->c_needs_drawing = 1;
        button->c_after_the_fact = 0;
    }
}

// Makes the instance of a code button that went up, then drops its stored labels.
// False when the window started closing.
bool codeReleasedButton(Code_Input_class__& window, SInt32 number)
{
    Click_Object_class__* button = window.button(number);
    if (!button)
        return false;
    if (button->isCode())
        ADD_CODE_OBJECT_DATA_to_Front_Timeline_window(window, number);
    if (window.c_closing)
        return false;
    button->Clear_Labels_stored_in_click_Object();
    return true;
}

bool isStopped(const Code_Input_class__& window)
{
    KQTimelineWrapper* timeline = CODE_INPUT__Get_TimeLine_NS__to_Add_Code_to(window.c_coding_mode);
    return !g_CAPTURING && !(timeline && timeline->isPlaying()) && window.c_coding_mode != kCodingModeCapture;
}

}  // namespace

// ---- The coding clock ----

double REAL_Time_for_CODING()
{
    // A held press reads the clock as at its event, and not the reading of the press made before it.
    const double now = platform::clock().uptimeSeconds() - heldPressAge();
    double raw = 0;
    if (g_CAPTURING) {
        raw = now;
    } else if (sg_clock.lastRead >= 0 && now - sg_clock.lastRead < kClockReuseSeconds) {
        raw = sg_clock.lastRaw;
    } else {
        sg_clock.lastRead = now;
        raw = codingSourceTime();
    }
    if (std::fabs(raw - sg_clock.lastRaw) < 1.2 * MIN_TIME_DIFFERENCE_TO_LINK_LABELS)
        ++sg_clock.repeats;
    else
        sg_clock.repeats = 0;
    sg_clock.lastRaw = raw;
    return raw + sg_clock.repeats * MIN_TIME_DIFFERENCE_TO_LINK_LABELS * 1.1;
}

void REAL_Time_for_CODING__Reset()
{
    sg_clock = {};
}

HeldCodingPress::HeldCodingPress(double time, bool key, UInt32 modifiers)
{
    sg_held = HeldEvent{time, key, modifiers};
}

HeldCodingPress::~HeldCodingPress()
{
    sg_held.reset();
}

// ---- Label buttons after a press ----

void Pop_Up_Labels_After_Press(WindowRef windowRef)
{
    if (!windowRef)
        return;
    const bool byMouse = GetCurrentButtonState() & 1;
    NSTimer::scheduledTimerWithTimeInterval(kLabelPopUpSeconds, false, [windowRef, byMouse](NSTimer*) {
        if (byMouse && (GetCurrentButtonState() & 1)) {
            Pop_Up_Labels_After_Press(windowRef);
            return;
        }
        if (Code_Input_class__* window = Code_Input_Object(windowRef); window && Set_All_Labels_To_Up(*window))
            window->Draw_All_Code_Objects_Flagged_for_Drawing();
    });
}

// ---- Process types ----

SInt32 Get_PROCESS_TYPE_for_button_during_capturing_or_coding(Code_Input_class__& window, SInt32 number)
{
    const Click_Object_class__* button = window.button(number);
    if (!button || !button->c_visible || button->c_object_type == kInactiveButtonType)
        return 0;
    if (isCommandClick())
        return PROCESS_TYPE___COMMAND_CLICK_CLEAR;
    const bool down = button->c_selection_State == 1;
    if (button->isLagCode()) {
        if (!down)
            return PROCESS_TYPE___CODE_BUT___ACTIVE_LAG_TIME__GOING_DOWN;
        if (button->c_releasing_all)
            return PROCESS_TYPE___CODE_BUT___ACTIVE_LAG_TIME__GOING_UP;
        return button->c_reactive_lag_time_flag ? PROCESS_TYPE___CODE_BUT_ALREADY_DOWN__ACTIVE_LAG_TIME____NOT_TAB_key
                                                : PROCESS_TYPE___CODE_BUT_ALREADY_DOWN__NON_REACTIVATE_LAG_TIME____NOT_TAB_key;
    }
    if (button->isCode())
        return down ? PROCESS_TYPE___CODE_BUT___STANDARD__GOING_UP : PROCESS_TYPE___CODE_BUT___STANDARD__GOING_DOWN;
    if (!button->isLabel())
        return 0;
    if (Is_this_Button_EXCLUSIVE_LINKED_to_a_DOWN_or_RECENTLY_down_CODE_button(window, number))
        return PROCESS_TYPE___LINKED_LABEL_CLICKED__AND__LINKED_TO_DOWN_OR_RECENTLY_DOWN_CODE_BUTTON;
    if (Is_this_Button_ACTIVELY_LINKED_to_a_CODE_button(window, number))
        return PROCESS_TYPE___LABEL___ACTIVEATELY_LINKED___to_CODE_button;
    if (button->c_EXCLUSIVE_LINK__Buttons_List.empty() &&
        (window.A_code_button_is_down() || Get_Code_Object_flagged_as_AFTER_THE_FACT(window)))
        return PROCESS_TYPE___UNLINKED_LABEL_CLICKED__A_CODE_DOWN_SOMEWHERE_OR_RECENTLY_DOWN;
    return 0;
}

// ---- A press ----

SInt32 Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(Code_Input_class__& window, SInt32 number,
                                                                 SInt32 from_remote, SInt32 with_links)
{
    Click_Object_class__* button = window.button(number);
    if (isRepeatedKeyEvent(button))
        return 0;
    if (!button || !button->c_visible || button->c_object_type == kInactiveButtonType)
        return 0;
    if (window.c_coding_mode == kCodingModeLabel)
        return Handle_Click_or_Key_for_OBJECT_in_LABEL_Mode__with_Activation_LINKS(window, number);
    const double rememberedLag = button->c_lag_time_secs;
    button->c_lag_released_by_timer = 0;
    const double t = REAL_Time_for_CODING();
    const SInt32 type = Get_PROCESS_TYPE_for_button_during_capturing_or_coding(window, number);
    if (type == 0)
        return 0;
    const CodeInputCodingStepScope step(window);
    if (type == PROCESS_TYPE___CODE_BUT_ALREADY_DOWN__ACTIVE_LAG_TIME____NOT_TAB_key) {
        Extend_Time_for_already_DOWN_LAG_button(window, number, t);
        return 0;
    }
    if (type == PROCESS_TYPE___CODE_BUT_ALREADY_DOWN__NON_REACTIVATE_LAG_TIME____NOT_TAB_key)
        button->c_reactivating = 1;
    Clear_DOWN_Times_for_all_UP_CODE_objects(window);
    Prepare_Undo_while_CODING(window, button->c_quiet_release, t);
    if (type == PROCESS_TYPE___COMMAND_CLICK_CLEAR) {
        button->c_after_the_fact = 0;
        button->c_selection_State = 0;
        button->Clear_Labels_stored_in_click_Object();
        window.Draw_SINGLE_Code_Object_(number);
        return 0;
    }
    window.Update_Button_History_Data(number);
    button->c_needs_drawing = 1;
    if (button->c_selection_State == 1) {
        button->c_selection_State = 0;
        button->c_real_secondsN_UP = t;
        button->c_movie_parts_at_UP = capturedMovieParts();
        becomeAfterTheFactWhenNoCodeIsDown(window, *button);
    } else {
        button->c_selection_State = 1;
        button->c_real_secondsN_FIRST_DOWN = t;
        button->c_movie_parts_at_DOWN = button->c_movie_parts_at_UP = capturedMovieParts();
        if (button->isCode())
            clearAfterTheFactFlags(window);
    }
    const bool followLinks = from_remote == 0 || with_links == 1;
    if (followLinks)
        Mark_ACTIVATE_LINKED_buttons(window, number, t);
    SInt32 labelsWentDown = 0;
    if (!window.c_closing) {
        if_CODE_Button_Clicked_DOWN____Process_Already_DOWN_EXCLUSIVE_LINKED_CODE_Buttons(window, number, t);
        Set_currently_UP_Code_Buttons_to_DOWN_that_were_MARKED_by_ACTIVATION(window, number, t);
        labelsWentDown = Set_Valid_LABELS_to_DOWN_that_were_Activated(window, number, t);
    }
    if (followLinks)
        Add_Down_ORDERED_LABELS_to_appropriate_CODES(window, number, t);
    Trigger_LAG_button_ON(window, number, t);
    if (button->isCode() && button->c_selection_State == 0 && !codeReleasedButton(window, number))
        return 0;
    if (!from_remote && !with_links)
        COMM__send_Code_Button_message(window, number);
    if (!button->c_quiet_release) {
        if (labelsWentDown || button->isLabel())
            Pop_Up_Labels_After_Press(window.c_window);
        window.Draw_All_Code_Objects_Flagged_for_Drawing();
    }
    button->c_lag_time_secs = rememberedLag;
    button->c_last_press_secs = CFAbsoluteTimeGetCurrent();
    if (type == PROCESS_TYPE___CODE_BUT_ALREADY_DOWN__NON_REACTIVATE_LAG_TIME____NOT_TAB_key) {
        button->c_lag_remaining_fraction = 0;
        button->c_reactivating = 0;
        Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(window, number, from_remote, 0);
    }
    button->c_reactivating = 0;
    return 0;
}

SInt32 Handle_Click_in_Display_Area_While_CODING_or_CAPTURING(Code_Input_class__& window, Point point)
{
    const SInt32 number = window.Get_Code_Object_POINT_is_over(point);
    if (number)
        Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(window, number, 0, 0);
    return number;
}

// ---- Releasing ----

SInt32 Set_All_objects_to_UP_while_CODING_or_CAPTURING(Code_Input_class__& window)
{
    const CodeInputCodingStepScope step(window);
    clearAfterTheFactFlags(window);
    Memorize_EVERYTHING_for_all_Code_input_Buttons(window);
    CodeInputCodingStepScope::armSingleUndoForQuietReleases();
    window.c_all_up_in_progress = 1;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        Click_Object_class__* button = window.button(i);
        if (button->c_selection_State != 1)
            continue;
        button->c_releasing_all = button->c_quiet_release = 1;
        Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(window, i, 0, 0);
        if (Click_Object_class__* still = window.button(i))
            still->c_releasing_all = still->c_quiet_release = 0;
    }
    window.c_all_up_in_progress = 0;
    clearAfterTheFactFlags(window);
    window.Clear_All_proportion_remaining_LAG_MARKERS();
    window.announceChange();
    return CODE_INPUT__Get_TimeLine_NS__to_Add_Code_to(window.c_coding_mode) ? 0 : -1;
}

void CLEAR_All_Objects__to_Up_with_ESC_KEY(Code_Input_class__& window)
{
    if (window.c_coding_mode == kCodingModeLabel || g_FULL_SCREEN__MOVIES_ON)
        return;
    window.Set_Object_Selection_for_ALL_Objects(0);
    Clear_ALL_Labels(window);
    clearAfterTheFactFlags(window);
    window.announceChange();
}

bool Set_All_Labels_To_Up(Code_Input_class__& window)
{
    bool changed = false;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        Click_Object_class__* button = window.button(i);
        if (button->c_visible && button->isLabel() && button->c_selection_State == 1) {
            button->c_selection_State = 0;
            button->c_needs_drawing = 1;
            changed = true;
        }
    }
    return changed;
}

void Clear_all_AFTER_THE_FACT_on_Flags(Code_Input_class__& window)
{
    clearAfterTheFactFlags(window);
    window.announceChange();
}

SInt32 Get_Code_Object_flagged_as_AFTER_THE_FACT(const Code_Input_class__& window)
{
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        if (window.button(i)->isCode() && window.button(i)->c_after_the_fact)
            return i;
    return 0;
}

void Clear_DOWN_Times_for_all_UP_CODE_objects(Code_Input_class__& window)
{
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        Click_Object_class__* button = window.button(i);
        if (button->c_visible && button->isCode() && button->c_selection_State == 0)
            button->c_real_secondsN_FIRST_DOWN = 0;
    }
}

void Clear_ALL_Labels(Code_Input_class__& window)
{
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        window.button(i)->Clear_Labels_stored_in_click_Object();
}

// ---- Lag buttons ----

SInt32 Trigger_LAG_button_ON(Code_Input_class__& window, SInt32 number, double time)
{
    Click_Object_class__* button = window.button(number);
    if (!button || !button->isLagCode() || button->c_selection_State != 1)
        return 0;
    button->c_real_secondsN_UP = time;
    g_LOOK_for_LAG_buttons_to_set_to_UP = 1;
    return 1;
}

void Extend_Time_for_already_DOWN_LAG_button(Code_Input_class__& window, SInt32 number, double time)
{
    Click_Object_class__* button = window.button(number);
    if (!button)
        return;
    button->c_real_secondsN_LAG_RESTART = button->c_real_secondsN_UP = time;
    button->c_lag_extended = 0;
    button->c_needs_drawing = 1;
    std::vector<SInt32> reached;
    Get_List_of_direct_and_Indirect_ACTIVATE_LINKED_Button_Objects(window, number, reached);
    for (SInt32 other : reached) {
        Click_Object_class__* linked = window.button(other);
        if (other != number && linked->c_visible && linked->isLagCode() && linked->c_selection_State == 1) {
            linked->c_real_secondsN_LAG_RESTART = linked->c_real_secondsN_UP = time;
            linked->c_lag_extended = 0;
            linked->c_needs_drawing = 1;
        }
    }
    g_LOOK_for_LAG_buttons_to_set_to_UP = 1;
    window.Draw_All_Code_Objects_Flagged_for_Drawing();
}

void Scan_for_down_LAG_Code_Buttons_and_set_to_Up_if_after_Lag_Time(Code_Input_class__& window)
{
    if (window.c_closing)
        return;
    std::optional<CodeInputCodingStepScope> step;   // begun by the first release only
    const SInt32 downLagButtons = window.Get_Number_of_DOWN_LAG_buttons();
    const bool stopped = isStopped(window);
    const SInt32 tick = static_cast<SInt32>(platform::clock().ticks());
    for (SInt32 i = window.Nu_Objects(); i >= 1; --i) {
        Click_Object_class__* button = window.button(i);
        if (!button || !button->c_visible || !button->isLagCode() || button->c_selection_State != 1)
            continue;
        const double since = std::max(button->c_real_secondsN_LAG_RESTART, button->c_real_secondsN_FIRST_DOWN);
        const double remaining = button->c_lag_time_secs - (REAL_Time_for_CODING() - since);
        if (tick - button->c_last_lag_draw_tick > downLagButtons && button->c_lag_time_secs > 0) {
            button->c_lag_remaining_fraction = remaining / button->c_lag_time_secs;
            button->c_last_lag_draw_tick = tick;
            button->c_needs_drawing = 1;
        }
        if (!stopped && remaining > 0) {
            g_LOOK_for_LAG_buttons_to_set_to_UP = 1;
            continue;
        }
        if (!step)
            step.emplace(window);
        button->c_lag_remaining_fraction = 0;
        button->c_selection_State = 0;
        button->c_needs_drawing = 1;
        becomeAfterTheFactWhenNoCodeIsDown(window, *button);
        button->c_lag_released_by_timer = 1;
        if (!codeReleasedButton(window, i))
            return;
    }
    window.Draw_All_Code_Objects_Flagged_for_Drawing();
}

void Process_Any_LAG_Code_Input_Buttons()
{
    if (!g_LOOK_for_LAG_buttons_to_set_to_UP)
        return;
    g_LOOK_for_LAG_buttons_to_set_to_UP = 0;
    for (Code_Input_class__* window : CODE_INPUT__All_Windows())
        Scan_for_down_LAG_Code_Buttons_and_set_to_Up_if_after_Lag_Time(*window);
}

namespace {

constexpr SInt32 kMostRandomPresses = 9;
std::optional<bool> sg_simulate_presses;

}  // namespace

void CODE_INPUT__Randomly_Fire_buttons()
{
    if (!sg_simulate_presses)
        sg_simulate_presses = FILE__Does_Desktop_File_Exist(CFSTR("FLAGS/<SIMULATE_CODE_BUTTON_PRESSES>")) != 0;
    if (!*sg_simulate_presses)
        return;
    const std::vector<Code_Input_class__*> windows = CODE_INPUT__All_Windows();
    if (windows.empty() || windows.front()->c_coding_mode != kCodingModeCapture)
        return;
    Code_Input_class__& window = *windows.front();
    SInt32 pressed = 0;
    for (SInt32 i = 1; i <= window.Nu_Objects() && pressed < kMostRandomPresses; ++i) {
        if (Random_01() <= 0.5)
            continue;
        Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(window, i, 0, 0);
        ++pressed;
    }
}

void CODE_INPUT__Randomly_Fire_buttons__Reset()
{
    sg_simulate_presses.reset();
}

// ---- Links at press time ----

void Mark_ACTIVATE_LINKED_buttons(Code_Input_class__& window, SInt32 number, double)
{
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        window.button(i)->c_FIRE_ORDER_Flag__f = 0;
    const Click_Object_class__* button = window.button(number);
    if (!button || button->c_selection_State != 1)
        return;
    std::vector<SInt32> reached;
    Get_List_of_direct_and_Indirect_ACTIVATE_LINKED_Button_Objects(window, number, reached);
    for (SInt32 marked : reached)
        window.button(marked)->c_FIRE_ORDER_Flag__f = ++window.c_activation_counter;
}

void Set_currently_UP_Code_Buttons_to_DOWN_that_were_MARKED_by_ACTIVATION(Code_Input_class__& window, SInt32 number,
                                                                        double time)
{
    const Click_Object_class__* pressed = window.button(number);
    if (!pressed || pressed->c_releasing_all || window.c_activation_in_progress)
        return;
    window.c_activation_in_progress = 1;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        Click_Object_class__* button = window.button(i);
        if (i == number || !button->isCode() || button->c_FIRE_ORDER_Flag__f < 1)
            continue;
        const bool runningLag = button->isLagCode() && button->c_lag_remaining_fraction > 0;
        if (runningLag) {
            button->c_lag_remaining_fraction = 0;
            Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(window, i, 1, 0);
        } else if (button->c_selection_State == 1) {
            continue;
        }
        button->c_selection_State = 1;
        if (!runningLag)
            button->c_real_secondsN_FIRST_DOWN = time;
        button->c_real_secondsN_UP = time;
        button->c_movie_parts_at_DOWN = button->c_movie_parts_at_UP = capturedMovieParts();
        clearAfterTheFactFlags(window);
        if (button->isLagCode())
            g_LOOK_for_LAG_buttons_to_set_to_UP = 1;
        button->c_needs_drawing = 1;
        if_CODE_Button_Clicked_DOWN____Process_Already_DOWN_EXCLUSIVE_LINKED_CODE_Buttons(window, i, time);
        button->c_last_press_secs = CFAbsoluteTimeGetCurrent();
    }
    window.c_activation_in_progress = 0;
}

SInt32 Set_Valid_LABELS_to_DOWN_that_were_Activated(Code_Input_class__& window, SInt32 number, double time)
{
    const Click_Object_class__* pressed = window.button(number);
    if (!pressed || pressed->c_releasing_all)
        return 0;
    SInt32 any = 0;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i) {
        Click_Object_class__* button = window.button(i);
        if (!button->c_visible || !button->isLabel() || button->c_FIRE_ORDER_Flag__f < 1 || button->c_selection_State)
            continue;
        if (!button->c_EXCLUSIVE_LINK__Buttons_List.empty() &&
            !Is_this_Button_EXCLUSIVE_LINKED_to_a_DOWN_or_RECENTLY_down_CODE_button(window, i))
            continue;
        button->c_selection_State = 1;
        button->c_real_secondsN_FIRST_DOWN = time;
        button->c_needs_drawing = 1;
        any = 1;
    }
    return any;
}

SInt32 if_CODE_Button_Clicked_DOWN____Process_Already_DOWN_EXCLUSIVE_LINKED_CODE_Buttons(Code_Input_class__& window,
                                                                                       SInt32 number, double time)
{
    const Click_Object_class__* pressed = window.button(number);
    if (!pressed || !pressed->isCode() || pressed->c_selection_State != 1 || window.c_closing)
        return 0;
    std::vector<SInt32> reached;
    Get_List_of_direct_and_Indirect_EXCLUSIVE_LINKED_Button_Objects(window, number, reached);
    SInt32 released = 0;
    for (SInt32 other : reached) {
        Click_Object_class__* button = window.button(other);
        if (other == number || !button || button->c_selection_State != 1 || button->c_FIRE_ORDER_Flag__f >= 1)
            continue;
        button->c_selection_State = 0;
        button->c_real_secondsN_UP = time;
        button->c_movie_parts_at_UP = capturedMovieParts();
        button->c_needs_drawing = 1;
        released = 1;
        if (!codeReleasedButton(window, other))
            break;
    }
    return released;
}
