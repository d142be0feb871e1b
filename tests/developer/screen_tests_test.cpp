// The screen tests: the screen-copy window stays where it was asked for, and Escape held at the
// start ends the magnifier before it shows.
#include "developer/screen_tests.h"

#include "core/window_services.h"
#include "platform/appkit/window.h"
#include "platform/toolbox/events.h"

#include <gtest/gtest.h>

namespace {

std::size_t visibleWindows()
{
    std::size_t count = 0;
    for (NSWindow* window : NSWindow::windows())
        count += window->isVisible();
    return count;
}

TEST(ScreenTests, TheScreenCopyWindowOpensWhereItWasAskedFor)
{
    const std::size_t before = visibleWindows();
    Test_Copy_Desktop_to_Window();
    ASSERT_EQ(visibleWindows(), before + 1);
    NSWindow* copy = nullptr;
    for (NSWindow* window : NSWindow::windows())
        if (window->isVisible() && window->frame().size.width == 400)
            copy = window;
    ASSERT_NE(copy, nullptr);
    const Rect global = Port_Rect_Global(copy->windowRef_());
    EXPECT_EQ(global.top, 300);
    EXPECT_EQ(global.left, 200);
    EXPECT_EQ(global.bottom, 700);
    EXPECT_EQ(global.right, 600);
    copy->close();
}

TEST(ScreenTests, EscapeHeldEndsTheMagnifierBeforeItShows)
{
    OpaqueEventRef escape;
    escape.eventClass = kEventClassKeyboard;
    escape.eventKind = kEventRawKeyDown;
    escape.keyCode = 53;
    platform::recordInputEvent(escape);
    const std::size_t before = visibleWindows();
    Test_Magnify();
    EXPECT_EQ(visibleWindows(), before);
    platform::releaseAllInput();
}

}  // namespace
