// Clicks in other windows while a modal pass runs: taken ones reach nobody (their drag and release
// neither), watched ones still arrive, presses in the dialog itself are left alone, and so is
// everything that a modal loop run inside the pass receives.
#include "platform/appkit/modal_clicks.h"

#include "platform/appkit/application.h"
#include "platform/appkit/event.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

Point middleOf(const NSWindow* window)
{
    const NSRect content = window->contentRectForFrameRect(window->frame());
    return Point{static_cast<SInt16>(platform::mainScreenHeight() - content.origin.y - content.size.height / 2),
                 static_cast<SInt16>(content.origin.x + content.size.width / 2)};
}

class ModalClicks : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_ = new NSWindow(NSMakeRect(20, 300, 160, 100), NSWindowStyleMaskTitled);
        other_ = new NSWindow(NSMakeRect(250, 300, 160, 100), NSWindowStyleMaskTitled);
        for (NSWindow* window : {dialog_, other_})
            window->makeKeyAndOrderFront();
        NSApplication::sharedApplication()->setSendEventHook([this](NSEvent* event, const std::function<void()>& send) {
            if (event && event->window())
                reached_.push_back(event->window());
            send();
        });
    }
    void TearDown() override
    {
        NSApplication::sharedApplication()->setSendEventHook({});
        for (NSWindow* window : {dialog_, other_})
            window->close();
    }

    NSWindow* dialog_ = nullptr;
    NSWindow* other_ = nullptr;
    std::vector<NSWindow*> reached_;
};

TEST_F(ModalClicks, TakenClicksReachNobodyAndWatchedOnesArrive)
{
    using Mode = platform::OtherWindowClicks::Mode;
    struct Case {
        const char* name;
        Mode mode;
        bool inDialog;
        bool clicked;
        bool reaches;
    };
    const Case cases[] = {
        {"taken", Mode::take, false, true, false},
        {"watched", Mode::watch, false, true, true},
        {"in the dialog, taking", Mode::take, true, false, true},
        {"in the dialog, watching", Mode::watch, true, false, true},
    };
    for (const Case& c : cases) {
        reached_.clear();
        NSWindow* target = c.inDialog ? dialog_ : other_;
        {
            const platform::OtherWindowClicks clicks(dialog_, c.mode);
            ASSERT_TRUE(platform::injectMouseClick(middleOf(target), 0)) << c.name;
            EXPECT_EQ(clicks.clicked(), c.clicked) << c.name;
            EXPECT_EQ(clicks.window(), c.clicked ? other_ : nullptr) << c.name;
        }
        const std::vector<NSWindow*> pressAndRelease(c.reaches ? 2 : 0, target);
        EXPECT_EQ(reached_, pressAndRelease) << c.name;
    }
}

TEST_F(ModalClicks, AModalLoopInsideThePassKeepsItsClicks)
{
    const platform::OtherWindowClicks clicks(dialog_, platform::OtherWindowClicks::Mode::take);
    QEventLoop nested;
    QTimer::singleShot(0, &nested, [this, &nested] {
        platform::injectMouseClick(middleOf(other_), 0);
        nested.quit();
    });
    nested.exec();
    EXPECT_FALSE(clicks.clicked());
    EXPECT_EQ(reached_.size(), 2u);
}

TEST_F(ModalClicks, AWindowGoneSinceItsClickIsNoLongerReported)
{
    const platform::OtherWindowClicks clicks(dialog_, platform::OtherWindowClicks::Mode::take);
    ASSERT_TRUE(platform::injectMouseClick(middleOf(other_), 0));
    ASSERT_EQ(clicks.window(), other_);
    other_->close();
    other_ = new NSWindow(NSMakeRect(250, 300, 160, 100), NSWindowStyleMaskTitled);   // closed by TearDown
    EXPECT_TRUE(clicks.clicked());
    EXPECT_EQ(clicks.window(), nullptr);
}

}  // namespace
