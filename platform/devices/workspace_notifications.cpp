#include "platform/devices/workspace_notifications.h"

#include "platform/devices/device_watch.h"

#include <QCoreApplication>

#include <memory>

const CFStringRef NSWorkspaceDidWakeNotification = CFSTR("NSWorkspaceDidWakeNotification");

NSNotificationCenter* NSWorkspace_notificationCenter()
{
    static NSNotificationCenter* const centre = new NSNotificationCenter;
    static std::unique_ptr<platform::SleepWatch> watch;
    if (!watch && QCoreApplication::instance())
        watch = std::make_unique<platform::SleepWatch>([] {}, [] {
            centre->postNotificationName(NSWorkspaceDidWakeNotification, nullptr);
        });
    return centre;
}
