#include "platform/appkit/event_monitor.h"

#include "platform/appkit/views/view_hosting.h"
#include "platform/toolbox/events.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <map>
#include <optional>
#include <vector>

namespace {

struct Monitor {
    NSEventMask mask = 0;
    NSEventMonitorHandler handler;
};

std::map<NSEventMonitorToken, Monitor>& monitors()
{
    static std::map<NSEventMonitorToken, Monitor> all;
    return all;
}

std::optional<NSEventType> monitoredType(const QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return NSEventTypeKeyDown;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return std::nullopt;
    switch (static_cast<const QMouseEvent*>(event)->button()) {
    case Qt::LeftButton:
        return NSEventTypeLeftMouseDown;
    case Qt::RightButton:
        return NSEventTypeRightMouseDown;
    default:
        return NSEventTypeOtherMouseDown;
    }
}

// Input is seen once, as the toolkit's window receives it (before it goes on to a widget and its
// parents).
class MonitorFilter : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!receiver->isWindowType())
            return false;
        const std::optional<NSEventType> type = monitoredType(event);
        if (!type)
            return false;
        std::vector<NSEventMonitorToken> tokens;
        for (const auto& [token, monitor] : monitors())
            if (monitor.mask & NSEventMaskFromType(*type))
                tokens.push_back(token);
        NSWindow* window = platform::windowHosting(receiver);
        for (NSEventMonitorToken token : tokens) {
            const auto found = monitors().find(token);
            if (found == monitors().end())
                continue;
            const NSEventMonitorHandler handler = found->second.handler;
            handler(*type, window);
        }
        return false;
    }
};

void installFilter()
{
    static MonitorFilter* filter = nullptr;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new MonitorFilter;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace

NSEventMonitorToken NSEvent_addLocalMonitorForEventsMatchingMask(NSEventMask mask, NSEventMonitorHandler handler)
{
    static NSEventMonitorToken next = 0;
    installFilter();
    monitors()[++next] = Monitor{mask, std::move(handler)};
    return next;
}

void NSEvent_removeMonitor(NSEventMonitorToken token)
{
    monitors().erase(token);
}
