#include "codewindow/code_buttons_uncovered.h"

#include "codewindow/code_area_control.h"
#include "codewindow/shown_code_window.h"
#include "core/window_types.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/windows/window.h"
#include "support/environment.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A code window with two buttons at the bottom left of a 1440 x 900 screen, and the windows the
// test shows while it is up.
class CodeButtonsUncovered : public ShownCodeWindow {
protected:
    CodeButtonsUncovered()
    {
        platform::setScreenService(&screens_);
        window_->setFrame_display(window_->frameRectForContentRect(NSMakeRect(20, 20, 600, 400)), false);
        addButton(CFSTR("Attack"), CWButtonType_Code, CGRectMake(20, 20, 100, 40));
        addButton(CFSTR("Defence"), CWButtonType_Code, CGRectMake(300, 200, 100, 40));
        area_->display();
    }
    ~CodeButtonsUncovered() override
    {
        for (NSWindow* window : opened_)
            if (NSWindow::isLive(window))
                DisposeWindow(window->windowRef_());
        platform::setScreenService(nullptr);
    }

    // A titled window of the type over the content rectangle, shown in front; after the turn of
    // the main queue the window is placed in.
    NSWindow* show(long type, NSRect content, NSWindowStyleMask extra = 0)
    {
        auto* window = new NSWindow(content, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | extra);
        WINDOW_LIST_PRV__Add_Window(window, type, nullptr, type);
        opened_.push_back(window);
        window->makeKeyAndOrderFront();
        nextTurn();
        return window;
    }
    static void nextTurn()
    {
        bool done = false;
        dispatch_async_main([&done] { done = true; });
        ASSERT_TRUE(testsupport::runUntil([&done] { return done; }));
    }
    Rect buttons() const
    {
        const std::optional<Rect> rect = Code_Buttons_Screen_Rect(*area_);
        EXPECT_TRUE(rect.has_value());
        return rect.value_or(Rect{});
    }
    static Rect onScreen(NSWindow* window) { return WINDOW__Get_Screen_Rect(window->windowRef_()); }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    std::vector<NSWindow*> opened_;
};

TEST_F(CodeButtonsUncovered, TheButtonsRectangleHoldsTheButtonsInsideTheCodeWindow)
{
    const Rect rect = buttons();
    const Rect code = onScreen(window_);
    EXPECT_EQ(rect.right - rect.left, 384) << "from the first button's left to the second's right, outlines included";
    EXPECT_EQ(rect.bottom - rect.top, 224);
    EXPECT_TRUE(rect.left >= code.left && rect.right <= code.right && rect.top >= code.top && rect.bottom <= code.bottom)
        << "buttons at " << rect.left << "," << rect.top << " in a code window at " << code.left << "," << code.top;
}

TEST_F(CodeButtonsUncovered, AWindowShownOverTheButtonsOrThePictureIsMovedBesideThem)
{
    struct Case {
        const char* what;
        long type;
        NSWindowStyleMask style;
        NSRect content;
    };
    const Case cases[] = {
        {"a new timeline over the buttons", TIMELINE_WINDOW, NSWindowStyleMaskResizable, NSMakeRect(0, 150, 900, 300)},
        {"an inspector over one button", INSPECTOR_WINDOW, 0, NSMakeRect(350, 180, 250, 300)},
        {"the movie window over the buttons", SOURCE_MOVIE_WINDOW, 0, NSMakeRect(100, 100, 400, 300)},
    };
    for (const Case& c : cases) {
        NSWindow* window = show(c.type, c.content, c.style);
        EXPECT_FALSE(Do_Rects_Overlap(onScreen(window), buttons())) << c.what;
        EXPECT_EQ(window->contentRectForFrameRect(window->frame()).size, c.content.size) << c.what << ": room at its size";
        EXPECT_LT(KQGetWindowOrder(window), KQGetWindowOrder(window_)) << c.what << ": in front, beside the buttons";
    }
    // With the movie window up, what opens next leaves its picture uncovered too.
    NSWindow* movie = opened_.back();
    NSWindow* sheet = show(SPREAD_SHEET_WINDOW, movie->contentRectForFrameRect(movie->frame()));
    EXPECT_FALSE(Do_Rects_Overlap(onScreen(sheet), onScreen(movie)));
    EXPECT_FALSE(Do_Rects_Overlap(onScreen(sheet), buttons()));
}

TEST_F(CodeButtonsUncovered, AWindowWithNoRoomBesideTheButtonsGoesBehindTheCodeWindow)
{
    NSWindow* large = show(SPREAD_SHEET_WINDOW, NSMakeRect(0, 0, 1400, 820));
    EXPECT_GT(KQGetWindowOrder(large), KQGetWindowOrder(window_));

    // A child window goes where its parent puts it.
    auto* child = new NSWindow(NSMakeRect(40, 40, 200, 100), NSWindowStyleMaskTitled);
    opened_.push_back(child);
    window_->addChildWindow_ordered(child, NSWindowAbove);
    child->orderFront();
    nextTurn();
    EXPECT_EQ(child->contentRectForFrameRect(child->frame()), NSMakeRect(40, 40, 200, 100));
}

TEST_F(CodeButtonsUncovered, NothingMovesOnceTheCodeWindowIsClosed)
{
    window_->close();
    NSWindow* timeline = show(TIMELINE_WINDOW, NSMakeRect(100, 150, 900, 300), NSWindowStyleMaskResizable);
    EXPECT_EQ(timeline->contentRectForFrameRect(timeline->frame()), NSMakeRect(100, 150, 900, 300));
}

}  // namespace
