#include "app/delayed_events.h"
#include "app/early_event_filters.h"
#include "app/event_pumping.h"
#include "app/event_sending.h"
#include "app/start_window.h"
#include "app/stderr_filter.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_window.h"
#include "core/flags.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/notification_center.h"
#include "core/input_state.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "movie/organiser_services.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/input_injection.h"
#include "spreadsheet/spread_sheet.h"
#include "ui/windows/front_windows.h"
#include "timeline/window/timeline_window.h"
#include "ui/cursors.h"
#include "ui/windows/screen_updates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr UInt16 kTabKeyCode = 48;

class ScreenUpdates : public testing::Test {
protected:
    ScreenUpdates() { reset(); }
    ~ScreenUpdates() override { reset(); }
    static void reset()
    {
        Enable_Screen_Updates(-1);
        g_Disable_DisableScreenUpdates = g_Disable_DisableScreenUpdates__2 = 0;
    }
    testsupport::ScopedFakeClock clock_;
};

// The counters and the throttle table keep their state for the whole run; each test starts clear.
class EventPumping : public testing::Test {
protected:
    EventPumping()
    {
        EVENT__Set_Handle_Event_SUSPEND_count(0);
        EVENT__Set_Handle_PENDING_Event_SUSPEND_count(0);
        Reset_Null_Block_Times();
    }
    testsupport::ScopedFakeClock clock_;
};

}  // namespace

TEST_F(ScreenUpdates, CapsLevelsAndUndoesNoMoreThanMade)
{
    Disable_Screen_Updates(1000);
    EXPECT_EQ(g_remember_DisableScreenUpdates, 500);
    Enable_Screen_Updates(-1);
    EXPECT_EQ(g_remember_DisableScreenUpdates, 0);
    Enable_Screen_Updates(1);
    EXPECT_EQ(g_remember_DisableScreenUpdates, 0);
    Disable_Screen_Updates(3);
    for (int i = 0; i < 3; ++i)
        Enable_Screen_Updates(1);
    EXPECT_EQ(g_remember_DisableScreenUpdates, 0);
}

TEST_F(ScreenUpdates, SwallowedEnablesAndHalfSecondRelease)
{
    Disable_Screen_Updates(2);
    g_Disable_DisableScreenUpdates__2 = 2;
    Enable_Screen_Updates(1);
    Enable_Screen_Updates(1);
    EXPECT_EQ(g_remember_DisableScreenUpdates, 2);
    Enable_Screen_Updates(1);
    EXPECT_EQ(g_remember_DisableScreenUpdates, 1);
    Enable_Screen_Updates(-1);

    Disable_Screen_Updates(1);
    clock_.advance(0.6);
    Disable_Screen_Updates(1);
    EXPECT_EQ(g_remember_DisableScreenUpdates, 0);
    Disable_Screen_Updates(1);
    EXPECT_EQ(g_remember_DisableScreenUpdates, 1);

    g_SKIP_WHEN_COMBINING_TIMELINES = 1;
    Disable_Screen_Updates(10);
    Enable_Screen_Updates(10);
    g_SKIP_WHEN_COMBINING_TIMELINES = 0;
    EXPECT_EQ(g_remember_DisableScreenUpdates, 1);
}

TEST(DelayedEvents, MenuRefreshMovesAndOldestEntryBlocks)
{
    testsupport::ScopedFakeClock clock;
    DELAYED_EVENT__Initialise();
    SInt32 count = 0;
    EXPECT_EQ(DELAYED_EVENT__Get_First_Event_to_Process(&count), 1);
    EXPECT_EQ(count, 1);
    DELAYED_EVENT__SEND__Hilite_Dim_Menus();
    DELAYED_EVENT__SEND__Hilite_Dim_Menus();
    DELAYED_EVENT__Get_First_Event_to_Process(&count);
    EXPECT_EQ(count, 1);

    Process_DELAYED_event();   // not due yet
    DELAYED_EVENT__Get_First_Event_to_Process(&count);
    EXPECT_EQ(count, 1);
    clock.advance(0.03);
    Process_DELAYED_event();
    DELAYED_EVENT__Get_First_Event_to_Process(&count);
    EXPECT_EQ(count, 0);

    DELAYED_EVENT__Send(kDELAYED_EVENT_remove_lock_icons, 1.0);
    clock.advance(0.001);
    DELAYED_EVENT__SEND__Hilite_Dim_Menus();
    clock.advance(0.05);
    Process_DELAYED_event();
    DELAYED_EVENT__Get_First_Event_to_Process(&count);
    EXPECT_EQ(count, 2);   // the lock-icon entry blocks the refresh
    clock.advance(1.0);
    Process_DELAYED_event();
    Process_DELAYED_event();
    DELAYED_EVENT__Get_First_Event_to_Process(&count);
    EXPECT_EQ(count, 0);
}

