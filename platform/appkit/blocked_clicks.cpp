#include "platform/appkit/blocked_clicks_qt.h"

#include "platform/appkit/event.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events_qt.h"

#include <QGuiApplication>
#include <QMouseEvent>

#include <algorithm>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace platform {

namespace {

Qt::KeyboardModifiers modifiersOfState(uint32_t state)
{
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, state & XCB_MOD_MASK_SHIFT);
    modifiers.setFlag(Qt::ControlModifier, state & XCB_MOD_MASK_CONTROL);
    modifiers.setFlag(Qt::AltModifier, state & XCB_MOD_MASK_1);
    modifiers.setFlag(Qt::MetaModifier, state & XCB_MOD_MASK_4);
    return modifiers;
}

QWindow* toolkitWindowOf(xcb_window_t id)
{
    const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    const auto found = std::ranges::find_if(windows, [id](QWindow* w) { return w->handle() && w->winId() == id; });
    return found == windows.end() ? nullptr : *found;
}

int inputExtensionOpcode()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    const xcb_query_extension_reply_t* extension = connection ? xcb_get_extension_data(connection, &xcb_input_id) : nullptr;
    return extension && extension->present ? extension->major_opcode : 0;
}

double pointOfFixed(xcb_input_fp1616_t value)
{
    return value / 65536.0;
}

}  // namespace

BlockedClicks::BlockedClicks(QObject* parent) : QObject(parent)
{
    parent->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool BlockedClicks::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::WindowBlocked && type != QEvent::WindowUnblocked) || !watched->isWindowType())
        return false;
    std::erase_if(blocked_, [watched](const QPointer<QWindow>& w) { return !w || w == watched; });
    if (type == QEvent::WindowBlocked)
        blocked_.emplace_back(static_cast<QWindow*>(watched));
    return false;
}

bool BlockedClicks::isBlocked(const QWindow* window) const
{
    const QWindow* modal = QGuiApplication::modalWindow();
    return modal && !windowHosting(modal) && std::ranges::find(blocked_, window) != blocked_.end();
}

bool BlockedClicks::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (!taker || type != "xcb_generic_event_t" || !QGuiApplication::modalWindow())
        return false;
    switch (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7F) {
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
        offerCoreEvent(message);
        break;
    case XCB_GE_GENERIC:
        offerInputExtensionEvent(message);
        break;
    default:
        break;
    }
    return false;
}

void BlockedClicks::offerCoreEvent(const void* message)
{
    const auto* click = static_cast<const xcb_button_press_event_t*>(message);
    if (click->detail != XCB_BUTTON_INDEX_1)
        return;
    const bool press = (click->response_type & 0x7F) == XCB_BUTTON_PRESS;
    if (QWindow* window = toolkitWindowOf(click->event)) {
        offer(window, press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, QPointF(click->event_x, click->event_y),
              QPointF(click->root_x, click->root_y), modifiersOfState(click->state), click->time);
    }
}

void BlockedClicks::offerInputExtensionEvent(const void* message)
{
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
    if (inputExtension_ < 0)
        inputExtension_ = inputExtensionOpcode();
    if (generic->extension != inputExtension_ ||
        (generic->event_type != XCB_INPUT_BUTTON_PRESS && generic->event_type != XCB_INPUT_BUTTON_RELEASE))
        return;
    const auto* click = static_cast<const xcb_input_button_press_event_t*>(message);
    // The toolkit also selects the events of the physical devices (their own copy, from the device
    // itself), beside those of the master pointer, which are the clicks.
    const bool fromMasterPointer = click->deviceid != click->sourceid;
    if (!fromMasterPointer || click->detail != XCB_BUTTON_INDEX_1 ||
        (click->flags & XCB_INPUT_POINTER_EVENT_FLAGS_POINTER_EMULATED))
        return;
    const bool press = generic->event_type == XCB_INPUT_BUTTON_PRESS;
    if (QWindow* window = toolkitWindowOf(click->event)) {
        offer(window, press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease,
              QPointF(pointOfFixed(click->event_x), pointOfFixed(click->event_y)),
              QPointF(pointOfFixed(click->root_x), pointOfFixed(click->root_y)), modifiersOfState(click->mods.effective),
              click->time);
    }
}

void BlockedClicks::offer(QWindow* window, QEvent::Type type, QPointF local, QPointF global,
                          Qt::KeyboardModifiers modifiers, unsigned long time)
{
    NSWindow* host = isBlocked(window) ? windowHosting(window) : nullptr;
    if (!host || !host->isVisible())
        return;
    const qreal ratio = window->devicePixelRatio();
    QMouseEvent click(type, local / ratio, global / ratio, Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
    click.setTimestamp(time);
    if (!recordToolkitInputEvent(window, &click))
        return;
    const NSAutoreleasePool pool;
    const NSApplication::ModalPanelInputTaker held = taker;   // the taker may replace itself
    held(NSEvent::eventWithEventRef(GetCurrentEvent(), host));
    endToolkitInputEvent(&click);
}

}  // namespace platform
