// This build links no session bus, so there is no idle-inhibit service to tell: the desktop's own
// idle timers apply.
#include "platform/appkit/power.h"

namespace platform {

void reportUserActivity()
{
}

}  // namespace platform