// The lock icons that a refused deletion shows go when their delayed event is due, in that window
// only; the event of a window closed meanwhile does nothing.
TEST(DelayedEvents, RemovingLockIconsClearsThemInTheirWindowWhenDue)
{
    testsupport::ScopedFakeClock clock;
    DELAYED_EVENT__Initialise();
    Process_DELAYED_event();   // the first menu refresh
    clock.advance(0.05);
    Process_DELAYED_event();
    Code_Input_class__* locked = Create_New_Code_Input_Window(true);
    Code_Input_class__* other = Create_New_Code_Input_Window(true);
    for (Code_Input_class__* window : {locked, other}) {
        window->Set_Object_display_LOCK_pict(window->Add_New_Code_Object(), 1);
        window->Set_Object_display_LOCK_pict(window->Add_New_Code_Object(), 1);
    }
    NSWindow* shown = NSWindow::fromWindowRef(locked->c_window);
    DELAYED_EVENT__Send(kDELAYED_EVENT_remove_lock_icons, 1.0, shown->windowNumber());
    Process_DELAYED_event();
    EXPECT_EQ(locked->button(1)->c_show_lock_pict, 1) << "not due yet";
    clock.advance(1.0);
    Process_DELAYED_event();
    EXPECT_EQ(locked->button(1)->c_show_lock_pict, 0);
    EXPECT_EQ(locked->button(2)->c_show_lock_pict, 0);
    EXPECT_EQ(other->button(1)->c_show_lock_pict, 1);

    NSWindow* closing = NSWindow::fromWindowRef(other->c_window);
    DELAYED_EVENT__Send(kDELAYED_EVENT_remove_lock_icons, 0, closing->windowNumber());
    shown->close();
    closing->close();
    Process_DELAYED_event();
    SInt32 count = 0;
    EXPECT_EQ(DELAYED_EVENT__Get_First_Event_to_Process(&count), 0);
}

TEST(DelayedEvents, HundredSlotsThenFull)
{
    testsupport::ScopedFakeClock clock;
    DELAYED_EVENT__Initialise();
    for (int i = 0; i < 99; ++i)
        EXPECT_NE(DELAYED_EVENT__Send(kDELAYED_EVENT_test, 0), 0);
    EXPECT_EQ(DELAYED_EVENT__Get_First_Blank_Event_Slot(), 0);
    EXPECT_EQ(DELAYED_EVENT__Send(kDELAYED_EVENT_test, 0), 0);
    EXPECT_EQ(DELAYED_EVENT__Slot(0), nullptr);
    EXPECT_EQ(DELAYED_EVENT__Slot(101), nullptr);
    DELAYED_EVENT__Initialise();
}

TEST_F(EventPumping, SuspendCountersClampAndCountDown)
{
    EVENT__Set_Handle_Event_SUSPEND_count(1000);
    EXPECT_EQ(g_EVENT__Handle_Event_Suspend__COUNT, 500);
    EVENT__Set_Handle_Event_SUSPEND_count(-3);
    EXPECT_EQ(g_EVENT__Handle_Event_Suspend__COUNT, 0);
    EVENT__Set_Handle_PENDING_Event_SUSPEND_count(2);
    EXPECT_EQ(EVENT__Handle_PENDING_Event_is_SUSPENDED(), 1);
    EXPECT_EQ(EVENT__Handle_PENDING_Event_is_SUSPENDED(), 1);
    EXPECT_EQ(EVENT__Handle_PENDING_Event_is_SUSPENDED(), 0);

    // The pending update forms consume the event counter first: the first answers what is left.
    EVENT__Set_Handle_Event_SUSPEND_count(2);
    EXPECT_EQ(Handle_Pending_UpDate_and_Activate_Event_only(), 1);
    EXPECT_EQ(Handle_Pending_Update_Events_Only(), 0);
    EXPECT_EQ(g_EVENT__Handle_Event_Suspend__COUNT, 0);
    EXPECT_EQ(Handle_Pending_UpDate_and_Activate_Event_only(), 0);
}

TEST_F(EventPumping, NullBlocksRunByTheirIntervals)
{
    clock_.advance(100);
    EXPECT_EQ(Do_Null_Block(11, 0), 0);
    EXPECT_EQ(Do_Null_Block(3, 0.205), 1);
    clock_.advance(0.03);
    EXPECT_EQ(Do_Null_Block(3, 0.205), 0);
    clock_.advance(0.2);
    EXPECT_EQ(Do_Null_Block(3, 0.205), 1);
}

