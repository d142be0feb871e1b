#include "ui/windows/window_below_toolbar.h"

#include "core/window_types.h"
#include "tests/ui/fake_windows.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/port_accessors.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_placement.h"

#include <memory>

namespace {

class BelowToolbar : public FakeWindows {
protected:
    ~BelowToolbar() override
    {
        g_TOOLBAR_windPtr = nullptr;
        g_TOOLBAR_is_floating = 0;
    }
    // A plain Carbon toolbar across the top of the screen, its outer bottom at global 100.
    void carbonToolbar(SInt32 floating)
    {
        WindowRef toolbar = carbon(TOOLBAR_WINDOW, kToolbarWindowClass);
        SizeWindow(toolbar, 1400, 60, false);
        const Rect outer = WINDOW__Get_outside_Window_Rect(toolbar);
        Rect content{};
        EXPECT_EQ(GetWindowBounds(toolbar, kWindowContentRgn, &content), noErr);
        MoveWindow(toolbar, 0, static_cast<SInt16>(100 - (outer.bottom - content.top)), false);
        ASSERT_EQ(WINDOW__Get_outside_Window_Rect(toolbar).bottom, 100);
        g_TOOLBAR_windPtr = toolbar;
        g_TOOLBAR_is_floating = floating;
    }
    // A Cocoa toolbar covering y 800 to 860 of the 900-high screen.
    NSWindow* cocoaToolbar()
    {
        NSWindow* toolbar = cocoa(TOOLBAR_WINDOW);
        toolbar->setFrame_display(kToolbarFrame, false);
        g_TOOLBAR_windPtr = toolbar->windowRef_();
        return toolbar;
    }
    // A plain Carbon window whose outer top is at the global y given.
    WindowRef plainAt(SInt16 outerTop, long type = SPREAD_SHEET_WINDOW, SInt16 left = 200)
    {
        WindowRef window = carbon(type);
        const Rect outer = WINDOW__Get_outside_Window_Rect(window);
        Rect content{};
        EXPECT_EQ(GetWindowBounds(window, kWindowContentRgn, &content), noErr);
        MoveWindow(window, left, static_cast<SInt16>(outerTop + content.top - outer.top), false);
        return window;
    }

    static constexpr NSRect kToolbarFrame{{0, 800}, {1440, 60}};
};

// Reports every movie display window as presenting full screen.
class FullScreenKind : public WindowKind {
public:
    bool inFullScreen(WindowRef) override { return true; }
};

}  // namespace

TEST_F(BelowToolbar, PlainWindowsMoveTheirOuterTopOntoTheLimit)
{
    struct Case {
        const char* name;
        SInt32 floating;
        SInt16 outerTop, expectedTop;
        long type;
        SInt16 left = 200;
    };
    const SInt16 menuBar = Get_Available_Window_Position_Rect_Main_Screen().top;
    const Case cases[] = {
        {"10 pixels under the toolbar", 0, 90, 100, SPREAD_SHEET_WINDOW},
        {"already below it", 0, 120, 120, SPREAD_SHEET_WINDOW},
        {"not registered", 0, 90, 90, 0},
        {"floating: below the menu bar", 1, 5, menuBar, SPREAD_SHEET_WINDOW},
        {"floating: under the toolbar but below the menu bar", 1, 90, 90, SPREAD_SHEET_WINDOW},
        {"floating: beside the toolbar, above the menu bar", 1, 5, menuBar, SPREAD_SHEET_WINDOW, 1410},
        {"not floating: beside the toolbar", 0, 5, 5, SPREAD_SHEET_WINDOW, 1410},
    };
    for (const Case& c : cases) {
        carbonToolbar(c.floating);
        WindowRef window = plainAt(c.outerTop, c.type, c.left);
        const SInt16 left = WINDOW__Get_outside_Window_Rect(window).left;
        EXPECT_EQ(Move_Window_below_TOOLBAR_If_Necessary(window), 0);
        EXPECT_EQ(WINDOW__Get_outside_Window_Rect(window).top, c.expectedTop) << c.name;
        EXPECT_EQ(WINDOW__Get_outside_Window_Rect(window).left, left) << c.name;
        DisposeWindow(window);
        DisposeWindow(g_TOOLBAR_windPtr);
    }
}

