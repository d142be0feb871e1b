// A wheel or a pinch over a window's own content, where no view takes it, reaches the window as a
// scroll or magnify event.
#include "platform/appkit/event.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"

#include <QApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class WheelRecorder : public NSResponder {
public:
    void scrollWheel(const NSEvent* event) override
    {
        ++wheels;
        deltaX = event->scrollingDeltaX();
        deltaY = event->scrollingDeltaY();
        location = event->locationInWindow();
    }
    void magnifyWithEvent(const NSEvent* event) override
    {
        ++pinches;
        magnification = event->magnification();
        location = event->locationInWindow();
    }
    CFTypeID typeID() const override { return 0x5757524B; }   // 'WWRK'

    int wheels = 0;
    int pinches = 0;
    CGFloat magnification = 0;
    CGFloat deltaX = 0;
    CGFloat deltaY = 0;
    NSPoint location{};
};

TEST(WindowWheel, AWheelOverTheContentReachesTheWindowsResponders)
{
    auto* window = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
    WheelRecorder recorder;
    window->setNextResponder(&recorder);
    window->makeKeyAndOrderFront();
    QApplication::processEvents();
    QWidget* host = platform::hostWidgetOf(window);
    ASSERT_NE(host, nullptr);

    const QPointF at(40, host->height() - 30);   // 30 points above the content's bottom
    QWheelEvent down(at, host->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(host, &down);
    EXPECT_EQ(recorder.wheels, 1);
    EXPECT_DOUBLE_EQ(recorder.deltaY, -2);
    EXPECT_DOUBLE_EQ(recorder.deltaX, 0);
    EXPECT_DOUBLE_EQ(recorder.location.x, 40);
    EXPECT_DOUBLE_EQ(recorder.location.y, 30);
    window->setNextResponder(nullptr);
    window->close();
}

TEST(WindowWheel, APinchOverTheContentReachesTheWindowsResponders)
{
    auto* window = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
    WheelRecorder recorder;
    window->setNextResponder(&recorder);
    window->makeKeyAndOrderFront();
    QApplication::processEvents();
    QWidget* host = platform::hostWidgetOf(window);
    ASSERT_NE(host, nullptr);
    const QPointF at(40, host->height() - 30);
    QNativeGestureEvent pan(Qt::PanNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at, host->mapToGlobal(at), 0, {});
    QCoreApplication::sendEvent(host, &pan);
    EXPECT_EQ(recorder.pinches, 0) << "only the zoom gesture is a pinch";
    QNativeGestureEvent zoom(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at, host->mapToGlobal(at), 0.25, {});
    QCoreApplication::sendEvent(host, &zoom);
    EXPECT_EQ(recorder.pinches, 1);
    EXPECT_DOUBLE_EQ(recorder.magnification, 0.25);
    EXPECT_DOUBLE_EQ(recorder.location.y, 30);
    window->setNextResponder(nullptr);
    window->close();
}

}  // namespace
