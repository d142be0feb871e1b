// Loaded into a program with LD_PRELOAD: once the program's first window larger than a pixel has
// painted and flushed, writes one line ("painted" and the steady clock's time in nanoseconds) to the
// descriptor named by QUILL_PAINT_PROBE_FD. The same probe serves every program a start-up benchmark
// compares, so that each pays the same for it.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <string>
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

    // The line holds the steady clock's time of the report, so that the benchmark times the paint
    // itself and not how soon a busy machine lets it read the pipe.
    static void report()
    {
        const char* fd = std::getenv("QUILL_PAINT_PROBE_FD");
        if (!fd)
            return;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        const std::string line = "painted " + std::to_string(std::chrono::nanoseconds(now).count()) + "\n";
        [[maybe_unused]] const ssize_t written = write(std::atoi(fd), line.data(), line.size());
    }

    bool reported_ = false;
};

void installProbe()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintProbe);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
