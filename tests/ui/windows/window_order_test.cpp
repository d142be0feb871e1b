#include "ui/windows/window_order.h"

#include "tests/ui/fake_windows.h"
#include "platform/appkit/input_injection.h"
#include "support/scoped_window_kind.h"
#include "ui/dialogs/floating_dialog.h"
#include "ui/windows/front_windows.h"

#include <gtest/gtest.h>

namespace {

class WindowOrder : public FakeWindows {
protected:
    static NSWindow* titled(long type, CFStringRef title, bool visible = true)
    {
        NSWindow* window = visible ? shown(type) : cocoa(type);
        window->setTitle(title);
        return window;
    }
    static WindowRef ref(NSWindow* window) { return window->windowRef_(); }
};

TEST_F(WindowOrder, OrderCountsAndTypes)
{
    // Created back to front: each new window comes in front of the others.
    NSWindow* timeline3 = shown(TIMELINE_WINDOW);
    NSWindow* sheet = shown(BASE_CLASS_WINDOW, SPREAD_SHEET_WINDOW);
    NSWindow* timeline2 = cocoa(TIMELINE_WINDOW);
    NSWindow* timeline1 = shown(TIMELINE_WINDOW);
    NSWindow* unregistered = cocoa(0);
    WindowRef closed = ref(cocoa(0));
    DisposeWindow(closed);

    struct Case {
        const char* query;
        const void* answer;
        const void* expected;
    };
    const Case cases[] = {
        {"front of two", Which_window_is_Foremost(ref(timeline3), ref(sheet)), ref(sheet)},
        {"closed one counts as null", Which_window_is_Foremost(closed, ref(timeline3)), ref(timeline3)},
        {"same window twice", Which_window_is_Foremost(ref(sheet), ref(sheet)), nullptr},
        {"both null", Which_window_is_Foremost(nullptr, nullptr), nullptr},
        {"bottom window", Bottom_Window(), ref(timeline3)},
        {"n of 0 is the first", Get_Nth_Window_of_Type(0, TIMELINE_WINDOW), ref(timeline1)},
        {"n of 1", Get_Nth_Window_of_Type(1, TIMELINE_WINDOW), ref(timeline1)},
        {"hidden ones count", Get_Nth_Window_of_Type(2, TIMELINE_WINDOW), ref(timeline2)},
        {"third", Get_Nth_Window_of_Type(3, TIMELINE_WINDOW), ref(timeline3)},
        {"fourth of three", Get_Nth_Window_of_Type(4, TIMELINE_WINDOW), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.query;

    EXPECT_EQ(Get_Nth_layer_position_of_window_for_Type(ref(timeline3)), 3);
    EXPECT_EQ(Get_Nth_layer_position_of_window_for_Type(ref(sheet)), 1);
    EXPECT_EQ(Get_Nth_layer_position_of_window_for_Type(ref(unregistered)), 0);
    EXPECT_EQ(Count_Windows(), 4);
    EXPECT_EQ(Count_Windows_of_Type(TIMELINE_WINDOW), 3);
    EXPECT_EQ(Count_Windows_of_Type(OUTPUT_WINDOW), 0);

    EXPECT_EQ(SendBehind_if_necessary(ref(timeline1), ref(sheet)), 1);
    EXPECT_EQ(GetNextWindow(ref(sheet)), ref(timeline1));
    EXPECT_EQ(SendBehind_if_necessary(ref(timeline1), ref(sheet)), 0) << "already directly behind";

    // The front timeline goes behind the backmost one.
    WindowRef front = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    EXPECT_EQ(Cycle_Layer_of_Window_Type(TIMELINE_WINDOW), 0);
    EXPECT_EQ(Bottom_Window_Of_Type(TIMELINE_WINDOW), front);
}

TEST_F(WindowOrder, BringAllToFrontKeepsTheirOrder)
{
    NSWindow* back = shown(TIMELINE_WINDOW);
    NSWindow* front = shown(BASE_CLASS_WINDOW, SPREAD_SHEET_WINDOW);
    NSWindow* stranger = shown(0);   // not the program's own: left where the others pass it
    Bring_ALL_Windows_To_Front();
    EXPECT_EQ(GetWindowList(), ref(front));
    EXPECT_EQ(GetNextWindow(ref(front)), ref(back));
    EXPECT_EQ(Bottom_Window(), ref(stranger));
}

TEST_F(WindowOrder, Titles)
{
    NSWindow* court = titled(TIMELINE_WINDOW, CFSTR("Court"));
    NSWindow* copy = titled(TIMELINE_WINDOW, CFSTR("Court"));
    titled(OUTPUT_WINDOW, CFSTR("Court"));
    NSWindow* lower = titled(OUTPUT_WINDOW, CFSTR("court"), false);

    EXPECT_EQ(Get_WindowPtr_with_Title(CFSTR("COURT")), ref(lower)) << "case ignored, front first";
    EXPECT_EQ(Get_WindowPtr_with_Title(CFSTR("Pitch")), nullptr);

    Rect rect{1, 1, 1, 1};
    WindowRef other = ref(lower);
    EXPECT_EQ(Get_Rect_of_first_window_of_the_same_TYPE_and_with_the_SAME_NAME(ref(copy), rect, other), 0);
    EXPECT_EQ(other, ref(court));
    const Rect content = Port_Rect_Global(ref(court));
    EXPECT_EQ(rect.top, content.top);
    EXPECT_EQ(rect.right, content.right);

    EXPECT_EQ(Get_Rect_of_first_window_of_the_same_TYPE_and_with_the_SAME_NAME(ref(cocoa(0)), rect, other), -1);
    EXPECT_EQ(other, nullptr);
}

TEST_F(WindowOrder, WindowsUnderAPoint)
{
    NSWindow* window = shown(TIMELINE_WINDOW);
    const WindowRef overlay = carbon(MOVIE_DISPLAY_WINDOW, kOverlayWindowClass);
    ShowWindow(overlay);
    const Rect content = Port_Rect_Global(ref(window));
    Rect frame{};
    WINDOW__Get_window_outside_frame_Global_Rect(ref(window), frame);
    ASSERT_LT(frame.top, content.top) << "a titled window has a title bar";

    const Point titleBar{static_cast<SInt16>(frame.top + 1), static_cast<SInt16>(content.left + 5)};
    const Point inside{static_cast<SInt16>(content.top), static_cast<SInt16>(content.left)};
    const Point bottomEdge{content.bottom, static_cast<SInt16>(content.left + 5)};
    EXPECT_EQ(Get_Window_Pointer_is_Over_EXCLUDING_Overlay_Windows(titleBar), ref(window)) << "whole frame";
    EXPECT_EQ(Get_Window_Pointer_Is_Over(titleBar), nullptr) << "content only";
    EXPECT_EQ(Get_Window_Pointer_Is_Over(inside), ref(window)) << "top-left edge is in";
    EXPECT_EQ(Get_Window_Pointer_Is_Over(bottomEdge), nullptr) << "bottom edge is out";

    // The overlay covers the window: found by the content test, skipped by the overlay-free one.
    MoveWindow(overlay, content.left, content.top, false);
    EXPECT_EQ(Get_Window_Pointer_Is_Over(inside), overlay);
    EXPECT_EQ(Get_Window_Pointer_is_Over_EXCLUDING_Overlay_Windows(inside), ref(window));

    // A hidden window in front is not under the point.
    NSWindow* hidden = shown(OUTPUT_WINDOW);
    MoveWindow(ref(hidden), content.left, content.top, false);
    ASSERT_EQ(Get_Window_Pointer_is_Over_EXCLUDING_Overlay_Windows(inside), ref(hidden));
    hidden->orderOut();
    EXPECT_EQ(Get_Window_Pointer_is_Over_EXCLUDING_Overlay_Windows(inside), ref(window));
    EXPECT_EQ(Get_Window_Pointer_Is_Over(inside), overlay);
}

TEST_F(WindowOrder, WindowsUnderTheMouse)
{
    NSWindow* back = shown(TIMELINE_WINDOW);
    NSWindow* front = shown(OUTPUT_WINDOW);
    const Rect content = Port_Rect_Global(front->windowRef_());
    const Point inside{static_cast<SInt16>(content.top + 20), static_cast<SInt16>(content.left + 20)};
    ASSERT_TRUE(platform::injectMouseMove(inside, 0));
    EXPECT_EQ(KQWindowGetWindowPointerIsOver(), front) << "the front one of two stacked windows";
    EXPECT_EQ(Get_Window_Pointer_is_Over_EXCLUDING_Overlay_Windows(), front->windowRef_());
    front->orderOut();
    EXPECT_EQ(KQWindowGetWindowPointerIsOver(), back) << "hidden windows are passed over";
}

TEST_F(WindowOrder, MovieDisplayWindows)
{
    WindowRef found = nullptr;
    EXPECT_EQ(Count_of_Movie_DISPLAY_Windows(found), 0);
    NSWindow* back = titled(MOVIE_DISPLAY_WINDOW, CFSTR("Match"));
    NSWindow* front = titled(MOVIE_DISPLAY_WINDOW, CFSTR("Training"));
    EXPECT_EQ(Count_of_Movie_DISPLAY_Windows(found), 2);
    EXPECT_EQ(found, ref(back)) << "the one further back";

    found = nullptr;
    Get_Top_Movie_Display_Window_with_name(CFSTR("Training"), found);
    EXPECT_EQ(found, ref(front));
    Get_Top_Movie_Display_Window_with_name(CFSTR("training"), found);
    EXPECT_EQ(found, ref(front)) << "no match leaves the answer alone";
}

TEST_F(WindowOrder, BulkClosesStopAtAWindowThatStays)
{
    shown(TIMELINE_WINDOW);
    shown(TIMELINE_WINDOW);
    shown(OUTPUT_WINDOW);
    struct StayingKind : WindowKind {
        int attempts = 0;
        SInt32 close(WindowRef) override { return ++attempts, 0; }
    };
    auto staying = std::make_unique<StayingKind>();
    const StayingKind& asked = *staying;
    {
        const ScopedWindowKind stays(TIMELINE_WINDOW, std::move(staying));
        Close_dispose_ALL_Windows_of_Type(TIMELINE_WINDOW);
        EXPECT_EQ(asked.attempts, 1) << "a window that stays ends the walk";
        EXPECT_EQ(Count_Windows_of_Type(TIMELINE_WINDOW), 2);
    }

    const ScopedWindowKind plain(TIMELINE_WINDOW, std::make_unique<WindowKind>());
    Close_dispose_ALL_Windows_of_Type(TIMELINE_WINDOW);
    EXPECT_EQ(Count_Windows_of_Type(TIMELINE_WINDOW), 0);
    EXPECT_EQ(Count_Windows_of_Type(OUTPUT_WINDOW), 1);
}

TEST_F(WindowOrder, BulkClosesByNameAndVariation)
{
    NSWindow* keep = titled(TIMELINE_WINDOW, CFSTR("Court"));
    titled(TIMELINE_WINDOW, CFSTR("court"));
    titled(OUTPUT_WINDOW, CFSTR("Cóurt"));
    titled(OUTPUT_WINDOW, CFSTR("Pitch"));
    Close_dispose_ALL_Windows_with_Name_except(CFSTR("COURT"), ref(keep));
    EXPECT_EQ(Count_Windows(), 2) << "case and diacritics ignored";
    EXPECT_EQ(Get_Nth_Window_of_Type(1, TIMELINE_WINDOW), ref(keep));

    NSWindow* same = titled(TIMELINE_WINDOW, CFSTR("Court"));
    titled(TIMELINE_WINDOW, CFSTR("court"));
    EXPECT_EQ(Delete_other_windows_of_the_same_TYPE_and_with_the_SAME_NAME(ref(same)), 0);
    EXPECT_EQ(Count_Windows_of_Type(TIMELINE_WINDOW), 2) << "exact titles only: court stays";
    EXPECT_EQ(Delete_other_windows_of_the_same_TYPE_and_with_the_SAME_NAME(nullptr), -1);

    Floating_Dialog_Class find;
    find.variation = FLOATING_DIALOG_FIND_AND_REPLACE;
    Floating_Dialog_Class preferences;
    preferences.variation = FLOATING_DIALOG_PREFERENCES;
    shown(FLOATING_DIALOG_WINDOW, 0, &find);
    shown(FLOATING_DIALOG_WINDOW, 0, &preferences);
    shown(FLOATING_DIALOG_WINDOW, 0, &find);
    EXPECT_EQ(Close_dispose_ALL_Windows_of_Front_Floating_Dialog_of_Variation(FLOATING_DIALOG_FIND_AND_REPLACE), 0);
    EXPECT_EQ(Count_Windows_of_Type(FLOATING_DIALOG_WINDOW), 1);
}

}  // namespace
