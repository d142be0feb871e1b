// The log window kept behind the other windows.
#include "codewindow/legacy/log_window.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "moviemaking/outputs/text_window.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace {

TEST(LogWindow, ATextWindowMarkedAsALogBehindTheOthersAndHiddenWhenAsked)
{
    WindowRef front = MLTE_Create_New_Simple_Text_Editor_fss(nullptr, 0, 0, CFSTR("In front"));
    ASSERT_NE(front, nullptr);
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        NSTextView* text = nullptr;
        WindowRef log = Create_LOG_Window_with_Name_and_txObject(CFSTR("Match log"), hidden, text);
        ASSERT_NE(log, nullptr);
        MLTE_Base_class__* editor = MLTE_Base_class__::of(log);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->c_variation, kLogWindowVariation);
        EXPECT_EQ(text, editor->textView());
        CFStringRef title = nullptr;
        EXPECT_EQ(CopyWindowTitleAsCFString(log, &title), noErr);
        EXPECT_EQ(CFStringToUTF8(title).rfind("Match log", 0), 0u) << CFStringToUTF8(title);
        CFRelease(title);
        EXPECT_EQ(IsWindowVisible(log) != 0, !hidden);
        EXPECT_EQ(FrontWindow(), front);
        NSWindow::fromWindowRef(log)->close();
    }
    NSWindow::fromWindowRef(front)->close();
}

// Closing a shown log window hides it with its text and asks nothing; closed again while hidden
// (a second click on a close box the window manager still shows), it goes without asking. A plain
// text window with unsaved text still asks.
TEST(LogWindow, ClosingAShownLogHidesItWithoutAskingToSave)
{
    NSTextView* text = nullptr;
    WindowRef log = Create_LOG_Window_with_Name_and_txObject(CFSTR("Errors"), false, text);
    ASSERT_NE(log, nullptr);
    text->setString(CFSTR("ACK packet not received"));
    NSWindow* host = NSWindow::fromWindowRef(log);
    EXPECT_EQ(WINDOW__Close_Dispose_Window_from_Close_Box(host), 0);
    EXPECT_TRUE(NSWindow::isLive(host));
    EXPECT_FALSE(IsWindowVisible(log));
    EXPECT_EQ(CFStringToUTF8(text->string()), "ACK packet not received");
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(WINDOW__Close_Dispose_Window_from_Close_Box(host), 1);
    EXPECT_FALSE(NSWindow::isLive(host));
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());

    // The window manager's close box asks the window itself.
    log = Create_LOG_Window_with_Name_and_txObject(CFSTR("Errors"), false, text);
    ASSERT_NE(log, nullptr);
    text->setString(CFSTR("Possible timeout"));
    host = NSWindow::fromWindowRef(log);
    host->performClose();
    EXPECT_TRUE(NSWindow::isLive(host));
    EXPECT_FALSE(IsWindowVisible(log));
    host->performClose();
    EXPECT_FALSE(NSWindow::isLive(host));
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());

    WindowRef plain = MLTE_Create_New_Simple_Text_Editor_fss(nullptr, 0, 0, CFSTR("Notes"));
    ASSERT_NE(plain, nullptr);
    MLTE_Base_class__::of(plain)->textView()->setString(CFSTR("unsaved"));
    testsupport::scriptedPrompts().queueAnswer(1);   // No
    WINDOW__Close_Dispose_Window_from_Close_Box(NSWindow::fromWindowRef(plain));
    EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
}

// The close button of the window's frame hides a shown log the same way.
TEST(LogWindow, TheFramesCloseButtonHidesAShownLogWithoutAskingToSave)
{
    testsupport::scriptedPrompts().reset();
    NSTextView* text = nullptr;
    WindowRef log = Create_LOG_Window_with_Name_and_txObject(CFSTR("Communication Error"), false, text);
    ASSERT_NE(log, nullptr);
    text->setString(CFSTR("ACK packet not received"));
    NSWindow* host = NSWindow::fromWindowRef(log);
    host->performClose();
    EXPECT_TRUE(NSWindow::isLive(host));
    EXPECT_FALSE(IsWindowVisible(log));
    EXPECT_EQ(CFStringToUTF8(text->string()), "ACK packet not received");
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    host->close();
}

}  // namespace
