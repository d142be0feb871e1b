// A loop that waits for a window's next mouse event takes the toolkit's drag and release events
// of that window before its views see them, and lets every other event through.
#include "platform/appkit/event.h"
#include "platform/appkit/mouse_tracking.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class DragCounter : public NSView {
public:
    using NSView::NSView;
    void mouseDown(const NSEvent*) override { ++downs; }
    void mouseDragged(const NSEvent*) override { ++drags; }
    void mouseUp(const NSEvent*) override { ++ups; }
    int downs = 0;
    int drags = 0;
    int ups = 0;
};

constexpr NSEventMask kDragged = NSEventMaskFromType(NSEventTypeLeftMouseDragged);
constexpr NSEventMask kUp = NSEventMaskFromType(NSEventTypeLeftMouseUp);

TEST(MouseTracking, TakesTheWindowsDragAndReleaseEventsOfTheMaskOnly)
{
    auto* window = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
    const CFRef<DragCounter*> view = CFRef<DragCounter*>::adopt(new DragCounter(NSMakeRect(0, 0, 300, 200)));
    NSWindow_setContentView(window, view.get());
    window->makeKeyAndOrderFront();
    QApplication::processEvents();
    QWindow* handle = platform::hostWidgetOf(window)->windowHandle();
    ASSERT_NE(handle, nullptr);
    const QRect content = platform::contentAreaOf(window);
    const auto post = [&](QEvent::Type type, QPointF inContent, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF at = QPointF(content.topLeft()) + inContent;
        QCoreApplication::postEvent(handle, new QMouseEvent(type, at, handle->mapToGlobal(at), button, buttons, Qt::NoModifier));
    };
    // The press that a tracking loop starts from, handled as usual.
    const QPointF pressed = QPointF(content.topLeft()) + QPointF(30, 150);
    QMouseEvent press(QEvent::MouseButtonPress, pressed, handle->mapToGlobal(pressed), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    testsupport::ScopedFakeClock clock;   // waits end at their deadline without sleeping

    post(QEvent::MouseMove, {40, 150}, Qt::NoButton, Qt::LeftButton);
    post(QEvent::MouseButtonRelease, {40, 150}, Qt::LeftButton, Qt::NoButton);
    const CFRef<NSEvent*> dragged = platform::nextEventMatchingMask(window, kDragged | kUp, 1.0);
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->type(), NSEventTypeLeftMouseDragged);
    EXPECT_DOUBLE_EQ(dragged->locationInWindow().x, 40);
    EXPECT_DOUBLE_EQ(dragged->locationInWindow().y, 50);   // 150 below the top of a 200-high content
    const CFRef<NSEvent*> up = platform::nextEventMatchingMask(window, kDragged | kUp, 1.0);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->type(), NSEventTypeLeftMouseUp);
    EXPECT_EQ(view->drags, 0);
    EXPECT_EQ(view->ups, 0);

    // A press outside the mask goes on to the view; the wait ends empty at its deadline.
    post(QEvent::MouseButtonPress, {40, 150}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(platform::nextEventMatchingMask(window, kDragged | kUp, 1.0), nullptr);
    EXPECT_EQ(view->downs, 2);
    window->close();
}

}  // namespace