TEST_F(BelowToolbar, WithoutAToolbarNoFormMovesAnything)
{
    WindowRef plain = plainAt(2);
    NSWindow* window = cocoa(SPREAD_SHEET_WINDOW);
    window->setFrame_display(NSMakeRect(100, 800, 300, 200), false);
    EXPECT_EQ(Move_Window_below_TOOLBAR_If_Necessary(plain), 0);
    EXPECT_EQ(WINDOW__Get_outside_Window_Rect(plain).top, 2);
    EXPECT_EQ(WINDOW__Move_Window_below_TOOLBAR_If_Necessary(window), 0);
    Move_ALL_Windows_below_toolbar_If_Necessary();
    EXPECT_EQ(window->frame().origin.y, 800);
}

TEST_F(BelowToolbar, CocoaWindowsUnderTheToolbarMoveDownUntilTheirTopTouchesIt)
{
    ScopedPreference grouped(CFSTR("Timeline"), CFSTR("Group_timeline_and_movie_windows_v2"));
    struct Case {
        const char* name;
        long type;
        NSRect frame;
        bool grouping;
        bool moved;
    };
    const Case cases[] = {
        {"overlapping", SPREAD_SHEET_WINDOW, NSMakeRect(100, 700, 300, 200), false, true},
        {"only touching", SPREAD_SHEET_WINDOW, NSMakeRect(100, 600, 300, 200), false, false},
        {"beside it", SPREAD_SHEET_WINDOW, NSMakeRect(1440, 700, 300, 200), false, false},
        {"not registered", 0, NSMakeRect(100, 700, 300, 200), false, false},
        {"source movie, grouped", SOURCE_MOVIE_WINDOW, NSMakeRect(100, 700, 300, 200), true, false},
        {"source movie, not grouped", SOURCE_MOVIE_WINDOW, NSMakeRect(100, 700, 300, 200), false, true},
    };
    cocoaToolbar();
    for (const Case& c : cases) {
        grouped.setBool(c.grouping);
        NSWindow* window = cocoa(c.type);
        window->setFrame_display(c.frame, false);
        EXPECT_EQ(WINDOW__Move_Window_below_TOOLBAR_If_Necessary(window), c.moved ? 1 : 0) << c.name;
        const NSRect expected = c.moved ? NSMakeRect(c.frame.origin.x, 600, 300, 200) : c.frame;
        EXPECT_TRUE(NSEqualRects(window->frame(), expected)) << c.name;
        bool corrected = false;
        const NSRect computed = WINDOW__Move_Window_below_TOOLBAR_get_NEW_FRAME_if_overlapping__1107(c.frame, corrected);
        if (c.type == SPREAD_SHEET_WINDOW) {
            EXPECT_EQ(corrected, c.moved) << c.name;
            EXPECT_TRUE(NSEqualRects(computed, expected)) << c.name;
        }
        DisposeWindow(window->windowRef_());
    }
}

TEST_F(BelowToolbar, AMovieDisplayInFullScreenKeepsItsPlace)
{
    cocoaToolbar();
    NSWindow* display = cocoa(MOVIE_DISPLAY_WINDOW);
    display->setFrame_display(NSMakeRect(0, 0, 1440, 900), false);
    std::unique_ptr<WindowKind> kept = WINDOW__Register_Kind(MOVIE_DISPLAY_WINDOW, std::make_unique<FullScreenKind>());
    EXPECT_EQ(WINDOW__Move_Window_below_TOOLBAR_If_Necessary(display), 0);
    WINDOW__Register_Kind(MOVIE_DISPLAY_WINDOW, std::move(kept));
    EXPECT_EQ(display->frame().origin.y, 0);
    EXPECT_EQ(WINDOW__Move_Window_below_TOOLBAR_If_Necessary(display), 1);   // the same window, not full screen
}

