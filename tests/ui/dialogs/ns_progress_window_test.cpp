// The Cocoa progress window: hidden behind zero opacity for its first second, the Cancel button
// remembered, the window closed with its owner.
#include "ui/dialogs/ns_progress_window.h"

#include "support/environment.h"

#include <gtest/gtest.h>

namespace {

TEST(NSProgressWindow, AppearsAfterASecondAndRemembersCancel)
{
    NSInteger number = 0;
    {
        NS_Progress_Window__ progress;
        NSWindow* window = progress.window();
        ASSERT_NE(window, nullptr);
        number = window->windowNumber();
        EXPECT_EQ(window->alphaValue(), 0);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(progress.controller()->progressIndicator()->doubleValue(), 0);
        progress.Set_Progress_Indicator_value(0.4);
        EXPECT_DOUBLE_EQ(progress.controller()->progressIndicator()->doubleValue(), 0.4);
        EXPECT_TRUE(testsupport::runUntil([&] { return window->alphaValue() == 1; }, 3));

        EXPECT_FALSE(progress.controller()->has_cancel_button_been_clicked());
        progress.controller()->cancelButton()->performClick();
        EXPECT_TRUE(progress.controller()->has_cancel_button_been_clicked());
    }
    EXPECT_EQ(NSWindow::windowWithWindowNumber(number), nullptr);
}

}  // namespace
