// Clicks of the window system in a window of the program that a toolkit modal dialog blocks: the
// toolkit drops them, and the application offers them to its modal panel input taker with their
// window, point and time. Without a modal dialog, and in the dialog itself, the windows get their
// clicks as ever and nothing is offered.
#include "platform/appkit/application.h"
#include "platform/appkit/event.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Offered {
    NSEventType type;
    NSInteger window;
    NSPoint location;
    double time;
    bool operator==(const Offered&) const = default;
};

class BlockedClicks : public testing::Test {
protected:
    void SetUp() override
    {
        window_ = new NSWindow(NSMakeRect(250, 300, 160, 100), NSWindowStyleMaskTitled);
        window_->makeKeyAndOrderFront();
        NSApplication* application = NSApplication::sharedApplication();
        application->setModalPanelInputTaker([this](const NSEvent* event) {
            offered_.push_back({event->type(), event->windowNumber(), event->locationInWindow(), event->timestamp()});
            return true;
        });
        application->setSendEventHook([this](NSEvent* event, const std::function<void()>& send) {
            if (event && event->window() == window_ && event->type() != NSEventTypeMouseMoved)
                reached_.push_back(event->type());
            send();
        });
    }
    void TearDown() override
    {
        NSApplication::sharedApplication()->setModalPanelInputTaker({});
        NSApplication::sharedApplication()->setSendEventHook({});
        window_->close();
    }
    // A click at a point of the window's content, from its top left.
    void clickAt(int x, int y)
    {
        const NSRect content = window_->contentRectForFrameRect(window_->frame());
        const Point where{static_cast<SInt16>(platform::mainScreenHeight() - content.origin.y - content.size.height + y),
                          static_cast<SInt16>(content.origin.x + x)};
        ASSERT_TRUE(platform::injectWindowSystemClick(platform::MouseStep::press, where));
        clock_.advance(0.25);
        ASSERT_TRUE(platform::injectWindowSystemClick(platform::MouseStep::release, where));
    }

    testsupport::ScopedFakeClock clock_;
    NSWindow* window_ = nullptr;
    std::vector<Offered> offered_;
    std::vector<NSEventType> reached_;   // the window's presses and releases
};

TEST_F(BlockedClicks, ClicksThatAModalDialogBlocksAreOfferedWithTheirWindowPointAndTime)
{
    QDialog question;
    question.setModal(true);
    question.setGeometry(20, 20, 120, 80);
    question.show();
    const double pressed = clock_.uptimeSeconds();
    clickAt(30, 40);
    const NSInteger number = window_->windowNumber();
    EXPECT_EQ(offered_, (std::vector<Offered>{{NSEventTypeLeftMouseDown, number, NSMakePoint(30, 60), pressed},
                                              {NSEventTypeLeftMouseUp, number, NSMakePoint(30, 60), pressed + 0.25}}));
    EXPECT_TRUE(reached_.empty());

    offered_.clear();
    const Point inQuestion{60, 60};
    ASSERT_TRUE(platform::injectWindowSystemClick(platform::MouseStep::press, inQuestion));
    ASSERT_TRUE(platform::injectWindowSystemClick(platform::MouseStep::release, inQuestion));
    EXPECT_TRUE(offered_.empty());

    question.hide();
    clickAt(30, 40);
    EXPECT_TRUE(offered_.empty());
    EXPECT_EQ(reached_, (std::vector<NSEventType>{NSEventTypeLeftMouseDown, NSEventTypeLeftMouseUp}));
}

}  // namespace
