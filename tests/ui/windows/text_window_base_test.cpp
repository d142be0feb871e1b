// The plain text window: its frame (ribbon, text with a scroll bar always shown, grow strip), the
// smallest size it may take, and the text size of the whole text.
#include "ui/windows/text_window_base.h"

#include "core/window_types.h"
#include "platform/cf/string.h"
#include "platform/appkit/views/view.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PlainTextWindow : public testing::Test {
protected:
    ~PlainTextWindow() override
    {
        while (WindowRef w = Front_Window_Of_Type(BASE_TEXT_WINDOW))
            NSWindow::fromWindowRef(w)->close();
    }
    BASE_TEXT_Class* open()
    {
        EXPECT_EQ(Create_new_BASE_TEXT_Class_Window(), 0);
        return BASE_TEXT_Class::of(Front_Window_Of_Type(BASE_TEXT_WINDOW));
    }

    NSAutoreleasePool pool_;
};

}  // namespace

TEST_F(PlainTextWindow, OpensTitledWithRibbonTextAndGrowStrip)
{
    BASE_TEXT_Class* text = open();
    ASSERT_NE(text, nullptr);
    NSWindow* host = NSWindow::fromWindowRef(text->window());
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(CFStringToUTF8(host->title()), "Base text window");
    EXPECT_EQ(windowType_F(text->window()), BASE_TEXT_WINDOW);
    EXPECT_EQ(host->contentMinSize().width, BASE_TEXT_Class::kMinimumWidth);
    EXPECT_EQ(host->contentMinSize().height, BASE_TEXT_Class::kMinimumHeight);

    const NSRect content = NSWindow_contentView(host)->frame();
    EXPECT_EQ(content.size.width, 300);
    NSTextView* view = text->textView();
    EXPECT_FALSE(view->autohidesScrollers()) << "the bar stays, disabled while the text fits";
    EXPECT_EQ(view->fontSize(), BASE_TEXT_Class::kInitialTextSize);
    const NSRect shown = view->frame();
    EXPECT_EQ(shown.origin.y, BASE_TEXT_Class::kGrowBoxSide);
    EXPECT_EQ(shown.origin.y + shown.size.height, content.size.height - text->c_ribbon_height);
    EXPECT_EQ(NSWindow_contentView(host)->subviews().size(), 3U);   // ribbon, text, grow strip
}

TEST_F(PlainTextWindow, TheFrameFollowsAResizeAndTheTextSizeCoversTheWholeText)
{
    BASE_TEXT_Class* text = open();
    ASSERT_NE(text, nullptr);
    NSWindow* host = NSWindow::fromWindowRef(text->window());
    const NSRect frame = host->contentRectForFrameRect(host->frame());
    host->setFrame_display(host->frameRectForContentRect(NSMakeRect(frame.origin.x, frame.origin.y, 150, 83)), true);
    const NSRect shown = text->textView()->frame();
    EXPECT_EQ(shown.size.width, 150);
    EXPECT_EQ(shown.size.height, 83 - text->c_ribbon_height - BASE_TEXT_Class::kGrowBoxSide);

    text->textView()->setString(CFSTR("Goal\nShot"));
    text->Set_All_Text_To_Size(24);
    EXPECT_EQ(text->textView()->fontSize(), 24);
    text->Set_All_Text_To_Size(0);
    EXPECT_EQ(text->textView()->fontSize(), 0) << "no size is the toolkit's";
}

// A text scrolled down goes back to its first line when the window changes size.
TEST_F(PlainTextWindow, AResizeScrollsTheTextBackToItsFirstLine)
{
    BASE_TEXT_Class* text = open();
    ASSERT_NE(text, nullptr);
    std::string lines;
    for (int i = 1; i <= 200; ++i)
        lines += "Line " + std::to_string(i) + "\n";
    text->textView()->setString(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(lines)).get());
    text->textView()->setVerticalScrollOffset(400);
    ASSERT_GT(text->textView()->verticalScrollOffset(), 0) << "the text is long enough to scroll";
    NSWindow* host = NSWindow::fromWindowRef(text->window());
    const NSRect frame = host->contentRectForFrameRect(host->frame());
    host->setFrame_display(host->frameRectForContentRect(NSMakeRect(frame.origin.x, frame.origin.y, 250, 200)), true);
    EXPECT_EQ(text->textView()->verticalScrollOffset(), 0);
}
