#include "platform/appkit/services/quiet_threads.h"

#include "platform/appkit/services/session_bus.h"
#include "platform/saving/replacement_file.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QThread>
#include <QThreadPool>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <latch>
#include <semaphore>
#include <string>
#include <thread>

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

// Whether a thread of the toolkit's pool is still in the process: one that the pool saw finish
// may still be ending, freeing its caches under the allocator's lock.
bool poolThreadsRemain()
{
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "Thread (pooled)")
            return true;
    }
    return false;
}

// Waits until the pool's threads have ended; a pool of the toolkit's own that keeps its threads
// is let be after a while.
void waitForPoolThreadsToEnd()
{
    QThreadPool::globalInstance()->waitForDone();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (poolThreadsRemain() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

QuietThreads::QuietThreads()
{
    waitForPoolThreadsToEnd();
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
