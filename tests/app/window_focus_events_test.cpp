// The user focus moving between the older windows runs the work of a change between windows,
// except for text windows, panels that ignore focus and windows that are not registered; the
// window that takes the focus is hilited and the one that gives it up is not.
#include "app/window_focus_events.h"
#include "core/window_types.h"
#include "movie/movie_control.h"
#include "platform/appkit/window.h"
#include "platform/toolbox/windows/window.h"
#include "platform/toolbox/windows/window_hilite.h"
#include "ui/window_registry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A shown older window, registered as the type unless it is 0.
WindowRef carbonWindow(SInt32 type)
{
    const Rect bounds{200, 100, 400, 400};
    WindowRef made = nullptr;
    CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &made);
    ShowWindow(made);
    if (type)
        WINDOW_LIST_PRV__Add_Window(made, type, nullptr, type);
    return made;
}

void dispose(WindowRef window)
{
    WINDOW_LIST_PRV__Remove_Window(window);
    DisposeWindow(window);
}

TEST(WindowFocusEvents, AChangeOfFocusIsAChangeBetweenWindowsOnlyForRegisteredOlderWindowsWithoutTextOfTheirOwn)
{
    EVENT_HANDLER__Observe_Focus_Events();
    struct Case {
        const char* name;
        SInt32 fromType;   // 0: not registered
        SInt32 toType;
        bool changed;
    };
    const Case cases[] = {
        {"into a timeline", 0, TIMELINE_WINDOW, true},
        {"out of a timeline", TIMELINE_WINDOW, 0, true},
        {"into a spreadsheet, whose cell text takes the focus", 0, SPREAD_SHEET_WINDOW, false},
        {"out of a free text window", FREE_TEXT_EDIT_WINDOW, 0, false},
        {"into a panel that ignores focus", 0, RECORDER_WINDOW_CONTROLLER_WINDOW, false},
        {"between windows that are not registered", 0, 0, false},
    };
    for (const Case& c : cases) {
        WindowRef from = carbonWindow(c.fromType);
        WindowRef to = carbonWindow(c.toType);
        SetUserFocusWindow(from);
        g_KEYBOARD_CONTROL_preferred_movie_windowPtr = from;
        SetUserFocusWindow(to);
        EXPECT_EQ(g_KEYBOARD_CONTROL_preferred_movie_windowPtr == nullptr, c.changed) << c.name;
        EXPECT_TRUE(IsWindowHilited(to)) << c.name;
        EXPECT_FALSE(IsWindowHilited(from)) << c.name;
        g_KEYBOARD_CONTROL_preferred_movie_windowPtr = nullptr;
        SetUserFocusWindow(nullptr);
        dispose(to);
        dispose(from);
    }
}

TEST(WindowFocusEvents, AnUnchangedFocusAndTheNewerWindowsAreLeftAlone)
{
    EVENT_HANDLER__Observe_Focus_Events();
    WindowRef timeline = carbonWindow(TIMELINE_WINDOW);
    SetUserFocusWindow(timeline);
    g_KEYBOARD_CONTROL_preferred_movie_windowPtr = timeline;
    SetUserFocusWindow(timeline);
    EXPECT_EQ(g_KEYBOARD_CONTROL_preferred_movie_windowPtr, timeline) << "the same window again";

    auto* cocoa = new NSWindow(NSMakeRect(700, 100, 200, 150), NSWindowStyleMaskTitled);
    cocoa->orderFront();
    WINDOW_LIST_PRV__Add_Window(cocoa, SPREAD_SHEET_WINDOW, nullptr, TIMELINE_WINDOW);
    SetUserFocusWindow(nullptr);
    g_KEYBOARD_CONTROL_preferred_movie_windowPtr = timeline;
    SetUserFocusWindow(cocoa->windowRef_());
    EXPECT_EQ(g_KEYBOARD_CONTROL_preferred_movie_windowPtr, timeline) << "a Cocoa window moves its own focus";

    g_KEYBOARD_CONTROL_preferred_movie_windowPtr = nullptr;
    SetUserFocusWindow(nullptr);
    WINDOW_LIST_PRV__Remove_Window(cocoa);
    cocoa->close();
    dispose(timeline);
}

}  // namespace

namespace {

// Cycling brings the backmost visible registered window to the front; unregistered and hidden
// windows are passed over.
TEST(WindowFocusEvents, CyclingBringsTheBackmostRegisteredVisibleWindowToTheFront)
{
    // Windows that earlier tests of the program left open are put aside meanwhile.
    const std::vector<NSWindow*> earlier = NSWindow::orderedWindows();
    for (NSWindow* window : earlier)
        window->orderOut();
    WindowRef back = carbonWindow(FREE_TEXT_EDIT_WINDOW);
    WindowRef middle = carbonWindow(TIMELINE_WINDOW);
    WindowRef front = carbonWindow(FREE_TEXT_EDIT_WINDOW);
    WindowRef hidden = carbonWindow(FREE_TEXT_EDIT_WINDOW);
    WindowRef unregistered = carbonWindow(0);
    for (WindowRef window : {hidden, unregistered, back, middle, front})
        SelectWindow(window);
    SendBehind(unregistered, nullptr);
    HideWindow(hidden);

    EVENT__Cycle_Next_Window();
    EXPECT_EQ(NSWindow::orderedWindows().front(), NSWindow::fromWindowRef(back));
    EVENT__Cycle_Next_Window();
    EXPECT_EQ(NSWindow::orderedWindows().front(), NSWindow::fromWindowRef(middle));
    for (WindowRef window : {back, middle, front, hidden, unregistered})
        dispose(window);
    for (auto it = earlier.rbegin(); it != earlier.rend(); ++it)
        (*it)->orderFront();
}

}  // namespace
