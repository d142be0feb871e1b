// The widgets that show views: made under the superview's widget (the content view's under its
// window's toolkit window), placed from the view's frame, painting through drawRect and passing
// the toolkit's mouse and key events to the window as NSEvents.
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/view_opacity.h"
#include "platform/appkit/views/view_tooltips.h"

#include "platform/appkit/event.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/graphics_qt.h"
#include "platform/appkit/touch.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/view_widget_qt.h"
#include "platform/cf/string_qt.h"
#include "platform/toolbox/events_qt.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QToolTip>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace platform {

QRect widgetRect(NSRect topDown)
{
    const int left = static_cast<int>(std::lround(topDown.origin.x));
    const int top = static_cast<int>(std::lround(topDown.origin.y));
    const int right = static_cast<int>(std::lround(topDown.origin.x + topDown.size.width));
    const int bottom = static_cast<int>(std::lround(topDown.origin.y + topDown.size.height));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

NSPoint windowLocationOf(const NSView* view, QPointF widgetPoint)
{
    return view->convertPoint_toView(view->localFromTopDown_({widgetPoint.x(), widgetPoint.y()}), nullptr);
}

namespace {

NSEventType mouseTypeOf(const QMouseEvent* event)
{
    const bool right = event->button() == Qt::RightButton || (event->buttons() & Qt::RightButton);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return right ? NSEventTypeRightMouseDown : NSEventTypeLeftMouseDown;
    case QEvent::MouseButtonRelease:
        return right ? NSEventTypeRightMouseUp : NSEventTypeLeftMouseUp;
    default:
        if (event->buttons() == Qt::NoButton)
            return NSEventTypeMouseMoved;
        return right ? NSEventTypeRightMouseDragged : NSEventTypeLeftMouseDragged;
    }
}

NSInteger clickCountOf(const QMouseEvent* event)
{
    const EventRef current = GetCurrentEvent();
    if (current && current->eventClass == kEventClassMouse && current->clickCount > 0)
        return current->clickCount;
    if (event->type() == QEvent::MouseMove)
        return 0;
    return event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
}

double eventTime()
{
    const EventRef current = GetCurrentEvent();
    return current ? current->time : 0;
}

// The cursor of the cursor rectangle under the mouse, shown over the view's widget.
void updateCursor(NSWindow* window, QWidget* widget, NSPoint location)
{
    NSView* content = NSWindow_contentView(window);
    NSView* hit = content ? content->hitTest(location) : nullptr;
    for (NSView* view = hit; view; view = view->superview()) {
        if (NSCursor* cursor = view->cursorAtPoint(view->convertPoint_fromView(location, nullptr))) {
            widget->setCursor(cursorShapeOf(cursor));
            return;
        }
    }
    widget->unsetCursor();
}

NSTouchPhase touchPhaseOf(const QEventPoint& point, bool cancelled)
{
    if (cancelled)
        return NSTouchPhaseCancelled;
    switch (point.state()) {
    case QEventPoint::State::Pressed:
        return NSTouchPhaseBegan;
    case QEventPoint::State::Released:
        return NSTouchPhaseEnded;
    case QEventPoint::State::Stationary:
        return NSTouchPhaseStationary;
    default:
        return NSTouchPhaseMoved;
    }
}

// The touches of the event, positions y up; the device's size is its virtual geometry, or the
// widget's size for a device without one (a trackpad).
void sendTouchEvent(NSView* view, QWidget* widget, QTouchEvent* event)
{
    auto* responder = dynamic_cast<NSTouchResponder*>(view);
    if (!responder || !view->window() || event->points().isEmpty())
        return;
    const QSizeF geometry = event->pointingDevice() ? event->pointingDevice()->availableVirtualGeometry().size() : QSizeF();
    const QSizeF size = geometry.isEmpty() ? QSizeF(widget->size()) : geometry;
    std::vector<CFRef<NSTouch*>> touches;
    for (const QEventPoint& point : event->points()) {
        const QPointF normal = point.normalizedPosition();
        touches.push_back(CFRef<NSTouch*>::adopt(new NSTouch(point.id(), touchPhaseOf(point, event->type() == QEvent::TouchCancel),
                                                             NSMakePoint(normal.x(), 1.0 - normal.y()),
                                                             NSMakeSize(size.width(), size.height()))));
    }
    const auto touchEvent = CFRef<NSTouchEvent*>::adopt(new NSTouchEvent(
        windowLocationOf(view, event->points().first().position()), cocoaModifierFlagsOf(event->modifiers()), std::move(touches)));
    NSTouchResponder_dispatch(responder, touchEvent.get());
}

// A view shown outside every window's content (a toolbar item's view) takes its left-button
// presses, drags and releases itself.
void sendToHostedView(NSView* view, const NSEvent* event)
{
    switch (event->type()) {
    case NSEventTypeLeftMouseDown: view->mouseDown(event); break;
    case NSEventTypeLeftMouseDragged: view->mouseDragged(event); break;
    case NSEventTypeLeftMouseUp: view->mouseUp(event); break;
    default: break;
    }
}

}  // namespace

