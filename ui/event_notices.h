// The event that the notices posted around each dispatched event carry
// ("NOTIFICATION__Before_Event_Sent" and "NOTIFICATION__After_Event_Sent"; the user info holds the
// event's address under "before_Event_sent" or "after_Event_sent"). Main thread only.
#pragma once

#include "platform/appkit/event.h"
#include "platform/appkit/services/notification_center.h"

// The event of the notice, valid while the notice is delivered; null when it carries none.
const NSEvent* NOTIFICATION__Event_Sent(const NSNotification& notification);
