// Inside the platform layer only: the widget of a plain view, and the passage of the toolkit's
// input events to a view's window, for the widgets of views and controls.
#pragma once

#include "platform/appkit/views/view.h"

#include <QCursor>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QHelpEvent;
class QKeyEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QWheelEvent;

namespace platform {

// The widget rectangle of a top-down rectangle, its edges rounded to whole points.
QRect widgetRect(NSRect topDown);
// A point of the view's widget in its window's base coordinates.
NSPoint windowLocationOf(const NSView* view, QPointF widgetPoint);
// The toolkit's cursor of a cursor: a standard shape or the artwork of an image cursor.
QCursor cursorShapeOf(const NSCursor* cursor);

// Each sends the event to the view's window as an NSEvent (sendEvent); nothing when the view is in
// no window. A key that gives no record (no virtual key code) is not sent: false.
void sendMouseEvent(NSView* view, QWidget* widget, QMouseEvent* event);
void sendWheelEvent(NSView* view, QWheelEvent* event);
// A pinch of a touchpad (the toolkit's zoom gesture) as a magnify event.
void sendMagnifyEvent(NSView* view, QNativeGestureEvent* event);
bool sendKeyEvent(NSView* view, QKeyEvent* event);
// The view becomes its window's first responder (its widget took the keyboard focus).
void takeFocus(NSView* view);

// A plain view's widget: paints through drawRect with a context bound to the paint, tracks the
// mouse, and takes the keyboard focus only when the view accepts first responder.
class ViewWidget : public QWidget {
public:
    ViewWidget(NSView* view, QWidget* parent);
    // The view leaves: the widget no longer reaches it.
    void detach() { view_ = nullptr; }

protected:
    // The view shown; null once it left.
    NSView* view() const { return view_; }

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The view's tooltip at the event's point, or none.
    void showToolTip(QHelpEvent* event);

    NSView* view_;
};

}  // namespace platform
