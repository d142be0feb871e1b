// A key press or click that a pumped wait takes from the queue becomes the current event, recorded
// exactly once, whether or not the application's hook handles input; input that arrives with it
// still reaches its window.
#include "platform/appkit/application.h"
#include "platform/appkit/event.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/events_qt.h"
#include "support/environment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr double kBoundSeconds = 10.0;

class PumpedWait : public testing::Test {
protected:
    void SetUp() override
    {
        window_ = new NSWindow(NSMakeRect(400, 300, 200, 150), NSWindowStyleMaskTitled);
        window_->makeKeyAndOrderFront();
        platform::recordInputEvent(OpaqueEventRef{});
    }
    void TearDown() override
    {
        NSApplication::sharedApplication()->setSendEventHook({});
        platform::releaseAllInput();
        window_->close();
    }

    // The middle of the window, in global coordinates (y down from the top of the main screen).
    QPoint middle() const
    {
        const NSRect frame = window_->frame();
        const double middleY = frame.origin.y + frame.size.height / 2;
        return QPoint(qRound(frame.origin.x + frame.size.width / 2), qRound(platform::mainScreenHeight() - middleY));
    }
    QWindow* target() const
    {
        QWidget* widget = QApplication::topLevelAt(middle());
        return widget ? widget->windowHandle() : nullptr;
    }
    void postKeyPress(Qt::Key key, const QString& text) const
    {
        QCoreApplication::postEvent(target(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    }
    QMouseEvent* mousePress(Qt::MouseButton button) const
    {
        const QPointF global(middle());
        return new QMouseEvent(QEvent::MouseButtonPress, target()->mapFromGlobal(global), global, button, button,
                               Qt::NoModifier);
    }
    // A press of another button comes first, so that the press taken starts a new click count.
    void postMousePress() const
    {
        const std::unique_ptr<QMouseEvent> other(mousePress(Qt::RightButton));
        QCoreApplication::sendEvent(target(), other.get());
        QCoreApplication::postEvent(target(), mousePress(Qt::LeftButton));
    }
    static void expectCurrentKeyDown(Qt::Key key, UniChar character)
    {
        EventRef current = GetCurrentEvent();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->eventKind, kEventRawKeyDown);
        EXPECT_EQ(current->cocoaType, NSEventTypeKeyDown);
        EXPECT_EQ(current->keyCode, platform::macKeyCode(key, false));
        EXPECT_EQ(current->character, character);
    }
    // A mouse press recorded twice would pair with itself into a double click.
    static void expectCurrentSingleMouseDown()
    {
        EventRef current = GetCurrentEvent();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->eventKind, kEventMouseDown);
        EXPECT_EQ(current->mouseButton, kPrimaryButtonNumber);
        EXPECT_EQ(current->clickCount, 1u);
    }
    void countHookCalls()
    {
        NSApplication::sharedApplication()->setSendEventHook([this](NSEvent*, const std::function<void()>& send) {
            ++hookCalls_;
            send();
        });
    }

    NSWindow* window_ = nullptr;
    int hookCalls_ = 0;
};

TEST_F(PumpedWait, TakenKeyPressIsTheCurrentEvent)
{
    testsupport::ScopedFakeClock clock;
    ASSERT_NE(target(), nullptr);
    postKeyPress(Qt::Key_K, QStringLiteral("k"));
    ASSERT_TRUE(platform::eventPump().takeInputEvent(kBoundSeconds));
    expectCurrentKeyDown(Qt::Key_K, 'k');
}

TEST_F(PumpedWait, KeyPressTakenWhileWaitingOnTheSystemClockIsTheCurrentEvent)
{
    ASSERT_NE(target(), nullptr);
    postKeyPress(Qt::Key_J, QStringLiteral("j"));
    ASSERT_TRUE(platform::eventPump().takeInputEvent(kBoundSeconds));
    expectCurrentKeyDown(Qt::Key_J, 'j');
}

TEST_F(PumpedWait, KeyPressTakenThroughTheHookIsTheCurrentEvent)
{
    testsupport::ScopedFakeClock clock;
    ASSERT_NE(target(), nullptr);
    countHookCalls();
    postKeyPress(Qt::Key_M, QStringLiteral("m"));
    ASSERT_TRUE(platform::eventPump().takeInputEvent(kBoundSeconds));
    expectCurrentKeyDown(Qt::Key_M, 'm');
    EXPECT_EQ(hookCalls_, 1);
}

TEST_F(PumpedWait, TakenClickIsRecordedOnce)
{
    ASSERT_NE(target(), nullptr);
    postMousePress();
    ASSERT_TRUE(platform::eventPump().takeInputEvent(kBoundSeconds));
    expectCurrentSingleMouseDown();
}

TEST_F(PumpedWait, ClickTakenThroughTheHookIsRecordedOnce)
{
    ASSERT_NE(target(), nullptr);
    postMousePress();
    countHookCalls();
    ASSERT_TRUE(platform::eventPump().takeInputEvent(kBoundSeconds));
    expectCurrentSingleMouseDown();
    EXPECT_EQ(hookCalls_, 1);
}