TEST_F(BelowToolbar, MovingAllWindowsLeavesTheToolbarAndUnregisteredWindows)
{
    NSWindow* toolbar = cocoaToolbar();
    NSWindow* registered = cocoa(SPREAD_SHEET_WINDOW);
    NSWindow* unregistered = cocoa(0);
    for (NSWindow* window : {registered, unregistered})
        window->setFrame_display(NSMakeRect(100, 700, 300, 200), false);
    Move_ALL_Windows_below_toolbar_If_Necessary();
    EXPECT_EQ(registered->frame().origin.y, 600);
    EXPECT_EQ(unregistered->frame().origin.y, 700);
    EXPECT_TRUE(NSEqualRects(toolbar->frame(), kToolbarFrame));
}

TEST_F(BelowToolbar, OnlyTinyUnregisteredWindowsAreDummies)
{
    struct Case {
        long type;
        NSSize size;
        bool dummy;
    };
    const Case cases[] = {
        {0, {1, 1}, true},
        {0, {1, 5}, false},
        {0, {5, 1}, false},
        {SPREAD_SHEET_WINDOW, {1, 1}, false},
    };
    for (const Case& c : cases) {
        NSWindow* window = cocoa(c.type);
        window->setFrame_display(NSMakeRect(10, 10, c.size.width, c.size.height), false);
        EXPECT_EQ(KQIgnoreSmnallDummyWindow(window), c.dummy) << c.size.width << "x" << c.size.height;
        DisposeWindow(window->windowRef_());
    }
    EXPECT_FALSE(KQIgnoreSmnallDummyWindow(nullptr));
}

TEST_F(BelowToolbar, TheDelayedMoveBringsAWindowOntoItsScreenUnlessItClosedMeanwhile)
{
    NSWindow* staying = cocoa(SPREAD_SHEET_WINDOW);
    NSWindow* closing = cocoa(SPREAD_SHEET_WINDOW);
    for (NSWindow* window : {staying, closing})
        window->setFrame_display(NSMakeRect(100, 850, 300, 200), false);   // its top above the screen
    KQMoveWindowBelowMenuAndAboveBottomOfScreenWithDelay(staying, nullptr);
    KQMoveWindowBelowMenuAndAboveBottomOfScreenWithDelay(nullptr, closing->windowRef_());
    EXPECT_EQ(staying->frame().origin.y, 850);   // not at once
    DisposeWindow(closing->windowRef_());
    EXPECT_TRUE(testsupport::runUntil([&] { return staying->frame().origin.y != 850; }, 3));
    EXPECT_LE(staying->frame().origin.y + 200, 878);
}

TEST_F(BelowToolbar, TheCarbonAllowanceMovesAWindowOnlyUnderADockedToolbar)
{
    WindowRef window = carbon(SPREAD_SHEET_WINDOW);
    NSWindow* host = NSWindow::fromWindowRef(window);
    const NSRect under = NSMakeRect(100, 700, 300, 200);
    host->setFrame_display(under, false);
    EXPECT_EQ(GUI__move_window_to_allow_for_toolbar(window), 0);   // no toolbar
    cocoaToolbar();
    g_TOOLBAR_is_floating = 1;
    EXPECT_EQ(GUI__move_window_to_allow_for_toolbar(window), 0);
    EXPECT_EQ(host->frame().origin.y, 700);
    g_TOOLBAR_is_floating = 0;
    EXPECT_EQ(GUI__move_window_to_allow_for_toolbar(window), 1);
    EXPECT_EQ(host->frame().origin.y + host->frame().size.height, kToolbarFrame.origin.y);
    EXPECT_EQ(GUI__move_window_to_allow_for_toolbar(window), 0);   // already clear
}
