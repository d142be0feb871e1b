// A change of the screens zooms every movie display window back to its movie size on a later turn
// of the event loop; minimising and restoring a movie display window leave other windows alone.
#include "app/application_delegate.h"
#include "app/application_event_handlers.h"
#include "moviewindow/movie_display.h"
#include "platform/appkit/application.h"
#include "platform/appkit/notification_center.h"
#include "platform/appkit/window.h"
#include "platform/toolbox/windows/window.h"
#include "tests/support/pump_until.h"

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

}  // namespace
