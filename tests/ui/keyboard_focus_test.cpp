#include "ui/keyboard_focus.h"

#include "core/flags.h"
#include "fake_windows.h"
#include "platform/toolbox/windows/window_hilite.h"
#include "ui/windows/window_bases.h"

#include <gtest/gtest.h>

namespace {

// Counts how often it is told that it became main.
class CountingWindow : public NSWindow {
public:
    using NSWindow::NSWindow;
    void becomeMainWindow() override { ++becameMain; }
    int becameMain = 0;
};

using KeyboardFocus = FakeWindows;

WindowRef plainCarbonWindow(CountingWindow*& face)
{
    face = new CountingWindow(NSMakeRect(100, 600, 200, 100), NSWindowStyleMaskTitled);
    face->setCarbonClass(kDocumentWindowClass);
    const OSType plain = kPlainCarbonPropertyValue;
    std::ignore = SetWindowProperty(face, kPlainCarbonPropertyCreator, kPlainCarbonPropertyTag, sizeof plain, &plain);
    return face->windowRef_();
}

TEST_F(KeyboardFocus, TheMasterFocusesAPlainCarbonWindowOnce)
{
    CountingWindow* face = nullptr;
    const WindowRef window = plainCarbonWindow(face);
    WINDOW_LIST_PRV__Add_Window(window, BASE_CLASS_WINDOW, nullptr, SPREAD_SHEET_WINDOW);
    ShowWindow(window);
    NSWindow* other = shown(TIMELINE_WINDOW);
    other->select();
    face->becameMain = 0;

    WINDOW_FOCUS__MASTER__set_KEYBOARD_FOCUS_WINDOW__and_clear_others__903(window);
    EXPECT_EQ(GetUserFocusWindow(), window);
    EXPECT_EQ(NSWindow::keyWindow(), face);
    EXPECT_EQ(face->becameMain, 1);

    WINDOW_FOCUS__MASTER__set_KEYBOARD_FOCUS_WINDOW__and_clear_others__903(window);
    EXPECT_EQ(face->becameMain, 1);   // already the focus window
    WINDOW_FOCUS__MASTER__set_KEYBOARD_FOCUS_WINDOW__and_clear_others__903(window, 1);
    EXPECT_EQ(face->becameMain, 2);
}

TEST_F(KeyboardFocus, TheMasterLeavesOtherWindowsAlone)
{
    CountingWindow* unregisteredFace = nullptr;
    const WindowRef unregistered = plainCarbonWindow(unregisteredFace);
    CountingWindow* toolbarFace = nullptr;
    const WindowRef toolbar = plainCarbonWindow(toolbarFace);
    WINDOW_LIST_PRV__Add_Window(toolbar, BASE_CLASS_WINDOW, nullptr, TOOLBAR_WINDOW);
    CountingWindow* quittingFace = nullptr;
    const WindowRef quitting = plainCarbonWindow(quittingFace);
    WINDOW_LIST_PRV__Add_Window(quitting, OUTPUT_WINDOW, nullptr, OUTPUT_WINDOW);
    NSWindow* hosted = shown(TIMELINE_WINDOW);
    std::ignore = SetUserFocusWindow(nullptr);

    g_Done_so_QUIT = 1;
    WINDOW_FOCUS__MASTER__set_KEYBOARD_FOCUS_WINDOW__and_clear_others__903(quitting, 1);
    g_Done_so_QUIT = 0;
    for (const WindowRef window : {unregistered, toolbar, hosted->windowRef_()})
        WINDOW_FOCUS__MASTER__set_KEYBOARD_FOCUS_WINDOW__and_clear_others__903(window, 1);
    EXPECT_EQ(GetUserFocusWindow(), nullptr);
    for (const CountingWindow* face : {unregisteredFace, toolbarFace, quittingFace})
        EXPECT_EQ(face->becameMain, 0);
}

TEST_F(KeyboardFocus, TheKeyWindowWinsOverTheCarbonFocus)
{
    CountingWindow* face = nullptr;
    const WindowRef plain = plainCarbonWindow(face);
    NSWindow* hosted = cocoa(TIMELINE_WINDOW);
    SetUserFocusWindow_(plain);
    ASSERT_EQ(NSWindow::keyWindow(), nullptr);

    WindowRef focus = nullptr;
    EXPECT_EQ(WINDOW_FOCUS__GetUserFocusWindow(focus), nullptr);   // a plain Carbon window has no host
    EXPECT_EQ(focus, plain);
    SetUserFocusWindow_(hosted->windowRef_());
    EXPECT_EQ(WINDOW_FOCUS__GetUserFocusWindow(focus), hosted);
    EXPECT_EQ(focus, hosted->windowRef_());

    hosted->orderFront();
    hosted->makeKeyWindow();
    SetUserFocusWindow_(plain);
    NSWindow* key = nullptr;
    EXPECT_EQ(WINDOW_FOCUS__GetUserFocusWindow(key, focus), 0);
    EXPECT_EQ(key, hosted);
    EXPECT_EQ(focus, hosted->windowRef_());
    EXPECT_EQ(WINDOW_FOCUS__GetUserFocusWindow(focus), hosted);
}

TEST_F(KeyboardFocus, AClickInACocoaWindowMovesTheCarbonFocus)
{
    NSWindow* timeline = shown(TIMELINE_WINDOW);
    NSWindow* panel = shown(RECORDER_PANEL_WINDOW);
    NSWindow* unregistered = shown(0);
    std::ignore = SetUserFocusWindow(nullptr);

    for (NSWindow* ignored : {panel, unregistered})
        WINDOW_FOCUS__Handle_Click_in_Cocoa_Window(ignored, 1);
    EXPECT_EQ(GetUserFocusWindow(), nullptr);
    WINDOW_FOCUS__Handle_Click_in_Cocoa_Window(timeline, 1);
    EXPECT_EQ(GetUserFocusWindow(), timeline->windowRef_());
    EXPECT_EQ(NSWindow::mainWindow(), timeline);
    EXPECT_EQ(NSWindow::keyWindow(), timeline);
}

TEST_F(KeyboardFocus, AClickThatMovesTheKeyWindowOrIsForcedClearsTheHilites)
{
    NSWindow* timeline = shown(TIMELINE_WINDOW);
    NSWindow* movie = shown(SOURCE_MOVIE_WINDOW);
    WINDOW_FOCUS__Handle_Click_in_Cocoa_Window(timeline, 0);
    struct Case {
        const char* name;
        NSWindow* clicked;
        long force;
        bool cleared;
    };
    const Case cases[] = {
        {"the key window again", timeline, 0, false},
        {"the key window, forced", timeline, 1, true},
        {"another window", movie, 0, true},
    };
    for (const Case& c : cases) {
        HiliteWindow(timeline->windowRef_(), true);
        WINDOW_FOCUS__Handle_Click_in_Cocoa_Window(c.clicked, c.force);
        EXPECT_EQ(IsWindowHilited(timeline->windowRef_()), !c.cleared) << c.name;
    }
}

// Recognised by the class name in its description.
class KQMovieOverlayWindowOfFocus : public KQWindow {
    using KQWindow::KQWindow;
};

TEST_F(KeyboardFocus, AHiddenOverlayComesBackWithoutTakingTheFocus)
{
    NSWindow* timeline = shown(TIMELINE_WINDOW);
    WINDOW_FOCUS__Handle_Click_in_Cocoa_Window(timeline, 0);
    auto* overlay = cocoa<KQMovieOverlayWindowOfFocus>(0);
    ASSERT_FALSE(overlay->isVisible());
    WINDOW_FOCUS__Handle_Click_in_Cocoa_Window(overlay, 0);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(NSWindow::keyWindow(), timeline);
    EXPECT_EQ(GetUserFocusWindow(), timeline->windowRef_());
}

}  // namespace
