// The log window kept behind the other windows.
#include "codewindow/legacy/log_window.h"
#include "moviemaking/outputs/text_window.h"
#include "platform/appkit/window.h"
#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"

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
        CopyWindowTitleAsCFString(log, &title);
        EXPECT_EQ(CFStringToUTF8(title).rfind("Match log", 0), 0u) << CFStringToUTF8(title);
        CFRelease(title);
        EXPECT_EQ(IsWindowVisible(log) != 0, !hidden);
        EXPECT_EQ(FrontWindow(), front);
        NSWindow::fromWindowRef(log)->close();
    }
    NSWindow::fromWindowRef(front)->close();
}

}  // namespace
