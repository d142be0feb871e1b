// Inside the platform layer only: the clicks that a toolkit modal window keeps from the program's
// windows. The toolkit drops a press or release in a window that a modal window blocks before any
// event filter sees it; on X11 such clicks are read from the window system's events instead.
#pragma once

#include "platform/appkit/application.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <vector>

namespace platform {

// Offers the taker each press and release of the primary button that the window system reports in
// a visible window of the program while a toolkit modal window blocks it, as the layer's event
// (recorded as the toolkit's input is: its window, its point and the time it happened). The toolkit
// still drops the click.
class BlockedClicks final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit BlockedClicks(QObject* parent);

    NSApplication::ModalPanelInputTaker taker;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isBlocked(const QWindow* window) const;
    void offer(QWindow* window, QEvent::Type type, QPointF local, QPointF global, Qt::KeyboardModifiers modifiers,
               unsigned long time);
    void offerCoreEvent(const void* message);
    void offerInputExtensionEvent(const void* message);

    std::vector<QPointer<QWindow>> blocked_;
    int inputExtension_ = -1;   // the major opcode of the X input extension; -1 before it is known
};

}  // namespace platform
