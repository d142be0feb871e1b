// The main queue over queued calls to the application object, which lives on the main thread.
#include "platform/appkit/services/main_queue.h"

#include "platform/cf/developer_log.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <vector>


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

namespace {

constexpr int kLatestAfterStartMs = 1000;

// Holds the work queued until the first paint, and runs it (queued) once a window has painted.
class FirstPaintQueue : public QObject {
public:
    explicit FirstPaintQueue(QCoreApplication* app)
    {
        app->installEventFilter(this);
        QTimer::singleShot(kLatestAfterStartMs, this, [this] { release(); });
    }

    void add(std::function<void()> work) { pending_.push_back(std::move(work)); }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && receiver->isWidgetType() && isLargerThanAPixel(static_cast<QWidget*>(receiver)))
            // Queued behind the paint in progress, so that the window is flushed first.
            QMetaObject::invokeMethod(this, [this] { release(); }, Qt::QueuedConnection);
        return false;
    }

    static bool released() { return released_; }

private:
    static bool isLargerThanAPixel(const QWidget* widget)
    {
        const QWidget* window = widget->window();
        return window->width() > 1 && window->height() > 1;
    }

    void release()
    {
        if (released_)
            return;
        released_ = true;
        QCoreApplication::instance()->removeEventFilter(this);
        for (std::function<void()>& work : pending_)
            dispatch_async_main(std::move(work));
        pending_.clear();
        deleteLater();
    }

    std::vector<std::function<void()>> pending_;
    static inline bool released_ = false;
};

}  // namespace

bool first_paint_released()
{
    return FirstPaintQueue::released();
}

void dispatch_after_first_paint(std::function<void()> work)
{
    if (!work)
        return;
    QCoreApplication* app = mainQueueTarget("dispatch_after_first_paint");
    if (!app)
        return;
    if (FirstPaintQueue::released()) {
        dispatch_async_main(std::move(work));
        return;
    }
    static QPointer<FirstPaintQueue> queue;
    if (!queue)
        queue = new FirstPaintQueue(app);
    queue->add(std::move(work));
}
