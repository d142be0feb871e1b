// Injected keys and clicks pass the application's hook exactly once each, are recorded as the
// current event, and deliveries made while the hook runs pass straight through.
#include "platform/appkit/application.h"
#include "platform/appkit/event.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class InputInjection : public testing::Test {
protected:
    void SetUp() override
    {
        window_ = new NSWindow(NSMakeRect(50, 50, 200, 150), NSWindowStyleMaskTitled);
        window_->makeKeyAndOrderFront();
        NSApplication::sharedApplication()->setSendEventHook([this](NSEvent* event, const std::function<void()>& send) {
            EventRef record = GetCurrentEvent();
            ASSERT_NE(record, nullptr);
            kinds_.push_back(record->eventKind);
            if (record->eventKind == kEventMouseDown)
                clicks_.push_back({event->window(), event->locationInWindow()});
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
    std::vector<std::pair<NSWindow*, NSPoint>> clicks_;
};

TEST_F(InputInjection, EachEventPassesTheHookOnce)
{
    ASSERT_TRUE(platform::injectKeyStroke(0, cmdKey));
    const Point middle{static_cast<SInt16>(platform::mainScreenHeight() - 125), 150};
    ASSERT_TRUE(platform::injectMouseClick(middle, 0));
    EXPECT_EQ(kinds_, (std::vector<UInt32>{kEventRawKeyDown, kEventRawKeyUp, kEventMouseDown, kEventMouseUp}));
}

// A click belongs to the window that received it, also above its content (on its menu bar, beside
// the menus), where no window's frame holds the point.
TEST_F(InputInjection, ClicksCarryTheirWindowAndItsCoordinates)
{
    const CFRef<NSMenu*> saved = CFRef<NSMenu*>::retain(NSMenu::mainMenu());
    const auto main = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("Main")));
    main->addItemWithTitle_action_keyEquivalent(CFSTR("File"), nullptr, nullptr)
        ->setSubmenu(CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("File"))));
    NSMenu::setMainMenu(main);
    const SInt16 contentTop = static_cast<SInt16>(platform::mainScreenHeight() - 200);
    ASSERT_TRUE(platform::injectMouseClick(Point{static_cast<SInt16>(contentTop + 10), 60}, 0));
    ASSERT_TRUE(platform::injectMouseClick(Point{static_cast<SInt16>(contentTop - 5), 240}, 0));
    NSMenu::setMainMenu(saved);
    ASSERT_EQ(clicks_.size(), 2u);
    EXPECT_EQ(clicks_[0].first, window_);
    EXPECT_EQ(clicks_[0].second.x, 10);
    EXPECT_EQ(clicks_[0].second.y, 140);
    EXPECT_EQ(clicks_[1].first, window_);
    EXPECT_EQ(clicks_[1].second.x, 190);
    EXPECT_EQ(clicks_[1].second.y, 155);
}

TEST_F(InputInjection, NothingToReceiveIsRefused)
{
    EXPECT_FALSE(platform::injectKey(0xFF, 0, true));
    EXPECT_FALSE(platform::injectMouseClick(Point{-500, -500}, 0));
    EXPECT_TRUE(kinds_.empty());
}

// A press on one of the toolkit's own menus or modal dialogs is theirs alone; other toolkit
// windows pass the hook as before.
TEST_F(InputInjection, TheToolkitsMenusAndDialogsKeepTheirInput)
{
    struct Case {
        Qt::WindowFlags flags;
        Qt::WindowModality modality;
        bool hooked;
    };
    for (const Case& c : {Case{Qt::Popup, Qt::NonModal, false}, Case{Qt::Dialog, Qt::ApplicationModal, false},
                          Case{Qt::Window, Qt::NonModal, true}}) {
        QWidget widget(nullptr, c.flags);
        widget.setWindowModality(c.modality);
        widget.setGeometry(300, 300, 100, 80);
        widget.show();
        kinds_.clear();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(310, 310), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget.windowHandle(), &press);
        EXPECT_EQ(!kinds_.empty(), c.hooked) << int(c.flags);
        widget.hide();
    }
}

}  // namespace