TEST(EarlyFilters, MenuShortcutBlockedOnlyForShiftControlEquals)
{
    OpaqueEventRef key;
    key.eventClass = kEventClassKeyboard;
    key.eventKind = kEventRawKeyDown;
    key.character = '=';
    key.keyCode = 50;
    key.carbonModifiers = shiftKey | controlKey;
    EXPECT_EQ(Block_Menu_Keyboard_combination(&key), 1);
    key.carbonModifiers = shiftKey | controlKey | cmdKey;
    EXPECT_EQ(Block_Menu_Keyboard_combination(&key), 0);
}

// Enter in a key timeline window, which is registered by its window reference, is left to the
// timeline's key-down dispatch; in a window of no such type it is not taken here.
TEST(EarlyFilters, SpecialKeysOfAKeyTimelineAreLeftToItsKeyDownDispatch)
{
    OpaqueEventRef enter;
    enter.eventClass = kEventClassKeyboard;
    enter.eventKind = kEventRawKeyDown;
    enter.character = 3;
    enter.keyCode = 76;
    g_EventRef = &enter;
    NSWindow* host = nullptr;
    const WindowRef timelineWindow = Create_new_TIMELINE_Window(0, host);
    ASSERT_NE(host, nullptr);
    host->makeKeyAndOrderFront();
    EXPECT_EQ(EVENT__Handle_special_keys_for___EDIT_INSTANCE_MOVIE___SPREADSHEET___MO_and_TL(3, 76), 1);
    auto* plain = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    plain->makeKeyAndOrderFront();
    EXPECT_EQ(EVENT__Handle_special_keys_for___EDIT_INSTANCE_MOVIE___SPREADSHEET___MO_and_TL(3, 76), 0);
    plain->close();
    delete Class_TiLi(timelineWindow);
    g_EventRef = nullptr;
}

// Tab typed into an instance note window linked to a timeline tabs the timeline to its next
// instance instead of reaching the note's text.
TEST(EarlyFilters, TabInANoteWindowTabsItsTimelineToTheNextInstance)
{
    NSApplication__::install();
    NSWindow* host = nullptr;
    const WindowRef timelineWindow = Create_new_TIMELINE_Window(0, host);
    ASSERT_NE(host, nullptr);
    Time_Line__* timeline = timelineOfWindow(timelineWindow);
    ASSERT_NE(timeline, nullptr);
    timeline->Add_Row();
    timeline->Add_Instance(1, 0, 3, 0, 0);
    timeline->Add_Instance(1, 10, 12, 0, 0);
    timeline->Set_Instance_Selection(1, 1, 1);
    Handle_StartUP_Edit_MLTE_TEXT_Instance_Window(timelineWindow);
    NSWindow* note = NSWindow::fromWindowRef(Front_Window_Of_Type(FREE_TEXT_EDIT_WINDOW));
    ASSERT_NE(note, nullptr);
    note->makeKeyAndOrderFront();

    ASSERT_TRUE(platform::injectKey(kTabKeyCode, 0, true));
    platform::injectKey(kTabKeyCode, 0, false);
    EXPECT_FALSE(timeline->Get_instance_struct_Handle(1, 1)->selected);
    EXPECT_TRUE(timeline->Get_instance_struct_Handle(1, 2)->selected);
    if (NSWindow::isLive(note))
        note->close();
    delete Class_TiLi(timelineWindow);
}

// Ungrouped, a click on one of a timeline and its movie window brings the other up right behind
// it a moment later; grouped windows are left to their group.
TEST(EarlyFilters, AClickBringsTheUngroupedPartnerRightBehindTheClickedWindow)
{
    auto* partner = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    auto* between = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    auto* clicked = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    for (NSWindow* window : {partner, between, clicked})
        window->orderFront();
    const auto behindClicked = [&] {
        const std::vector<NSWindow*> order = NSWindow::orderedWindows();
        const auto at = std::find(order.begin(), order.end(), clicked);
        return at != order.end() && at + 1 != order.end() && *(at + 1) == partner;
    };
    {
        const ScopedPreference grouped(CFSTR("Timeline"), CFSTR("Group_timeline_and_movie_windows_v2"), true);
        KQHandleUngroupedClickInTimelineOrSourceMovie(clicked, partner);
        EXPECT_FALSE(testsupport::runUntil(behindClicked, 0.3));
    }
    const ScopedPreference grouped(CFSTR("Timeline"), CFSTR("Group_timeline_and_movie_windows_v2"), false);
    KQHandleUngroupedClickInTimelineOrSourceMovie(clicked, partner);
    EXPECT_FALSE(behindClicked()) << "not at once";
    EXPECT_TRUE(testsupport::runUntil(behindClicked, 2));
    for (NSWindow* window : {partner, between, clicked})
        window->close();
}

