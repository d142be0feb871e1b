#include "settings/remotes/secure_text_field.h"

#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "settings/remotes/usb_watcher.h"

namespace {

constexpr double kFirstCheckSeconds = 1.0;
constexpr double kNextCheckSeconds = 0.5;

}  // namespace

bool secureTextInputIsOn()
{
    NSWindow* key = NSWindow::keyWindow();
    return key && dynamic_cast<NSSecureTextField*>(key->firstResponder()) != nullptr;
}

bool NSSecureTextField_WX::becomeFirstResponder()
{
    USB_controller_WX::sharedManager()->disable_apple_remote();
    scheduleCheck(kFirstCheckSeconds);
    return NSSecureTextField::becomeFirstResponder();
}

void NSSecureTextField_WX::lost_focus()
{
    if (secureTextInputIsOn()) {
        scheduleCheck(kNextCheckSeconds);
        return;
    }
    USB_controller_WX::sharedManager()->setup_apple_remote();
}

void NSSecureTextField_WX::scheduleCheck(double seconds)
{
    const CFRef<NSSecureTextField_WX*> self = CFRef<NSSecureTextField_WX*>::retain(this);
    NSTimer::scheduledTimerWithTimeInterval(seconds, false, [self](NSTimer*) { self->lost_focus(); });
}
