// Option-down and Option-up step the legacy code windows' coding mode forwards and backwards; Tab
// during a full-screen movie goes to the front timeline when no other movie window is above it.
#include "app/coding_mode_and_tab_keys.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_window.h"
#include "core/input_state.h"
#include "core/window_types.h"
#include "moviewindow/movie_display.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows/window.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UniChar kUpArrow = 30;
constexpr UniChar kDownArrow = 31;

void pressKey(UniChar character, UInt32 modifiers)
{
    OpaqueEventRef event;
    event.eventClass = kEventClassKeyboard;
    event.eventKind = kEventRawKeyDown;
    event.character = character;
    event.carbonModifiers = modifiers;
    platform::recordInputEvent(event);
    g_EventRef = GetCurrentEvent();
}

TEST(CodingModeAndTabKeys, OptionArrowsStepTheLegacyCodingModeDownForwardsUpBackwards)
{
    Code_Input_class__* window = Create_New_Code_Input_Window(true);
    ASSERT_NE(window, nullptr);
    NSWindow::fromWindowRef(window->c_window)->makeKeyAndOrderFront();
    struct Case {
        const char* name;
        UniChar character;
        UInt32 modifiers;
        SInt32 acted;
        SInt32 mode;   // from coding mode
    };
    const Case cases[] = {
        {"down once", kDownArrow, optionKey, 1, kCodingModeLabel},
        {"up once", kUpArrow, optionKey, 1, kCodingModeEdit},
        {"down without Option", kDownArrow, 0, 0, kCodingModeCode},
        {"another key with Option", 'a', optionKey, 0, kCodingModeCode},
    };
    for (const Case& c : cases) {
        window->c_coding_mode = kCodingModeCode;
        pressKey(c.character, c.modifiers);
        EXPECT_EQ(Handle_Start_Stop_CODE_MODE_for_CIW_with_Option_Key(static_cast<UInt8>(c.character)), c.acted) << c.name;
        EXPECT_EQ(window->c_coding_mode, c.mode) << c.name;
    }
    window->c_coding_mode = kCodingModeCode;
    pressKey(kDownArrow, optionKey);
    for (int n = 0; n < 3; ++n)
        Handle_Start_Stop_CODE_MODE_for_CIW_with_Option_Key(kDownArrow);
    EXPECT_EQ(window->c_coding_mode, kCodingModeCode) << "three steps down come round";

    NSWindow::fromWindowRef(window->c_window)->close();
    g_EventRef = nullptr;
}

// A shown older window registered as the type.
WindowRef registered(SInt32 type)
{
    const Rect bounds{200, 100, 400, 400};
    WindowRef made = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &made), noErr);
    ShowWindow(made);
    WINDOW_LIST_PRV__Add_Window(made, type, nullptr, type);
    return made;
}

TEST(CodingModeAndTabKeys, TabDuringAFullScreenMovieGoesToTheTimelineInFrontOfTheOtherMovies)
{
    NSWindow* presentation = nullptr;
    WindowRef presentationRef = nullptr;
    ASSERT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(presentation, presentationRef, 0), 0);
    presentation->orderFront();
    EXPECT_EQ(KQGetNewWindowForKeyStrokeIfTabbingAndFullScreemMovie(), nullptr) << "no full-screen movie";
    Movie_Display_Object(presentationRef)->full_Screen = true;

    struct Case {
        const char* name;
        std::vector<SInt32> backToFront;   // the windows below the presentation
        bool timeline;
    };
    const Case cases[] = {
        {"a timeline in front of a movie", {MOVIE_DISPLAY_WINDOW, TIMELINE_WINDOW}, true},
        {"a movie in front of the timeline", {TIMELINE_WINDOW, MOVIE_DISPLAY_WINDOW}, false},
        {"an instance movie in front of the timeline", {TIMELINE_WINDOW, INSTANCE_EDIT_POPUP_MOVIE_WINDOW}, false},
        {"no timeline", {SPREAD_SHEET_WINDOW}, false},
    };
    for (const Case& c : cases) {
        std::vector<WindowRef> windows;
        for (SInt32 type : c.backToFront)
            windows.push_back(registered(type));
        presentation->orderFront();
        NSWindow* expected = c.timeline ? NSWindow::fromWindowRef(windows.back()) : nullptr;
        EXPECT_EQ(KQGetNewWindowForKeyStrokeIfTabbingAndFullScreemMovie(), expected) << c.name;
        for (WindowRef window : windows) {
            WINDOW_LIST_PRV__Remove_Window(window);
            DisposeWindow(window);
        }
    }
    Movie_Display_Object(presentationRef)->full_Screen = false;
    delete Movie_Display_Object(presentationRef);
}

}  // namespace