void sendMouseEvent(NSView* view, QWidget* widget, QMouseEvent* event)
{
    NSWindow* window = view->window();
    const NSPoint location = windowLocationOf(view, event->position());
    const NSEventType type = mouseTypeOf(event);
    NSEvent* nsEvent =
        NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, location, cocoaModifierFlagsOf(event->modifiers()), eventTime(), window ? window->windowNumber() : 0,
            nullptr, 0, clickCountOf(event), 1);
    if (!window) {
        sendToHostedView(view, nsEvent);
        return;
    }
    const QPointer<QWidget> guard(widget);
    window->sendEvent(nsEvent);
    if (type == NSEventTypeMouseMoved && guard && NSWindow::isLive(window))
        updateCursor(window, widget, location);
}

void sendWheelEvent(NSView* view, QWheelEvent* event)
{
    NSWindow* window = view->window();
    if (!window)
        return;
    constexpr double kDegreesPerLine = 15;   // one notch of 120 eighths of a degree is one line
    const QPointF lines = QPointF(event->angleDelta()) / 8.0 / kDegreesPerLine;
    window->sendEvent(NSEvent::scrollWheelEventWithLocation(windowLocationOf(view, event->position()),
                                                            cocoaModifierFlagsOf(event->modifiers()), eventTime(),
                                                            window->windowNumber(), lines.x(), lines.y()));
}

void sendMagnifyEvent(NSView* view, QNativeGestureEvent* event)
{
    NSWindow* window = view->window();
    if (!window)
        return;
    window->sendEvent(NSEvent::magnifyEventWithLocation(windowLocationOf(view, event->position()),
                                                        cocoaModifierFlagsOf(event->modifiers()), eventTime(),
                                                        window->windowNumber(), event->value()));
}

bool sendKeyEvent(NSView* view, QKeyEvent* event)
{
    NSWindow* window = view->window();
    std::optional<OpaqueEventRef> record = keyEventRecord(*event);
    if (!window || !record)
        return false;
    window->sendEvent(NSEvent::eventWithEventRef(&*record));
    return true;
}

void takeFocus(NSView* view)
{
    if (NSWindow* window = view->window(); window && NSWindow_firstResponder(window) != view)
        NSWindow_makeFirstResponder(window, view);
}

ViewWidget::ViewWidget(NSView* view, QWidget* parent) : QWidget(parent), view_(view)
{
    setMouseTracking(true);
    setFocusPolicy(view->acceptsFirstResponder() ? Qt::ClickFocus : Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, view->isOpaque());
    if (auto* touches = dynamic_cast<NSTouchResponder*>(view); touches && touches->acceptsTouchEvents())
        setAttribute(Qt::WA_AcceptTouchEvents);
}

