// The system event pump over the Qt event loop of the main thread. Bounded waits arm a single-shot
// timer that wakes the event dispatcher at the deadline.
#include "platform/appkit/event_pump.h"
#include "platform/appkit/event_pump_qt.h"

#include "platform/cf/clock.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/events_qt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <optional>

namespace platform {

namespace {

FakeClock* fakeClock()
{
    return dynamic_cast<FakeClock*>(&clock());
}

int milliseconds(double seconds)
{
    return static_cast<int>(std::ceil(std::clamp(seconds, 0.0, 86400.0) * 1000.0));
}

void realSleep(double seconds)
{
    timespec remaining{};
    remaining.tv_sec = static_cast<time_t>(seconds);
    remaining.tv_nsec = static_cast<long>((seconds - static_cast<double>(remaining.tv_sec)) * 1e9);
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

// Ends a nested loop at the first mouse press, mouse release or key press, which it records as the
// current event and swallows. Installed after the recording filter, it sees input first, so the
// recording filter never sees what it swallows. Input that the toolkit delivers after it in the
// same pass (the release of a quick click, a second key) goes on to its window as usual; once the
// catcher ends, the event taken is the current event again.
class InputCatcher : public QObject {
public:
    explicit InputCatcher(QEventLoop* loop) : loop_(loop)
    {
        installInputRecording();
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputCatcher() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        if (taken_)
            restoreCurrentEvent(*taken_);
    }
    bool caught() const { return caught_; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (caught_)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
            if (loop_)
                loop_->quit();
            caught_ = true;
            recordTakenInputEvent(receiver, event);
            if (const EventRef current = GetCurrentEvent())
                taken_ = *current;
            return true;
        case QEvent::ShortcutOverride:   // a taken key combination is a key press, not a menu's shortcut
            event->accept();
            return true;
        default:
            return false;
        }
    }

private:
    QEventLoop* loop_;
    bool caught_ = false;
    std::optional<OpaqueEventRef> taken_;
};

// The kind of input being dropped, while a discard runs.
std::optional<WaitingInput> tDiscarding;

bool ofKind(QEvent::Type type, WaitingInput kind)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return kind == WaitingInput::mouse || kind == WaitingInput::mouseDowns;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return kind == WaitingInput::mouse;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return kind == WaitingInput::keyboard;
    default:
        return false;
    }
}

// Drops the input of one kind that arrives while it lives; the current event is the same afterwards.
class InputDiscard {
public:
    explicit InputDiscard(WaitingInput kind)
    {
        if (const EventRef current = GetCurrentEvent())
            current_ = *current;
        tDiscarding = kind;
    }
    ~InputDiscard()
    {
        tDiscarding.reset();
        if (current_)
            restoreCurrentEvent(*current_);
    }
    InputDiscard(const InputDiscard&) = delete;
    InputDiscard& operator=(const InputDiscard&) = delete;

private:
    std::optional<OpaqueEventRef> current_;
};

class SystemEventPump : public EventPump {
public:
    void processPendingEvents() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }

    void dispatchNextEvent(double seconds) override { waitOnce(seconds, QEventLoop::AllEvents); }

    void runUntilEvent(double seconds) override { waitOnce(seconds, QEventLoop::ExcludeUserInputEvents); }

    bool takeInputEvent(double seconds) override
    {
        if (!QCoreApplication::instance() || fakeClock()) {
            bool caught = false;
            if (QCoreApplication::instance()) {
                InputCatcher catcher(nullptr);
                QCoreApplication::processEvents();
                caught = catcher.caught();
            }
            if (!caught)
                sleep(seconds);
            return caught;
        }
        QEventLoop loop;
        InputCatcher catcher(&loop);
        QTimer::singleShot(milliseconds(seconds), &loop, &QEventLoop::quit);
        loop.exec();
        return catcher.caught();
    }

    void discardWaitingInput(WaitingInput kind) override
    {
        if (!QCoreApplication::instance())
            return;
        const InputDiscard discard(kind);
        QCoreApplication::processEvents();
    }

    UInt32 mouseButtons() override
    {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return 0;
        return static_cast<UInt32>(QGuiApplication::mouseButtons().toInt()) &
               (kPrimaryMouseButton | kSecondaryMouseButton | kMiddleMouseButton);
    }

    void sleep(double seconds) override
    {
        if (seconds <= 0)
            return;
        if (FakeClock* fake = fakeClock())
            fake->advance(seconds);
        else
            realSleep(seconds);
    }

private:
    // Handles what is waiting, or else waits up to `seconds` for something to handle.
    void waitOnce(double seconds, QEventLoop::ProcessEventsFlags flags)
    {
        if (!QCoreApplication::instance() || fakeClock()) {
            if (QCoreApplication::instance())
                QCoreApplication::processEvents(flags);
            sleep(seconds);
            return;
        }
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(milliseconds(seconds));
        QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
    }
};

SystemEventPump systemPump;
std::atomic<EventPump*> installed{nullptr};

}  // namespace

bool discardsInputEvent(QObject* receiver, QEvent* event)
{
    if (!tDiscarding || !ofKind(event->type(), *tDiscarding))
        return false;
    recordTakenInputEvent(receiver, event);
    return true;
}

EventPump& eventPump()
{
    EventPump* current = installed.load(std::memory_order_acquire);
    return current ? *current : systemPump;
}

void setEventPump(EventPump* replacement)
{
    installed.store(replacement, std::memory_order_release);
}

}  // namespace platform
