// The main queue over queued calls to the application object, which lives on the main thread.
#include "platform/appkit/main_queue.h"

#include "platform/cf/developer_log.h"

#include <QCoreApplication>
#include <QThread>


namespace {

QCoreApplication* mainQueueTarget(const char* call)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        platform::developerLog(platform::LogLevel::Warning, "appkit/main_queue",
                               "%s called before the application exists; work dropped", call);
    return app;
}

}  // namespace

void dispatch_async_main(std::function<void()> work)
{
    if (!work)
        return;
    if (QCoreApplication* app = mainQueueTarget("dispatch_async_main"))
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void dispatch_sync_main(const std::function<void()>& work)
{
    if (!work)
        return;
    QCoreApplication* app = mainQueueTarget("dispatch_sync_main");
    if (!app)
        return;
    if (QThread::currentThread() == app->thread())
        work();
    else
        QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}
