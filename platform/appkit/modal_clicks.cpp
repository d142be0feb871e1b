#include "platform/appkit/modal_clicks.h"

#include "platform/appkit/modal_clicks_qt.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events_qt.h"

#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace platform {

class OtherWindowClicks::Filter {
public:
    Filter(const NSWindow* dialog, Mode mode) : dialog_(dialog), mode_(mode), level_(QThread::currentThread()->loopLevel()) {}

    // Notices a press in another window of the program; true when it is taken.
    bool pressed(QObject* receiver, QEvent* event)
    {
        if (QThread::currentThread()->loopLevel() != level_)
            return false;   // a modal loop run inside the pass owns its clicks
        NSWindow* window = windowHosting(receiver);
        if (!window || window == dialog_)
            return false;
        if (!window_)
            window_ = static_cast<QWindow*>(receiver);
        clicked_ = true;
        if (mode_ == Mode::watch)
            return false;
        recordTakenInputEvent(receiver, event);
        return true;
    }

    bool clicked() const { return clicked_; }
    NSWindow* window() const { return window_ ? windowHosting(window_.data()) : nullptr; }

private:
    const NSWindow* dialog_;
    Mode mode_;
    int level_;
    bool clicked_ = false;
    QPointer<QWindow> window_;
};

namespace {

std::vector<OtherWindowClicks::Filter*>& activeFilters()
{
    static std::vector<OtherWindowClicks::Filter*> filters;
    return filters;
}

// The toolkit window whose taken press is not over yet: its moves and release are taken too.
QPointer<QObject>& heldWindow()
{
    static QPointer<QObject> held;
    return held;
}

bool followsTakenPress(QObject* receiver, QEvent* event)
{
    QPointer<QObject>& held = heldWindow();
    if (!held || held != receiver)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        held.clear();
        return true;
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

}  // namespace

OtherWindowClicks::OtherWindowClicks(const NSWindow* dialog, Mode mode) : filter_(std::make_unique<Filter>(dialog, mode))
{
    activeFilters().push_back(filter_.get());
}

OtherWindowClicks::~OtherWindowClicks()
{
    std::vector<Filter*>& filters = activeFilters();
    filters.erase(std::remove(filters.begin(), filters.end(), filter_.get()), filters.end());
}

bool OtherWindowClicks::clicked() const
{
    return filter_->clicked();
}

NSWindow* OtherWindowClicks::window() const
{
    return filter_->window();
}

bool takenByModalDialog(QObject* receiver, QEvent* event)
{
    if (!receiver || !receiver->isWindowType())
        return false;
    if (followsTakenPress(receiver, event))
        return true;
    if (event->type() != QEvent::MouseButtonPress || activeFilters().empty())
        return false;
    if (!activeFilters().back()->pressed(receiver, event))
        return false;
    heldWindow() = receiver;
    return true;
}

}  // namespace platform
