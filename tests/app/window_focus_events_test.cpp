// The user focus moving between the older windows runs the work of a change between windows,
// except for text windows, panels that ignore focus and windows that are not registered; the
// window that takes the focus is hilited and the one that gives it up is not.
#include "app/window_focus_events.h"
#include "core/window_types.h"
#include "movie/movie_control.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/windows/window.h"
#include "platform/toolbox/windows/window_hilite.h"
#include "moviemaking/outputs/text_window.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/text/styled_text.h"
#include "spreadsheet/printing.h"
#include "spreadsheet/spread_sheet.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A shown older window, registered as the type unless it is 0.
WindowRef carbonWindow(SInt32 type)
{
    const Rect bounds{200, 100, 400, 400};
    WindowRef made = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &made), noErr);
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
        std::ignore = SetUserFocusWindow(from);
        g_KEYBOARD_CONTROL_preferred_movie_windowPtr = from;
        std::ignore = SetUserFocusWindow(to);
        EXPECT_EQ(g_KEYBOARD_CONTROL_preferred_movie_windowPtr == nullptr, c.changed) << c.name;
        EXPECT_TRUE(IsWindowHilited(to)) << c.name;
        EXPECT_FALSE(IsWindowHilited(from)) << c.name;
        g_KEYBOARD_CONTROL_preferred_movie_windowPtr = nullptr;
        std::ignore = SetUserFocusWindow(nullptr);
        dispose(to);
        dispose(from);
    }
}

TEST(WindowFocusEvents, AnUnchangedFocusAndTheNewerWindowsAreLeftAlone)
{
    EVENT_HANDLER__Observe_Focus_Events();
    WindowRef timeline = carbonWindow(TIMELINE_WINDOW);
    std::ignore = SetUserFocusWindow(timeline);
    g_KEYBOARD_CONTROL_preferred_movie_windowPtr = timeline;
    std::ignore = SetUserFocusWindow(timeline);
    EXPECT_EQ(g_KEYBOARD_CONTROL_preferred_movie_windowPtr, timeline) << "the same window again";

    auto* cocoa = new NSWindow(NSMakeRect(700, 100, 200, 150), NSWindowStyleMaskTitled);
    cocoa->orderFront();
    WINDOW_LIST_PRV__Add_Window(cocoa, SPREAD_SHEET_WINDOW, nullptr, TIMELINE_WINDOW);
    std::ignore = SetUserFocusWindow(nullptr);
    g_KEYBOARD_CONTROL_preferred_movie_windowPtr = timeline;
    std::ignore = SetUserFocusWindow(cocoa->windowRef_());
    EXPECT_EQ(g_KEYBOARD_CONTROL_preferred_movie_windowPtr, timeline) << "a Cocoa window moves its own focus";

    g_KEYBOARD_CONTROL_preferred_movie_windowPtr = nullptr;
    std::ignore = SetUserFocusWindow(nullptr);
    WINDOW_LIST_PRV__Remove_Window(cocoa);
    cocoa->close();
    dispose(timeline);
}

// The text of the window with the focus takes the keyboard and gives it up when the focus moves on:
// a text window's text view, and a spreadsheet's cell, which stays framed meanwhile. Printing
// leaves the focus alone.
TEST(WindowFocusEvents, TheTextOfTheFocusWindowTakesTheKeyboardAndGivesItUpAgain)
{
    EVENT_HANDLER__Observe_Focus_Events();
    const WindowRef other = carbonWindow(SEARCH_WINDOW);
    const WindowRef text = MLTE_Create_New_Simple_Text_Editor_fss(nullptr, 300, 200, CFSTR("Notes"));
    ASSERT_TRUE(text);
    ShowWindow(text);
    NSWindow* textHost = NSWindow::fromWindowRef(text);
    NSView* textView = MLTE_Base_class__::of(text)->textView();
    const WindowRef sheetWindow = Create_New_MULTICELL_Window(2, 2, Rect{0, 0, 0, 0}, 0, 0, KQSpreadsheetType_Statistical, 0);
    ASSERT_TRUE(sheetWindow);
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(sheetWindow);
    TXNObject cell = sheet->Get_CELL_Ptr(1, 1)->c_Text;

    std::ignore = SetUserFocusWindow(text);
    EXPECT_EQ(NSWindow_firstResponder(textHost), textView);
    std::ignore = SetUserFocusWindow(other);
    EXPECT_NE(NSWindow_firstResponder(textHost), textView);

    std::ignore = SetUserFocusWindow(sheetWindow);
    sheet->Set_Focus(1, 1);
    std::ignore = SetUserFocusWindow(other);
    EXPECT_FALSE(TXNHasFocus(cell));
    EXPECT_EQ(sheet->c_Focused_Text, nullptr);
    EXPECT_EQ(sheet->c_Framed_Text, cell) << "the cell stays framed";
    std::ignore = SetUserFocusWindow(sheetWindow);
    EXPECT_TRUE(TXNHasFocus(cell));
    EXPECT_EQ(sheet->c_Focused_Text, cell);

    g_PRINTING_now = 1;
    std::ignore = SetUserFocusWindow(other);
    EXPECT_TRUE(TXNHasFocus(cell)) << "ignored while printing";
    EXPECT_FALSE(IsWindowHilited(other));
    g_PRINTING_now = 0;

    std::ignore = SetUserFocusWindow(nullptr);
    DisposeWindow(sheetWindow);
    DisposeWindow(text);
    dispose(other);
}

// A window in a host window of its own (a timeline) that takes the focus becomes the key window; a
// plain older window leaves the key window where it is.
TEST(WindowFocusEvents, AHostedWindowTakingTheFocusBecomesTheKeyWindow)
{
    EVENT_HANDLER__Observe_Focus_Events();
    auto* cocoa = new NSWindow(NSMakeRect(700, 100, 200, 150), NSWindowStyleMaskTitled);
    cocoa->makeKeyAndOrderFront();
    ASSERT_TRUE(cocoa->isKeyWindow());
    const WindowRef plain = carbonWindow(SEARCH_WINDOW);
    std::ignore = SetUserFocusWindow(plain);
    EXPECT_TRUE(cocoa->isKeyWindow()) << "a plain older window";
    const WindowRef timeline = carbonWindow(TIMELINE_WINDOW);
    std::ignore = SetUserFocusWindow(timeline);
    EXPECT_TRUE(NSWindow::fromWindowRef(timeline)->isKeyWindow());
    EXPECT_FALSE(cocoa->isKeyWindow());

    std::ignore = SetUserFocusWindow(nullptr);
    dispose(timeline);
    dispose(plain);
    cocoa->close();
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
