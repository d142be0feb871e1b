// The workspace's notification centre: notices about the machine and the desktop session, apart
// from the program's own (the default centre). Main thread only.
#pragma once

#include "platform/appkit/services/notification_center.h"

// Posted on the workspace's centre, without an object, after the machine woke from sleep (as the
// login manager announces it on the system bus; without one it is never posted).
extern const CFStringRef NSWorkspaceDidWakeNotification;

// The workspace's centre, made on first use; it starts listening for the wake once an application
// exists.
NSNotificationCenter* NSWorkspace_notificationCenter();
