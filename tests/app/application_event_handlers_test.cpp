// A change of the screens zooms every movie display window back to its movie size on a later turn
// of the event loop; minimising a movie display window clears its shown overlay window and
// restoring it selects the movie window again, while an overlay window that is not shown stays
// hidden; other windows are left alone.
#include "app/application_delegate.h"
#include "app/application_event_handlers.h"
#include "app/event_pumping.h"
#include "app/program_switch.h"
#include "core/hooks.h"
#include "core/machine_queries.h"
#include "ui/cursors.h"
#include "moviewindow/movie_display.h"
#include "platform/appkit/application.h"
#include "platform/appkit/notification_center.h"
#include "platform/appkit/window.h"
#include "platform/toolbox/windows/window.h"
#include "tests/support/pump_until.h"
#include "core/host_windows.h"

#include <gtest/gtest.h>

namespace {

NSSize contentSize(NSWindow* window)
{
    return window->contentRectForFrameRect(window->frame()).size;
}

TEST(ApplicationEventHandlers, AScreenChangeZoomsMovieDisplayWindowsBackToTheirMovieSize)
{
    KQApplicationDelegate::create();
    EVENT_HANDLER_INSTALL__Application_Handlers__912();
    NSWindow* window = nullptr;
    WindowRef ref = nullptr;
    ASSERT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(window, ref, 0), 0);
    window->orderFront();
    Movie_Display_Object(ref)->Force_Zoom_to_Movie_Size();
    const NSSize zoomed = contentSize(window);
    SizeWindow(ref, static_cast<SInt16>(zoomed.width + 123), static_cast<SInt16>(zoomed.height + 45), false);
    ASSERT_NE(contentSize(window).width, zoomed.width);

    NSNotificationCenter::defaultCenter()->postNotificationName(NSApplicationDidChangeScreenParametersNotification,
                                                                NSApplication::sharedApplication());
    EXPECT_TRUE(testsupport::pumpUntil([&] { return contentSize(window).width == zoomed.width; }));
    EXPECT_EQ(contentSize(window).height, zoomed.height);

    // Other windows and kinds are handled without work.
    EXPECT_EQ(EVENT_HANDLER__Collapse_Window(nullptr, kEventWindowCollapsing), 0);
    EXPECT_EQ(EVENT_HANDLER__Collapse_Window(ref, kEventWindowExpanded), 0);
    EXPECT_EQ(EVENT_HANDLER__APPLICATION_Event(1), 0);
    delete Movie_Display_Object(ref);
}

using CollapseHandler = HostWindows;

TEST_F(CollapseHandler, MinimisingClearsAShownOverlayAndRestoringSelectsTheMovieWindowAgain)
{
    NSWindow* window = nullptr;
    WindowRef ref = nullptr;
    ASSERT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(window, ref, 0), 0);
    window->orderFront();
    NSWindow* overlay = Movie_Display_Object(ref)->c_overlay_Child_Window;
    ASSERT_NE(overlay, nullptr);
    NSWindow* other = cocoaWindow(NSMakeRect(600, 100, 200, 150));

    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        overlay->setFrame_display(NSMakeRect(100, 500, 120, 60), false);
        if (shown)
            overlay->orderFront();
        else
            overlay->orderOut();
        whiten(overlay->windowRef_());
        EXPECT_EQ(EVENT_HANDLER__Collapse_Window(ref, kEventWindowCollapsing), 0);
        EXPECT_EQ(pixel(overlay->windowRef_(), 10, 10).red != 0xFFFF, shown) << "cleared only when shown";

        other->makeKeyAndOrderFront();
        EXPECT_EQ(EVENT_HANDLER__Collapse_Window(ref, kEventWindowExpanded), 0);
        EXPECT_EQ(overlay->isVisible(), shown);
        EXPECT_EQ(NSWindow::keyWindow() == window, shown) << "the movie window selected again";
    }
    delete Movie_Display_Object(ref);
}

}  // namespace

// The switch work does not follow the desktop's activation; the switch-in and common work run when
// asked (printing asks after its dialog), and the next null-event work forgets the switch-in.
TEST(ProgramSwitch, TheSwitchWorkRunsWhenAskedAndNotOnActivation)
{
    KQApplicationDelegate::create();
    g_application_switch_in = 0;
    g_just_switched_in = 0;
    NSNotificationCenter::defaultCenter()->postNotificationName(NSApplicationDidBecomeActiveNotification,
                                                                NSApplication::sharedApplication());
    EXPECT_EQ(g_application_switch_in, 0) << "activation alone switches nothing";

    g_CurrentProcessorSpeed = 2000;
    coreHooks().Do_program_switch_IN_and_common();
    EXPECT_EQ(g_application_switch_in, 1);
    EXPECT_EQ(g_just_switched_in, 1);
    EXPECT_EQ(g_CurrentProcessorSpeed, 0) << "measured again";
    EXPECT_EQ(g_current_cursor_shape, 0) << "the arrow";
    Do_NULL_Events();
    EXPECT_EQ(g_just_switched_in, 0);
    Do_program_switch_out();
    EXPECT_EQ(g_application_switch_in, 0);
}