bool ViewWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (view_)
            sendTouchEvent(view_, this, static_cast<QTouchEvent*>(event));
        event->accept();
        return true;
    case QEvent::NativeGesture:
        if (static_cast<QNativeGestureEvent*>(event)->gestureType() != Qt::ZoomNativeGesture)
            return QWidget::event(event);
        if (view_)
            sendMagnifyEvent(view_, static_cast<QNativeGestureEvent*>(event));
        event->accept();
        return true;
    case QEvent::ToolTip:
        showToolTip(static_cast<QHelpEvent*>(event));
        return true;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Move:
    case QEvent::Resize:
        contentSubviewChanged(view_);
        return QWidget::event(event);
    default:
        return QWidget::event(event);
    }
}

void ViewWidget::showToolTip(QHelpEvent* event)
{
    const CFStringRef text = view_ ? ::NSView_toolTipAtPoint(view_, view_->localFromTopDown_({static_cast<CGFloat>(event->pos().x()), static_cast<CGFloat>(event->pos().y())})) : nullptr;
    if (text && CFStringGetLength(text) > 0) {
        QToolTip::showText(event->globalPos(), platform::toQString(text), this);
        return;
    }
    QToolTip::hideText();
    event->ignore();
}

void ViewWidget::paintEvent(QPaintEvent* event)
{
    if (!view_)
        return;
    view_->setNeedsDisplay(false);
    QPainter painter(this);
    painter.setClipRegion(event->region());
    PaintContext context(&painter, height(), view_->isFlipped());
    const QRect dirty = event->rect();
    view_->drawRect(view_->localRectFromTopDown_(NSMakeRect(dirty.x(), dirty.y(), dirty.width(), dirty.height())));
}

void ViewWidget::mousePressEvent(QMouseEvent* event)
{
    if (view_)
        sendMouseEvent(view_, this, event);
}

void ViewWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (view_)
        sendMouseEvent(view_, this, event);
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (view_)
        sendMouseEvent(view_, this, event);
}

void ViewWidget::wheelEvent(QWheelEvent* event)
{
    if (view_)
        sendWheelEvent(view_, event);
}

void ViewWidget::keyPressEvent(QKeyEvent* event)
{
    if (!view_ || !sendKeyEvent(view_, event))
        QWidget::keyPressEvent(event);
}

void ViewWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (!view_ || !sendKeyEvent(view_, event))
        QWidget::keyReleaseEvent(event);
}

void ViewWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (view_)
        takeFocus(view_);
}

bool ViewWidget::focusNextPrevChild(bool next)
{
    NSWindow* window = view_ ? view_->window() : nullptr;
    if (!window)
        return QWidget::focusNextPrevChild(next);
    if (next)
        window->selectNextKeyView(nullptr);
    else
        window->selectPreviousKeyView(nullptr);
    return true;
}

// Content views.

void showContentView(NSWindow* window)
{
    NSView* content = NSWindow_contentView(window);
    QWidget* host = hostWidgetOf(window);
    if (!content || !host || !window->isVisible())
        return;
    const ContentShapeBatch batch(window);
    if (!content->widget_())
        content->realizeWidget_(host);
    layOutContentView(window);
}

void layOutContentView(NSWindow* window)
{
    NSView* content = NSWindow_contentView(window);
    if (!content)
        return;
    const NSSize size = window->contentRectForFrameRect(window->frame()).size;
    if (!(content->frame().size == size))
        content->setFrameSize(size);
    else
        content->placeWidget_();
}

}  // namespace platform

// NSView's widget.

QWidget* NSView::makeWidget_(QWidget* parent)
{
    return new platform::ViewWidget(this, parent);
}

void NSView::realizeWidget_(QWidget* parent)
{
    if (widgetPtr_) {
        widgetPtr_->setParent(parent);
    } else {
        widgetPtr_ = makeWidget_(parent);
        QObject::connect(widgetPtr_, &QObject::destroyed, widgetPtr_, [this] { widgetPtr_ = nullptr; });
        widgetMade_();
        platform::applyViewOpacity(this);
    }
    placeWidget_();
    for (NSView* subview : subviews_)
        subview->realizeWidget_(subviewParentWidget_());
}

