#include "platform/appkit/controls/button_tracking.h"

#include "platform/appkit/event.h"
#include "platform/appkit/views/view_widget_qt.h"
#include "platform/toolbox/events_qt.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QObject>

namespace {

const char* const kButtonPressedLookProperty = "quillPressedLook";

// Passes the left-button presses and releases of a button's widget to the button.
class ButtonMouseForwarder final : public QObject {
public:
    ButtonMouseForwarder(NSButton* button, QObject* parent) : QObject(parent), button_(button) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const bool press = type != QEvent::MouseButtonRelease;
        NSWindow* window = button_->window();
        NSEvent* nsEvent =
            NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
                press ? NSEventTypeLeftMouseDown : NSEventTypeLeftMouseUp, platform::windowLocationOf(button_, mouse->position()),
                platform::cocoaModifierFlagsOf(mouse->modifiers()), 0, window ? window->windowNumber() : 0, nullptr, 0,
                type == QEvent::MouseButtonDblClick ? 2 : 1, 1);
        const CFRef<NSButton*> keepAlive = CFRef<NSButton*>::retain(button_);
        if (press)
            button_->mouseDown(nsEvent);
        else
            button_->mouseUp(nsEvent);
        return true;
    }

private:
    NSButton* button_;
};

QAbstractButton* buttonWidgetOf(const NSButton* button)
{
    return qobject_cast<QAbstractButton*>(button ? button->widget_() : nullptr);
}

}  // namespace

namespace platform {

void sendButtonMouseToButton(NSButton* button)
{
    if (QAbstractButton* widget = buttonWidgetOf(button))
        widget->installEventFilter(new ButtonMouseForwarder(button, widget));
}

void setButtonPressedLook(NSButton* button, bool pressed)
{
    if (QAbstractButton* widget = buttonWidgetOf(button)) {
        widget->setDown(pressed);
        widget->setProperty(kButtonPressedLookProperty, pressed);
    }
}

bool buttonLooksPressed(const NSButton* button)
{
    const QAbstractButton* widget = buttonWidgetOf(button);
    return widget && widget->property(kButtonPressedLookProperty).toBool();
}

void trackButtonPress(NSButton* button)
{
    if (button->isEnabled())
        setButtonPressedLook(button, true);
}

void trackButtonRelease(NSButton* button)
{
    if (!buttonLooksPressed(button))
        return;
    setButtonPressedLook(button, false);
    button->performClick();
}

NSInteger buttonHighlightMask(NSButtonType type)
{
    switch (type) {
    case NSButtonTypeMomentaryChange:
    case NSButtonTypeSwitch:
    case NSButtonTypeRadio:
        return NSContentsCellMask;
    case NSButtonTypeToggle:
        return NSPushInCellMask | NSContentsCellMask;
    default:
        return NSPushInCellMask | NSChangeGrayCellMask;
    }
}

}  // namespace platform
