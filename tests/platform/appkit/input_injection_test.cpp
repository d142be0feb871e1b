// Injected keys and clicks pass the application's hook exactly once each, are recorded as the
// current event, and deliveries made while the hook runs pass straight through.
#include "platform/appkit/application.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/screen_service.h"
#include "platform/appkit/window.h"
#include "platform/toolbox/events.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace {

class InputInjection : public testing::Test {
protected:
    void SetUp() override
    {
        window_ = new NSWindow(NSMakeRect(50, 50, 200, 150), NSWindowStyleMaskTitled);
        window_->makeKeyAndOrderFront();
        NSApplication::sharedApplication()->setSendEventHook([this](NSEvent*, const std::function<void()>& send) {
            EventRef record = GetCurrentEvent();
            ASSERT_NE(record, nullptr);
            kinds_.push_back(record->eventKind);
            send();
            send();   // a second call does nothing
            if (QWindow* focus = QGuiApplication::focusWindow()) {
                QKeyEvent nested(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
                QCoreApplication::sendEvent(focus, &nested);
            }
        });
    }
    void TearDown() override
    {
        NSApplication::sharedApplication()->setSendEventHook({});
        window_->close();
    }

    NSWindow* window_ = nullptr;
    std::vector<UInt32> kinds_;
};

TEST_F(InputInjection, EachEventPassesTheHookOnce)
{
    ASSERT_TRUE(platform::injectKeyStroke(0, cmdKey));
    const Point middle{static_cast<SInt16>(platform::mainScreenHeight() - 125), 150};
    ASSERT_TRUE(platform::injectMouseClick(middle, 0));
    EXPECT_EQ(kinds_, (std::vector<UInt32>{kEventRawKeyDown, kEventRawKeyUp, kEventMouseDown, kEventMouseUp}));
}

TEST_F(InputInjection, NothingToReceiveIsRefused)
{
    EXPECT_FALSE(platform::injectKey(0xFF, 0, true));
    EXPECT_FALSE(platform::injectMouseClick(Point{-500, -500}, 0));
    EXPECT_TRUE(kinds_.empty());
}

}  // namespace
