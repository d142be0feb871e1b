// The desktop's screen saver service on the session bus postpones display blanking and idle sleep
// when told of activity; without a session bus or that service the desktop's own idle timers apply.
#include "platform/appkit/services/power.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace platform {

void reportUserActivity()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Sent without waiting for the answer: a missing service only costs the message.
    bus.send(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                            QStringLiteral("/org/freedesktop/ScreenSaver"),
                                            QStringLiteral("org.freedesktop.ScreenSaver"),
                                            QStringLiteral("SimulateActivity")));
}

}  // namespace platform