void NSView::dropWidget_()
{
    for (NSView* subview : subviews_)
        subview->dropWidget_();
    QWidget* widget = widgetPtr_;
    if (!widget)
        return;
    widgetPtr_ = nullptr;
    widgetDropping_(widget);
    // The view's connections have the widget as their context; the toolkit's own stay, among them
    // its accessibility cache's watch for the widget's deletion, which forgets the widget's entry
    // before another widget can be made at its address.
    QObject::disconnect(widget, nullptr, widget, nullptr);
    if (auto* viewWidget = dynamic_cast<platform::ViewWidget*>(widget))
        viewWidget->detach();
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void NSView::placeWidget_()
{
    if (!widgetPtr_)
        return;
    if (superview_) {
        superview_->placeSubviewWidget_(this);
    } else if (NSWindow* shownIn = window()) {
        widgetPtr_->setGeometry(platform::contentAreaOf(shownIn));
    }
    widgetPtr_->setVisible(!hidden_);
    for (NSView* subview : subviews_)
        subview->placeWidget_();
}

void NSView::placeSubviewWidget_(NSView* subview)
{
    subview->widgetPtr_->setGeometry(platform::widgetRect(topDownRectFromLocal_(subview->frame_)));
}

void NSView::setNeedsDisplay(bool needs)
{
    needsDisplay_ = needs;
    if (needs && widgetPtr_)
        widgetPtr_->update();
}

void NSView::setNeedsDisplayInRect(NSRect rect)
{
    needsDisplay_ = true;
    if (widgetPtr_)
        widgetPtr_->update(platform::widgetRect(topDownRectFromLocal_(rect)));
}

void NSView::display()
{
    needsDisplay_ = false;
    if (widgetPtr_)
        widgetPtr_->repaint();
}

void NSView::displayRect(NSRect rect)
{
    if (widgetPtr_)
        widgetPtr_->repaint(platform::widgetRect(topDownRectFromLocal_(rect)));
}

namespace {

// The key of a view's tooltip rectangles: an array of dictionaries of the rectangle and its text.
const int kToolTipRectsKey = 0;
const CFStringRef kToolTipRectKey = CFSTR("rect");
const CFStringRef kToolTipTextKey = CFSTR("text");

}  // namespace

void NSView_addToolTipRect(NSView* view, NSRect rect, CFStringRef text)
{
    if (!view || !text)
        return;
    auto* rects = static_cast<CFMutableArrayRef>(const_cast<void*>(view->associatedObject(&kToolTipRectsKey)));
    if (!rects) {
        const auto made = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        view->setAssociatedObject(&kToolTipRectsKey, made.get());
        rects = made.get();
    }
    const auto bytes = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(&rect), sizeof rect));
    const void* keys[] = {kToolTipRectKey, kToolTipTextKey};
    const void* values[] = {bytes.get(), text};
    const auto entry = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFArrayAppendValue(rects, entry.get());
}

void NSView_removeAllToolTips(NSView* view)
{
    if (view)
        view->setAssociatedObject(&kToolTipRectsKey, nullptr);
}

CFStringRef NSView_toolTipAtPoint(const NSView* view, NSPoint point)
{
    if (!view)
        return nullptr;
    if (auto rects = static_cast<CFArrayRef>(view->associatedObject(&kToolTipRectsKey))) {
        for (CFIndex i = 0; i < CFArrayGetCount(rects); ++i) {
            auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(rects, i));
            NSRect rect{};
            CFDataGetBytes(static_cast<CFDataRef>(CFDictionaryGetValue(entry, kToolTipRectKey)), CFRangeMake(0, sizeof rect),
                           reinterpret_cast<UInt8*>(&rect));
            if (NSPointInRect(point, rect))
                return static_cast<CFStringRef>(CFDictionaryGetValue(entry, kToolTipTextKey));
        }
    }
    return view->toolTip();
}
