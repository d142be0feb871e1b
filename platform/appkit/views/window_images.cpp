#include "platform/appkit/views/window_images_qt.h"

#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"

#include <QBackingStore>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

constexpr int kReleaseDelayMs = 250;
// The size of an image let go: any other size makes the toolkit paint the whole window at its
// next paint, and an exposed part is flushed from the image only while it has the window's size.
constexpr QSize kReleasedSize(1, 1);

bool hasTextureChild(const QWidget* host)
{
    const QList<QWidget*> children = host->findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(),
                       [](const QWidget* child) { return child->inherits("QOpenGLWidget"); });
}

bool isReleased(const QWidget* host)
{
    const QBackingStore* store = host->backingStore();
    return store && store->size() == kReleasedSize && host->size() != kReleasedSize;
}

// The hosts of the shown windows, front to back.
std::vector<std::pair<NSWindow*, QWidget*>> shownHosts()
{
    std::vector<std::pair<NSWindow*, QWidget*>> hosts;
    for (NSWindow* window : NSWindow::orderedWindows())
        if (QWidget* host = platform::hostWidgetOf(window); host && host->isVisible() && !host->isMinimized())
            hosts.emplace_back(window, host);
    return hosts;
}

// The shown hosts that lie wholly behind the opaque windows in front of them. A window that lets
// what is behind it show (not opaque, translucent or shaped) hides nothing.
std::vector<QWidget*> hostsBehind()
{
    std::vector<QWidget*> behind;
    QRegion front;
    for (const auto& [window, host] : shownHosts()) {
        const QRect frame = host->frameGeometry();
        if ((QRegion(frame) - front).isEmpty())
            behind.push_back(host);
        if (window->isOpaque() && window->alphaValue() >= 1 && host->mask().isEmpty())
            front += frame;
    }
    return behind;
}

// Whether the host's image is needed: it shows, or is painted at once when shown.
bool imageNeeded(QWidget* host, const std::vector<QWidget*>& behind)
{
    const bool shown = host->isVisible() && !host->isMinimized();
    return shown && std::find(behind.begin(), behind.end(), host) == behind.end();
}

std::vector<QWidget*> allHosts()
{
    std::vector<QWidget*> hosts;
    for (NSWindow* window : NSWindow::windows())
        if (QWidget* host = platform::hostWidgetOf(window))
            hosts.push_back(host);
    return hosts;
}

void releaseUnneededImages()
{
    const std::vector<QWidget*> behind = hostsBehind();
    for (QWidget* host : allHosts()) {
        QBackingStore* store = host->backingStore();
        if (store && !isReleased(host) && !imageNeeded(host, behind) && !hasTextureChild(host))
            store->resize(kReleasedSize);
    }
}

QTimer& releaseTimer()
{
    static QTimer* timer = [] {
        auto* made = new QTimer;   // lives with the process
        made->setSingleShot(true);
        made->setInterval(kReleaseDelayMs);
        QObject::connect(made, &QTimer::timeout, made, releaseUnneededImages);
        return made;
    }();
    return *timer;
}

}  // namespace

void platform::windowImagesChanged()
{
    const std::vector<QWidget*> behind = hostsBehind();
    for (QWidget* host : allHosts())
        if (isReleased(host) && imageNeeded(host, behind))
            host->update();
    releaseTimer().start();
}

void platform::windowExposed(QWidget* host)
{
    if (isReleased(host))
        host->update();
}
