#include "ui/event_notices.h"

#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"

#include <cstdint>

const NSEvent* NOTIFICATION__Event_Sent(const NSNotification& notification)
{
    CFDictionaryRef info = notification.userInfo();
    if (!info)
        return nullptr;
    for (CFStringRef key : {CFSTR("after_Event_sent"), CFSTR("before_Event_sent")}) {
        const auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(info, key));
        long long address = 0;
        if (number && CFNumberGetValue(number, kCFNumberSInt64Type, &address))
            return reinterpret_cast<const NSEvent*>(static_cast<std::uintptr_t>(address));
    }
    return nullptr;
}