// Counts the input events of a kind that reach a window.
class Arrivals : public QObject {
public:
    explicit Arrivals(QEvent::Type type) : type_(type) { QCoreApplication::instance()->installEventFilter(this); }
    ~Arrivals() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        count += receiver->isWindowType() && event->type() == type_ ? 1 : 0;
        return false;
    }

private:
    QEvent::Type type_;
};

// A quick click or two quick keys arrive in one pass of the loop: the wait takes the first, which
// stays the current event, and the second goes on to its window.
TEST_F(PumpedWait, InputArrivingWithTheTakenEventIsTheWindowsAndTheTakenOneStaysCurrent)
{
    ASSERT_NE(target(), nullptr);
    for (const bool hooked : {false, true}) {
        SCOPED_TRACE(hooked ? "through the hook" : "without a hook");
        if (hooked)
            countHookCalls();
        {
            Arrivals presses(QEvent::KeyPress);
            postKeyPress(Qt::Key_A, QStringLiteral("a"));
            postKeyPress(Qt::Key_B, QStringLiteral("b"));
            ASSERT_TRUE(platform::eventPump().takeInputEvent(kBoundSeconds));
            expectCurrentKeyDown(Qt::Key_A, 'a');
            EXPECT_EQ(presses.count, 1) << "the second key reaches the window";
        }
        {
            Arrivals releases(QEvent::MouseButtonRelease);
            postMousePress();
            const QPointF global(middle());
            QCoreApplication::postEvent(target(), new QMouseEvent(QEvent::MouseButtonRelease, target()->mapFromGlobal(global),
                                                                  global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
            ASSERT_TRUE(platform::eventPump().takeInputEvent(kBoundSeconds));
            expectCurrentSingleMouseDown();
            EXPECT_EQ(releases.count, 1) << "the release reaches the window";
            EXPECT_EQ(platform::eventPump().mouseButtons() & platform::kPrimaryMouseButton, 0u) << "the button is up";
        }
    }
}

// While a wait takes input, a key combination reaches it as a key press: the window accepts the
// toolkit's shortcut override, so no menu shortcut fires instead.
TEST_F(PumpedWait, KeyCombinationTakenWhileWaitingIsNoShortcut)
{
    ASSERT_NE(target(), nullptr);
    bool overridden = false;
    QTimer::singleShot(0, [this, &overridden] {
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_P, Qt::ControlModifier, QStringLiteral("p"));
        override.ignore();
        QCoreApplication::sendEvent(target(), &override);
        overridden = override.isAccepted();
        postKeyPress(Qt::Key_P, QStringLiteral("p"));
    });
    ASSERT_TRUE(platform::eventPump().takeInputEvent(kBoundSeconds));
    EXPECT_TRUE(overridden);
    expectCurrentKeyDown(Qt::Key_P, 'p');
}

}  // namespace

namespace {

// Waiting keys and clicks are dropped by kind: no window gets them, the current event stays, and
// a key whose press is dropped is not left held.
TEST_F(PumpedWait, DiscardedInputOfAKindReachesNoWindowAndTheOtherKindStays)
{
    ASSERT_NE(target(), nullptr);
    std::vector<unsigned long> handled;
    NSApplication::sharedApplication()->setSendEventHook([&](NSEvent* event, const std::function<void()>& send) {
        handled.push_back(event->type());
        send();
    });
    const auto keys = [&] { return std::ranges::count_if(handled, [](unsigned long t) { return t == NSEventTypeKeyDown || t == NSEventTypeKeyUp; }); };
    const auto presses = [&] { return std::ranges::count(handled, static_cast<unsigned long>(NSEventTypeLeftMouseDown)); };
    postKeyPress(Qt::Key_K, QStringLiteral("k"));
    QCoreApplication::postEvent(target(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_K, Qt::NoModifier, QStringLiteral("k")));
    postMousePress();

    platform::eventPump().discardWaitingInput(platform::WaitingInput::keyboard);
    EXPECT_EQ(keys(), 0) << "the keys were dropped";
    EXPECT_EQ(presses(), 1) << "the click reached the application";
    EXPECT_FALSE(CGEventSourceKeyState(0, *platform::macKeyCode(Qt::Key_K, false)));

    postMousePress();
    platform::eventPump().discardWaitingInput(platform::WaitingInput::mouse);
    EXPECT_EQ(presses(), 1) << "the waiting click was dropped";
    EXPECT_EQ(GetCurrentEvent()->eventKind, kEventMouseDown);
}

}  // namespace

namespace {

// A discard of mouse-downs drops the presses of every button and lets the releases through.
TEST_F(PumpedWait, DiscardedMouseDownsLeaveTheReleases)
{
    ASSERT_NE(target(), nullptr);
    std::vector<unsigned long> handled;
    NSApplication::sharedApplication()->setSendEventHook([&](NSEvent* event, const std::function<void()>& send) {
        handled.push_back(event->type());
        send();
    });
    const QPointF global(middle());
    const QPointF local = target()->mapFromGlobal(global);
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        QCoreApplication::postEvent(target(), mousePress(button));
    QCoreApplication::postEvent(target(), new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                          Qt::NoButton, Qt::NoModifier));

    platform::eventPump().discardWaitingInput(platform::WaitingInput::mouseDowns);
    const std::vector<unsigned long> releases{NSEventTypeLeftMouseUp};
    EXPECT_EQ(handled, releases);
}

}  // namespace
