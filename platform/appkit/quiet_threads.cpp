#include "platform/appkit/quiet_threads.h"

#include "platform/appkit/session_bus.h"
#include "platform/saving/replacement_file.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QThread>
#include <QThreadPool>

#include <latch>
#include <semaphore>

namespace platform {

struct QuietThreads::Parking {
    std::latch parked{1};
    std::binary_semaphore resumed{0};
};

namespace {

// An object that lives in the session bus's own thread; null when the process has no bus.
QObject* sessionBusThreadObject()
{
    if (!QCoreApplication::instance() || !sessionBusReachable())
        return nullptr;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QObject* object = bus.isConnected() ? bus.interface() : nullptr;
    return object && object->thread() != QThread::currentThread() ? object : nullptr;
}

}  // namespace

QuietThreads::QuietThreads()
{
    QThreadPool::globalInstance()->waitForDone();
    saving::waitForBackgroundFlushes();
    QObject* bus = sessionBusThreadObject();
    if (!bus)
        return;
    parking_ = std::make_shared<Parking>();
    QMetaObject::invokeMethod(bus, [parking = parking_] {
        parking->parked.count_down();
        parking->resumed.acquire();
    }, Qt::QueuedConnection);
    parking_->parked.wait();
}

QuietThreads::~QuietThreads()
{
    if (parking_)
        parking_->resumed.release();
}

}  // namespace platform
