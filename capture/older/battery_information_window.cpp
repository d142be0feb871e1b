#include "capture/older/battery_information_window.h"

#include "capture/capture_window_views.h"
#include "core/text/translation.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"

#include <cmath>

std::string GRABBER__Battery_Information_Text(const BatteryState& battery)
{
    const auto text = [](CFStringRef english) { return CFStringToUTF8(KQTranslate(english, CFSTR("capture window"))); };
    return text(CFSTR("Battery")) + ": " + std::to_string(std::lround(battery.level * 100)) + "%\n" +
           text(battery.charging ? CFSTR("Charging") : CFSTR("Not charging"));
}

long GRABBER__Show_Battery_Information(const BatteryState& battery, NSPoint at)
{
    constexpr NSSize kSize{150, 44};
    auto* window = new NSWindow(NSMakeRect(at.x, at.y - kSize.height, kSize.width, kSize.height), NSWindowStyleMaskBorderless);
    window->setAlphaValue(0.95);
    auto* content = new NSView(NSMakeRect(0, 0, kSize.width, kSize.height));
    NSWindow_setContentView(window, content);
    content->release();
    NSTextField* label = addCaptureLabel(content, NSMakeRect(8, 4, kSize.width - 16, kSize.height - 8));
    label->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(GRABBER__Battery_Information_Text(battery))).get());
    window->setReleasedWhenClosed(true);
    window->orderFront();
    const long number = window->windowNumber();
    NSTimer::scheduledTimerWithTimeInterval(kBatteryInformationSeconds, false, [number](NSTimer*) {
        if (NSWindow* shown = NSWindow::windowWithWindowNumber(number))
            shown->close();
    });
    return number;
}
