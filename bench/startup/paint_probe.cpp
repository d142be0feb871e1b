// Loaded into a program with LD_PRELOAD: once the program's first window larger than a pixel has
// painted and flushed, writes one line to the descriptor named by QUILL_PAINT_PROBE_FD. The same
// probe serves every program a start-up benchmark compares, so that each pays the same for it.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <unistd.h>

namespace {

class FirstPaintProbe : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!reported_ && event->type() == QEvent::Paint && receiver->isWidgetType() && isLargerThanAPixel(receiver)) {
            reported_ = true;
            // Queued, so it runs once the paint in progress has been flushed to the window.
            QTimer::singleShot(0, [] { report(); });
        }
        return false;
    }

private:
    static bool isLargerThanAPixel(QObject* receiver)
    {
        const QWidget* window = static_cast<QWidget*>(receiver)->window();
        return window->width() > 1 && window->height() > 1;
    }

    static void report()
    {
        const char* fd = std::getenv("QUILL_PAINT_PROBE_FD");
        if (!fd)
            return;
        const char line[] = "painted\n";
        [[maybe_unused]] const ssize_t written = write(std::atoi(fd), line, sizeof line - 1);
    }

    bool reported_ = false;
};

void installProbe()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintProbe);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