TEST(EarlyFilters, RepeatedEventIsTaken)
{
    OpaqueEventRef event;
    event.eventClass = kEventClassMouse;
    event.eventKind = kEventMouseMoved;
    event.time = 42.5;
    EVENT_Is_this_a_repeat_event(&event);
    EXPECT_EQ(EVENT_Is_this_a_repeat_event(&event), 1);
    event.time = 43;
    EXPECT_EQ(EVENT_Is_this_a_repeat_event(&event), 0);
}

TEST(StandardErrorFilter, DropsChunksWithListedTexts)
{
    const char* listed = "warn: CGCMSUtilsGetICCProfileDescription failed\nother";
    const char* plain = "an ordinary line\n";
    const char nonAscii[] = "CalendarFoundation \xC3\xA9";
    EXPECT_TRUE(doesPipeContain(listed, std::strlen(listed)));
    EXPECT_FALSE(doesPipeContain(plain, std::strlen(plain)));
    EXPECT_FALSE(doesPipeContain(nonAscii, sizeof nonAscii - 1));
}

// The null work switches a watch cursor back to the arrow, at most every 0.205 s.
TEST_F(EventPumping, NullWorkTakesTheWatchCursorDown)
{
    clock_.advance(100);
    Set_Watch_Cursor();
    Do_NULL_Events();
    EXPECT_EQ(g_Watch_Cursor_ON, 0);
    EXPECT_EQ(g_current_cursor_shape, 0) << "the arrow";

    Set_Watch_Cursor();
    clock_.advance(0.03);
    Do_NULL_Events();
    EXPECT_EQ(g_Watch_Cursor_ON, 1) << "within the interval";
    EXPECT_EQ(g_current_cursor_shape, 7);
    clock_.advance(0.2);
    Do_NULL_Events();
    EXPECT_EQ(g_Watch_Cursor_ON, 0);
    EXPECT_EQ(g_current_cursor_shape, 0);
}

namespace {

// The primary button as the test holds it; nothing is waiting.
class HeldButton : public platform::EventPump {
public:
    HeldButton() { platform::setEventPump(this); }
    ~HeldButton() override { platform::setEventPump(nullptr); }
    void processPendingEvents() override {}
    void dispatchNextEvent(double) override {}
    bool takeInputEvent(double) override { return false; }
    void runUntilEvent(double) override {}
    void sleep(double) override {}
    UInt32 mouseButtons() override { return down ? platform::kPrimaryMouseButton : 0; }
    bool down = false;
};

void mouseAt(Point where)
{
    OpaqueEventRef move;
    move.eventClass = kEventClassMouse;
    move.eventKind = kEventMouseMoved;
    move.where = where;
    platform::recordInputEvent(move);
}

}  // namespace

// A press and release more than 5 points apart over a sheet is a drag, which lays the sheet's text
// cells out again a moment later; 4 points apart is none.
TEST(DragTracking, AReleaseMoreThanFivePointsFromThePressOverASheetIsADrag)
{
    WindowRef window = Create_New_MULTICELL_Window(1, 2, Rect{0, 0, 0, 0}, 0, 1, KQSpreadsheetType_Statistical, 0);
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    ASSERT_NE(sheet, nullptr);
    SelectWindow(window);
    sheet->COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    const SInt16 before = sheet->Get_Cell_Rect(1, 2).top;
    sheet->Set_Cell_To_CFString(1, 1, CFSTR("one\ntwo\nthree\nfour"));
    const auto laidOut = [&] { return sheet->Get_Cell_Rect(1, 2).top > before; };
    Rect frame{};
    WINDOW__Get_window_outside_frame_Global_Rect(window, frame);
    const Point press{static_cast<SInt16>((frame.top + frame.bottom) / 2), static_cast<SInt16>((frame.left + frame.right) / 2)};

    HeldButton button;
    const auto gesture = [&](SInt16 across, SInt16 down) {
        mouseAt(press);
        button.down = true;
        KQTrackDrags();
        mouseAt({static_cast<SInt16>(press.v + down), static_cast<SInt16>(press.h + across)});
        button.down = false;
        KQTrackDrags();
    };
    gesture(4, 0);
    EXPECT_FALSE(testsupport::runUntil(laidOut, 0.1)) << "4 points is no drag";
    gesture(0, 6);
    EXPECT_TRUE(testsupport::runUntil(laidOut)) << "6 points is";
    DisposeWindow(window);
}
