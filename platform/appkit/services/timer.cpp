// Timers over the toolkit's object timers: one object on the main thread starts a precise timer
// per NSTimer and routes its timer events to it.
#include "platform/appkit/services/timer.h"
#include "platform/appkit/services/timer_modes.h"

#include "platform/appkit/application.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimerEvent>

#include <chrono>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

class NSTimerRunLoop : public QObject {
public:
    // The run loop's timer host, made on first use while an application exists (main thread).
    static NSTimerRunLoop* instance()
    {
        static QPointer<NSTimerRunLoop> host;
        QCoreApplication* app = QCoreApplication::instance();
        if (!host && app && QThread::currentThread() == app->thread())
            host = new NSTimerRunLoop(app);
        return host;
    }

    // Takes over the caller's reference to the timer; false when no timer could be started.
    bool schedule(NSTimer* timer)
    {
        const int id = startTimer(intervalOf(timer->seconds_), Qt::PreciseTimer);
        if (id == 0)
            return false;
        timer->timerId_ = id;
        timers_.emplace(id, timer);
        return true;
    }

    void addToCommonModes(NSTimer* timer)
    {
        if (timer->isValid())
            commonModes_.insert(timer->timerId_);
    }

    void unschedule(NSTimer* timer)
    {
        killTimer(timer->timerId_);
        timers_.erase(timer->timerId_);
        commonModes_.erase(timer->timerId_);
        timer->timerId_ = 0;
        timer->release();
    }

protected:
    // Timers wait while a modal loop runs (a timer that came due meanwhile fires once afterwards),
    // except those of the common modes.
    void timerEvent(QTimerEvent* event) override
    {
        auto found = timers_.find(event->timerId());
        if (found == timers_.end())
            return;
        if (NSApplication::isModalLoopRunning() && !commonModes_.contains(event->timerId()))
            return;
        found->second->fire();
    }

private:
    explicit NSTimerRunLoop(QObject* parent) : QObject(parent) {}

    static std::chrono::milliseconds intervalOf(double seconds)
    {
        const double milliseconds = seconds * 1000.0;
        if (!(milliseconds >= 1.0))   // also NaN
            return std::chrono::milliseconds(1);
        if (milliseconds >= INT_MAX)
            return std::chrono::milliseconds(INT_MAX);
        return std::chrono::milliseconds(std::llround(milliseconds));
    }

    std::unordered_map<int, NSTimer*> timers_;
    std::unordered_set<int> commonModes_;
};

void NSTimer_addToCommonModes(NSTimer* timer)
{
    NSTimerRunLoop* runLoop = NSTimerRunLoop::instance();
    if (timer && runLoop)
        runLoop->addToCommonModes(timer);
}

namespace {

// A process-unique type id: the address of a private object.
const char timerTypeTag = 0;

}  // namespace

NSTimer::NSTimer(double seconds, bool repeats, Callback callback)
    : seconds_(seconds), repeats_(repeats), callback_(std::move(callback))
{
}

CFTypeID NSTimer::typeID() const
{
    return reinterpret_cast<CFTypeID>(&timerTypeTag);
}

NSTimer* NSTimer::scheduledTimerWithTimeInterval(double seconds, bool repeats, Callback callback)
{
    NSTimerRunLoop* runLoop = NSTimerRunLoop::instance();
    if (!runLoop || !callback)
        return nullptr;
    auto* timer = new NSTimer(seconds, repeats, std::move(callback));
    if (!runLoop->schedule(timer)) {
        timer->release();
        return nullptr;
    }
    timer->retain();   // the caller's reference, given back by the autorelease pool
    CFAutorelease(timer);
    return timer;
}

void NSTimer::invalidate()
{
    if (!isValid())
        return;
    if (!firing_)
        callback_ = nullptr;
    if (NSTimerRunLoop* runLoop = NSTimerRunLoop::instance())
        runLoop->unschedule(this);
}

void NSTimer::fire()
{
    const CFRef<NSTimer*> keepAlive = CFRef<NSTimer*>::retain(this);
    firing_ = true;
    callback_(this);
    firing_ = false;
    if (!repeats_)
        invalidate();
    if (!isValid())
        callback_ = nullptr;
}
