// Screens and keeping windows on them: the best screen by the distance of centres in screen widths,
// the Cocoa and Carbon rules that bring a window back onto a screen, parked windows, and the
// display rectangles.
#include "ui/windows/best_screen.h"

#include "core/window_calls.h"
#include "ui/windows/screen_rects.h"

#include "tests/ui/fake_windows.h"

#include <gtest/gtest.h>

namespace {

bool same(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

class BestScreen : public FakeWindows {
protected:
    // Screen 0: 1440 × 900 (visible 0..878 high); screen 1: 800 × 600 to its right.
    void useTwoScreens() { platform::setScreenService(&two_); }

    platform::FixedScreens two_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)},
                                 {NSMakeRect(1440, 0, 800, 600), NSMakeRect(1440, 0, 800, 600)}}};
};

TEST_F(BestScreen, TheScreenWhoseCentreIsNearestInItsOwnWidthsWins)
{
    useTwoScreens();
    struct Case {
        const char* name;
        NSRect rect;
        SInt32 screen;
    };
    const Case cases[] = {
        {"on the main screen", NSMakeRect(100, 100, 200, 200), 0},
        {"on the small screen", NSMakeRect(1700, 200, 200, 200), 1},
        // Centre (1500, 439): 780 / 1440 = 0.54 from screen 0, 341 / 800 = 0.43 from screen 1.
        {"on the big one's edge, nearer the small one", NSMakeRect(1400, 339, 200, 200), 1},
        // Centre (1450, 300): on screen 1, yet 730 / 1440 = 0.507 against 390 / 800 = 0.49.
        {"inside the small one near its left edge", NSMakeRect(1350, 200, 200, 200), 1},
        {"far off every screen", NSMakeRect(-5000, 100, 100, 100), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(q_SCREEN__Get_Best_Screen_to_fit_Window_on(c.rect), c.screen) << c.name;

    platform::FixedScreens equal{{{NSMakeRect(0, 0, 1000, 800), NSMakeRect(0, 0, 1000, 800)},
                                  {NSMakeRect(1000, 0, 1000, 800), NSMakeRect(1000, 0, 1000, 800)}}};
    platform::setScreenService(&equal);
    EXPECT_EQ(q_SCREEN__Get_Best_Screen_to_fit_Window_on(NSMakeRect(950, 350, 100, 100)), 0) << "a tie goes to screen 0";
    platform::FixedScreens none{{}};
    platform::setScreenService(&none);
    EXPECT_EQ(q_SCREEN__Get_Best_Screen_to_fit_Window_on(NSMakeRect(0, 0, 10, 10)), -1);
    EXPECT_EQ(q_SCREEN__Get_Smallest_screen_width(), 0);
}

TEST_F(BestScreen, ACocoaWindowIsBroughtInsideTheVisibleFrame)
{
    struct Case {
        const char* name;
        NSRect frame;
        NSRect expected;
    };
    const Case cases[] = {
        {"left of the screen", NSMakeRect(-50, 100, 300, 200), NSMakeRect(0, 100, 300, 200)},
        {"wider than the screen: left edge wins", NSMakeRect(200, 100, 1600, 200), NSMakeRect(0, 100, 1600, 200)},
        {"taller than the visible frame: top edge wins", NSMakeRect(10, -40, 300, 1000), NSMakeRect(10, -122, 300, 1000)},
        {"below the bottom", NSMakeRect(10, -30, 300, 200), NSMakeRect(10, 0, 300, 200)},
        {"already inside", NSMakeRect(10, 10, 300, 200), NSMakeRect(10, 10, 300, 200)},
    };
    for (const Case& c : cases) {
        NSWindow* window = cocoa(0);
        window->setFrame_display(c.frame, false);
        NSRect frame{};
        const SInt32 moved = WINDOW__Move_Window_onto_SCREEN_if_necessary(window, 0, &frame);
        EXPECT_EQ(window->frame(), c.expected) << c.name;
        EXPECT_EQ(frame, c.expected) << c.name;
        EXPECT_EQ(moved, c.frame == c.expected ? 0 : 1) << c.name;
        window->close();
    }
    NSRect untouched = NSMakeRect(1, 2, 3, 4);
    EXPECT_EQ(WINDOW__Move_Window_onto_SCREEN_if_necessary(cocoa(0), 1, &untouched), 0) << "no screen 1";
    EXPECT_EQ(untouched, NSMakeRect(1, 2, 3, 4));
}

TEST_F(BestScreen, AWindowKeepsTwentyPointsAboveTheBottomAndItsTopBelowTheTop)
{
    NSWindow* window = cocoa(0);
    window->setFrame_display(NSMakeRect(10, -195, 300, 200), false);   // its top 5 above the bottom
    EXPECT_EQ(KQMoveWindowBelowScreenTopAndScreenBottom(window), 1);
    EXPECT_EQ(window->frame(), NSMakeRect(10, -180, 300, 200));
    window->setFrame_display(NSMakeRect(10, 800, 300, 200), false);
    EXPECT_EQ(KQMoveWindowBelowTopAndAboveBottomOfThisScreen(window, 0), 1);
    EXPECT_EQ(window->frame(), NSMakeRect(10, 678, 300, 200));
    EXPECT_EQ(KQMoveWindowBelowTopAndAboveBottomOfThisScreen(window, 0), 0);
    EXPECT_EQ(KQMoveWindowBelowTopAndAboveBottomOfThisScreen(window, 3), 0);
}

TEST_F(BestScreen, AParkedCarbonWindowComesBackAndIsFittedOntoItsScreen)
{
    WindowRef window = carbon(0);
    MoveWindow_(window, -26050, 80, false);
    EXPECT_EQ(Is_Any_Part_of_the_Window_Intersecting_a_visible_device(window), 0);
    q_WINDOW__Move_Window_onto_NSScreen__907(window, 0);
    const Rect port = Port_Rect_Global(window);
    EXPECT_EQ(port.left, 0);
    EXPECT_EQ(port.top, 80);
    EXPECT_EQ(Is_Any_Part_of_the_Window_Intersecting_a_visible_device(window), 1);

    MoveWindow_(window, 1400, 60, false);   // sticking out on the right
    q_WINDOW__Move_Window_onto_NSScreen__907(window, 0);
    Rect outer{};
    EXPECT_EQ(GetWindowBounds(window, kWindowStructureRgn, &outer), noErr);
    EXPECT_EQ(outer.right, 1440);

    MoveWindow_(window, 26100, 26100, false);
    EXPECT_EQ(Show_Window_using_OFFSET(window), 0);
    EXPECT_TRUE(same(Port_Rect_Global(window), Rect{100, 100, 200, 300})) << "moved back by 26000 both ways";
    EXPECT_EQ(Show_Window_using_OFFSET(window), 1) << "a window on screen stays";
    EXPECT_TRUE(same(Port_Rect_Global(window), Rect{100, 100, 200, 300}));
}

TEST_F(BestScreen, DisplayRectanglesInDisplayAndGlobalCoordinates)
{
    useTwoScreens();
    CGRect rect{};
    EXPECT_EQ(SCREEN__Get_Nth_Screen_CGRect(0, rect), -1);
    EXPECT_EQ(rect, CGRect{});
    EXPECT_EQ(SCREEN__Get_Nth_Screen_CGRect(3, rect), -2);
    EXPECT_EQ(SCREEN__Get_Nth_Screen_CGRect(2, rect), 0);
    EXPECT_EQ(rect, CGRectMake(1440, 300, 800, 600)) << "top-left origin: 900 - 600";
    EXPECT_EQ(SCREEN__Get_Main_Screen_Rect(rect), 0);
    EXPECT_EQ(rect, CGRectMake(0, 0, 1440, 900));
    EXPECT_TRUE(same(Get_OutSide_Rect_for_All_Screens(), Rect{0, 0, 900, 2240}));
    EXPECT_EQ(q_SCREEN__Get_Smallest_screen_width(), 800);
    EXPECT_EQ(KQGetAvailableScreenRectForScreenConsideringGZToolbar(1), NSMakeRect(1440, 0, 800, 600));
    EXPECT_EQ(KQGetAvailableScreenRectForScreenConsideringGZToolbar(2), NSRect{});
}

TEST_F(BestScreen, ASimpleFullScreenCoversTheMainScreenInItsColourUntilDisposed)
{
    Simple_FullScreen_State* state = nullptr;
    WindowRef window = nullptr;
    ASSERT_EQ(Initialise_Simple_FullScreen_OVERLAY(state, window, RGBColor{20000, 20000, 20000}), noErr);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(state, nullptr);
    EXPECT_TRUE(IsWindowVisible_(window));
    // The area below the menu bar, whole; a titled window's content lies inside the frame the
    // window manager draws, which the program learns from the first such window shown in the run
    // (2 points on the offscreen platform), so its corner may sit that far inside the area's.
    const Rect covered = Port_Rect_Global(window);
    EXPECT_EQ(covered.bottom - covered.top, 900 - 22);
    EXPECT_EQ(covered.right - covered.left, 1440);
    EXPECT_GE(covered.left, 0);
    EXPECT_LE(covered.left, 2);
    EXPECT_EQ(covered.top - 22, covered.left) << covered.top << " " << covered.left;
    EXPECT_EQ(Dispose_Simple_FullScreen(state, window), 0);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(state, nullptr);
}

TEST_F(BestScreen, RectanglesAreKeptInsideTheAreaForWindows)
{
    // The area for windows is the visible frame in global coordinates: top 22, left 0, bottom 900,
    // right 1440.
    Rect wide{0, -100, 950, 2000};
    Limit_Rect_To_Main_ScreenBits_Rect(wide);
    EXPECT_TRUE(same(wide, Rect{27, 5, 895, 1435}));
    Rect inside{100, 100, 200, 200};
    Limit_Rect_To_Main_ScreenBits_Rect(inside);
    EXPECT_TRUE(same(inside, Rect{100, 100, 200, 200}));
}

}  // namespace

